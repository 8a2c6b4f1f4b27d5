// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's own reactions to four items of its "Ablage" menu.
#include "events/MenuEvents.h"

inline constexpr const char* kFileMenuTitle = "Ablage";
inline constexpr const char* kResetItem = "Reset seriellen Anschluß";
inline constexpr const char* kBreakItem = "Break senden";
inline constexpr const char* kClearGraphicsItem = "Grafik-Fenster löschen";
inline constexpr const char* kClearTerminalItem = "ZelTerminal-Fenster löschen";

// Program thread: takes one menu event, when one is queued, and reacts to
// it. True when an event was taken.
bool ProgramMenuStep();

// The reaction to one menu event (logs its menu title first).
void MenuReactions(const t_MenuEvent& event);

// Drops what was received but not printed and clears the terminal window in
// the terminal colours.
void ClearTerminalWindow();
