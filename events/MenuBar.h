// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's menu bar: "ZelTerminal", "Ablage", "Bearbeiten" and
// "Fenster", with the action numbers as tags. The desktop shows it.
#include "platform/MenuModel.h"

#include <cstdint>

// Tags of the "Ablage" items; the main program reacts to them by title.
inline constexpr int64_t kTagResetSerialLine = 301;
inline constexpr int64_t kTagClearGraphicsWindow = 302;
inline constexpr int64_t kTagClearTerminalWindow = 303;
inline constexpr int64_t kTagSendBreak = 304;
// The terminal window's history: cleared, or saved as text.
inline constexpr int64_t kTagClearHistory = 115;
inline constexpr int64_t kTagSaveHistory = 116;

namespace zel::events {
zel::MenuBar ApplicationMenuBar();
}  // namespace zel::events
