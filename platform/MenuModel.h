// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu bar as plain data. The runtime builds it (events/MenuBar.h) and
// hands it to the platform, which shows it in every top-level window and
// keeps the copy that the menu operations read and change. Item tags are the
// menu action numbers.
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// Key-equivalent modifier bits: the same bits as the key events' modifier
// flags. Shortcuts use Control+Shift, so that Control+letter still reaches
// the remote machine.
namespace menukey {
inline constexpr uint64_t kShift = 1ULL << 17;
inline constexpr uint64_t kControl = 1ULL << 18;
inline constexpr uint64_t kControlShift = kShift | kControl;
}  // namespace menukey

// What choosing an item does. Ordinary items go to the runtime's
// t_MenuEventHandler; the platform handles the others itself.
enum class MenuRole : int {
    Ordinary = 0,
    About = 1,            // the platform's about box
    Quit = 2,             // ends the application
    SendFile = 3,         // the desktop's dialog that sends a file to the line
    StartCapture = 4,     // asks for a file and captures the session into it
    StopCapture = 5,      // ends the session capture
    Paste = 6,            // the clipboard's text to the line, as typed keys
    TransferSend = 7,     // files to the line with XMODEM, YMODEM or ZMODEM
    TransferReceive = 8,  // files from the line with one of those
    ShowPlotter = 20,     // the plotter of numbers in received lines
    StartLineLog = 21,    // asks for a file and logs the received lines into it
    StopLineLog = 22,     // ends the text log
};

struct MenuItem {
    std::string Title;  // empty: a separator
    int64_t Tag = 0;
    std::string KeyEquivalent;  // one lower-case character (UTF-8), empty for none
    uint64_t KeyModifiers = 0;  // menukey bits
    MenuRole Role = MenuRole::Ordinary;
    bool operator==(const MenuItem&) const = default;
};

struct Menu {
    std::string Title;
    std::vector<MenuItem> Items;
    bool operator==(const Menu&) const = default;
};

struct MenuBar {
    std::vector<Menu> Menus;  // left to right
    bool operator==(const MenuBar&) const = default;
};

// One chosen item as the platform reports it to t_MenuEventHandler. An item
// outside every menu (a stray action) has InMenu false.
struct MenuSelection {
    bool InMenu = true;
    std::string MenuTitle;
    MenuItem Item;
};

}  // namespace zel
