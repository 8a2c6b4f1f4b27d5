// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/MenuStartup.h"

#include "auxwindows/Pasteboard.h"
#include "events/MenuBar.h"
#include "events/MenuEventCount.h"
#include "events/MenuEvents.h"
#include "events/MenuItems.h"
#include "platform/Log.h"
#include "render/AutoUpdate.h"
#include "runtime/windows/VideoMemory.h"

#include <array>
#include <string>

namespace {

// Prepares the menus at start-up and wires them to the runtime. InstallDesktopHooks stores
// PrepareMenusAndPasteboard as a hook; when run, it fills the action table, then strips unwanted
// items from the edit and window menus, then prepares the pasteboard text view. Titles are matched
// exactly, so each menu is tried under its German and its English name.
constexpr std::array<const char*, 5> kEditItemsToRemove = {"Special Characters…", "Emoji & Symbols", "Emoji & Symbole",
                                                           "Start Dictation…", "Diktat starten …"};
constexpr std::array<const char*, 3> kWindowItemsToRemove = {"Tile Window to Left of Screen",
                                                             "Tile Window to Right of Screen", "Vollbildmodus"};
// German title first, then the English one.
constexpr std::array<const char*, 2> kEditMenus = {"Bearbeiten", "Edit"};
constexpr std::array<const char*, 2> kWindowMenus = {"Fenster", "Window"};

// Both negative results, no such item and no such menu, end here quietly, so callers may try every
// title in every menu. One call removes only the first match.
void deleteIfFound(const std::string& menu, const std::string& title) {
    const int64_t index = t_MenuItemIndex(menu, title);
    if (index >= 0) t_MenuItemDelete(menu, index);
}

}  // namespace

namespace zel::events {
void FillMenuActionTable() {
    auto add = [](int64_t tag) {
        t_MenuAction entry;
        entry.Tag = entry.Action = tag;
        MenuActionTable.append(std::move(entry));
    };
    // With the two history tags this appends 32 + 5 + 2 = 39 entries.
    for (int64_t tag = 200; tag <= 231; ++tag) add(tag);
    for (int64_t tag = 110; tag <= 114; ++tag) add(tag);
    add(kTagClearHistory);
    add(kTagSaveHistory);
}

void CleanUpMenus() {
    for (const char* title : kEditItemsToRemove)
        for (const char* menu : kEditMenus) deleteIfFound(menu, title);
    // Runs after the named items are gone, since their removal can leave an untitled item at the
    // end. At most one is removed per menu.
    for (const char* menu : kEditMenus)
        if (t_MenuItemTitle(menu, kLastMenuItem).empty()) t_MenuItemDelete(menu, kLastMenuItem);
    for (const char* title : kWindowItemsToRemove) {
        for (const char* menu : kWindowMenus) {
            const int64_t index = t_MenuItemIndex(menu, title);
            if (index < 0) continue;
            zel::logLine(std::string("*** Found ") + menu + " Menu Item " + title);
            t_MenuItemDelete(menu, index);
        }
    }
}

void PrepareMenusAndPasteboard() {
    FillMenuActionTable();
    CleanUpMenus();
    pb_PreparePasteboardTextView();
}

void InstallDesktopHooks() {
    runtimeHooks().prepareMenusAndPasteboard = PrepareMenusAndPasteboard;
    runtimeHooks().startAutoUpdate = render::StartAutoUpdate;
    // The queue is measured at each call, because t_PauseOnKey ends its wait when the count
    // differs from the one it noted.
    SetMenuEventCounter([] { return MenuEventQueue.size(); });
}
}  // namespace zel::events
