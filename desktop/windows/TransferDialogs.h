// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Datei übertragen…" and "Datei empfangen…": the protocol, the files or the
// folder (and for XMODEM the name), remembered across launches; and the
// progress dialog that shows a running transfer, also one the far end
// started, with "Abbrechen", and its result line.
class QWidget;

namespace zel::qt {

// Main thread. The progress dialog and the result line in the connection
// window's status line; the auto-receive folder from the remembered one.
void installFileTransfer(QWidget* mainWindow);

void askToSendFiles(QWidget* parent);
void askToReceiveFiles(QWidget* parent);

}  // namespace zel::qt
