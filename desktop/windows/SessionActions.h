// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own items of the "Ablage" menu: sending a file to the line,
// file transfers, the text log of lines and the session capture; and the
// plotter of the "Fenster" menu.
#include "platform/MenuModel.h"

#include <string>

class QWidget;

namespace zel::qt {

// Runs the item's action (main thread); parent is the window it was chosen in.
void runSessionAction(MenuRole role, QWidget* parent);

// Starts the session capture into `received` (emptied first), and the sent
// bytes into `sent` when it is not empty. False when a file cannot be opened
// (nothing is captured then).
bool startSessionCapture(const std::string& received, const std::string& sent);
void stopSessionCapture();

// From now on a capture (session capture or --log) that stops because it
// cannot write is shown to the user in a message box over the active window.
void installCaptureFailureNotice();

}  // namespace zel::qt
