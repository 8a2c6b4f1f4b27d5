// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Items of the menu bar by menu title and position (from 0). The menu is the
// first one whose title equals the given title exactly; position 65535 means
// the last item. They run on the main thread (from another thread they hand
// the work over and wait).
#include <cstdint>
#include <string>

inline constexpr int64_t kLastMenuItem = 65535;

// Position of the first item titled exactly itemTitle; -1 none, -2 no such menu.
int64_t t_MenuItemIndex(const std::string& menuTitle, const std::string& itemTitle);
void t_MenuItemDelete(const std::string& menuTitle, int64_t position);
std::string t_MenuItemTitle(const std::string& menuTitle, int64_t position);
