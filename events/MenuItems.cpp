// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/MenuItems.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

#include <optional>

namespace {

// Finds, names and deletes items of the platform's current menu bar by menu title and position.
// Each public function does its whole work in one onMain call, where findMenu copies the menu's
// items and itemAt checks the position. A missing menu or a bad position is logged and yields a
// fallback result.
struct Found {
    size_t menu;
    std::vector<zel::MenuItem> items;
};

// The first menu with the title wins. Its index is kept because removeMenuItem needs it.
std::optional<Found> findMenu(const zel::MenuBar& bar, const std::string& title) {
    for (size_t m = 0; m < bar.Menus.size(); ++m)
        if (bar.Menus[m].Title == title) return Found{m, bar.Menus[m].Items};
    return std::nullopt;
}

// The item index a position names, or nothing when it is out of range.
std::optional<size_t> itemAt(const std::vector<zel::MenuItem>& items, int64_t position) {
    // In an empty menu this falls through to the range test, which rejects every position when the
    // size is 0.
    if (position == kLastMenuItem && !items.empty()) return items.size() - 1;
    if (position < 0 || static_cast<uint64_t>(position) >= items.size()) return std::nullopt;
    return static_cast<size_t>(position);
}

}  // namespace

// -2 means no such menu, -1 no such item; only the former is logged. Separators count towards the
// index.
int64_t t_MenuItemIndex(const std::string& menuTitle, const std::string& itemTitle) {
    return zel::onMain([&]() -> int64_t {
        const std::optional<Found> menu = findMenu(zel::platform().menuBar(), menuTitle);
        if (!menu) {
            zel::logLine("t_MenuItemIndex: Menu not found.");
            return -2;
        }
        for (size_t i = 0; i < menu->items.size(); ++i)
            if (menu->items[i].Title == itemTitle) return static_cast<int64_t>(i);
        return -1;
    });
}

void t_MenuItemDelete(const std::string& menuTitle, int64_t position) {
    zel::onMain([&] {
        zel::Platform& p = zel::platform();
        const std::optional<Found> menu = findMenu(p.menuBar(), menuTitle);
        if (!menu) {
            zel::logLine("t_MenuItemDelete: Menu not found.");
            return;
        }
        const std::optional<size_t> item = itemAt(menu->items, position);
        if (!item) {
            zel::logLine("t_MenuItemDelete: Item position out of range");
            return;
        }
        p.removeMenuItem(menu->menu, *item);
    });
}

// An empty result can also be an item's real title; only failures are logged.
std::string t_MenuItemTitle(const std::string& menuTitle, int64_t position) {
    return zel::onMain([&]() -> std::string {
        const std::optional<Found> menu = findMenu(zel::platform().menuBar(), menuTitle);
        if (!menu) {
            zel::logLine("t_MenuItemTitle: Menu not found.");
            return {};
        }
        const std::optional<size_t> item = itemAt(menu->items, position);
        if (!item) {
            zel::logLine("t_MenuItemTitle: Item position out of range");
            return {};
        }
        return menu->items[*item].Title;
    });
}
