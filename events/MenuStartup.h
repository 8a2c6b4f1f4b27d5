// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus' part of the runtime start-up, and the hooks that connect the
// runtime start-up to the menus, the pasteboard window and the auto-update.

namespace zel::events {
// Fills MenuActionTable: tags 200 to 231, then 110 to 114, each its own action.
void FillMenuActionTable();
// Removes the items a desktop adds by itself to the edit and window menus.
void CleanUpMenus();
// Run by t_InitMemory: the two above and the pasteboard text view.
void PrepareMenusAndPasteboard();

// Installs the start-up hooks (menus and pasteboard, auto-update start) and
// the menu event count of the pause on control-S. Call before the program
// thread starts.
void InstallDesktopHooks();
}  // namespace zel::events
