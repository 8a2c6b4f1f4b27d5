// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "dem Fenster folgen": the terminal window's text screen takes as many
// columns and lines as its window holds at its zoom, as the window is
// resized or zoomed.
class ZelTerminalController;

namespace zel::qt {
class DesktopWindow;

// Window 0 starts or stops following its size; starting fits it at once.
void followScreenSize(bool on, ZelTerminalController* controller);
// The columns and lines window 0's window holds now, asked for when they
// differ from the screen's.
void fitScreenToWindow(DesktopWindow* window, ZelTerminalController& controller);
}  // namespace zel::qt
