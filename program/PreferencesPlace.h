// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the preferences window opens at start: never over the terminal
// window. Frames are in screen points, origin at the bottom left, y upward.
#include <cstdint>
#include <optional>

namespace zel::program {
struct ScreenFrame {
    double X = 0, Y = 0, Width = 0, Height = 0;
};
}  // namespace zel::program

// The origin (X, Y) for the preferences: where they are, when that leaves the
// terminal uncovered (a remembered place); else right of, below, left of or
// above the terminal, the first that lies on the screen. None when the screen
// has no room beside the terminal.
std::optional<zel::program::ScreenFrame> PreferencesPlace(const zel::program::ScreenFrame& terminal,
                                                          const zel::program::ScreenFrame& preferences,
                                                          const zel::program::ScreenFrame& screen);

// Places the preferences window beside window 0 and brings it to the front;
// leaves it hidden (the menu's "Einstellungen zeigen" opens it) when it would
// cover window 0. Program thread, no runtime lock held.
void ShowPreferencesBesideTerminal(uint8_t terminalWindow, uint8_t preferencesWindow);
