// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Bearbeiten → Einfügen" (Ctrl+Shift+V) and the middle mouse button: the
// clipboard's text, or the primary selection's, goes to the line as typed
// keys. More than five lines ask once before they go.
#include <QClipboard>

class QWidget;

namespace zel::qt {

// Main thread; parent is the window the paste was asked in.
void pasteToLine(QClipboard::Mode mode, QWidget* parent);

}  // namespace zel::qt
