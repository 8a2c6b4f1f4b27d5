// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/MenuBar.h"

#include "platform/Translate.h"

#include <string>

namespace {

using zel::MenuItem;
using zel::MenuRole;
// Builds the whole menu bar as data and returns it, keeping no state between calls. Ordinary items
// come from item() and carry a tag, while items with another role are written out as MenuItem with
// tag 0. A tag leads to a built-in action only through an entry with that tag in MenuActionTable,
// so a new item needs more than a line here. Titles stay in their German source form, since
// QT_TRANSLATE_NOOP only marks them for translation.
constexpr uint64_t kCtrlShift = zel::menukey::kControlShift;

// An item without a key gets modifiers 0 instead of the default Control-Shift, so no modifiers
// remain without a letter. key is copied rather than moved because the next initializer still asks
// whether it is empty.
MenuItem item(std::string title, int64_t tag, std::string key = {}, uint64_t mods = kCtrlShift) {
    return MenuItem{std::move(title), tag, key, key.empty() ? 0 : mods, MenuRole::Ordinary};
}
MenuItem separator() { return MenuItem{}; }

// Show and hide items for windows 0..7: actions 213 + 2n and 214 + 2n.
void addProgramWindows(std::vector<MenuItem>& items) {
    // For n = 3 the tags are 219 and 220. programWindowAction reverses this: 219 - 213 = 6, half
    // of it is window 3, and the even offset shows it. The eighth pair ends at 228, just below the
    // console's 229, so a ninth window would collide with the console's tags.
    for (int n = 0; n < 8; ++n) {
        // The platform shows the pattern's translation with the number filled in.
        const std::string number = std::to_string(n);
        items.push_back(item(zel::fillIn(QT_TRANSLATE_NOOP("Menu", "Fenster %1 zeigen"), {number}), 213 + 2 * n));
        items.push_back(item(zel::fillIn(QT_TRANSLATE_NOOP("Menu", "Fenster %1 ausblenden"), {number}), 214 + 2 * n));
    }
}

}  // namespace

namespace zel::events {
// Menus appear in the order they are pushed. No shortcut letter is used twice across the four
// menus; f, h, j, n, s and x are still free.
zel::MenuBar ApplicationMenuBar() {
    zel::MenuBar bar;
    // Both named items have tag 0, which BuiltInActions::find never matches, so their role alone
    // tells them apart. Beenden has the only shortcut without Shift.
    bar.Menus.push_back(
        {"ZelTerminal",
         {
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Über ZelTerminal"), 0, {}, 0, MenuRole::About},
             separator(),
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Beenden"), 0, "q", zel::menukey::kControl, MenuRole::Quit},
         }});
    // The tagged items use the constants from the header, 301 to 304, for which RunMenuAction has
    // no case. Items with a role bypass item(), so those with a key must name kCtrlShift
    // themselves.
    bar.Menus.push_back(
        {QT_TRANSLATE_NOOP("Menu", "Ablage"),
         {
             item(QT_TRANSLATE_NOOP("Menu", "Reset seriellen Anschluß"), kTagResetSerialLine, "r"),
             item(QT_TRANSLATE_NOOP("Menu", "Break senden"), kTagSendBreak, "y"),
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Board zurücksetzen"), 0, {}, 0, MenuRole::ResetBoard},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Anschluss freigeben"), 0, {}, 0, MenuRole::ReleasePort},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Anschluss übernehmen"), 0, {}, 0, MenuRole::TakePort},
             separator(),
             item(QT_TRANSLATE_NOOP("Menu", "Grafik-Fenster löschen"), kTagClearGraphicsWindow, "g"),
             item(QT_TRANSLATE_NOOP("Menu", "ZelTerminal-Fenster löschen"), kTagClearTerminalWindow, "k"),
             separator(),
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Datei senden…"), 0, {}, 0, MenuRole::SendFile},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Datei übertragen…"), 0, "t", kCtrlShift, MenuRole::TransferSend},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Datei empfangen…"), 0, "u", kCtrlShift, MenuRole::TransferReceive},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Skript ausführen…"), 0, {}, 0, MenuRole::RunScript},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Skript abbrechen"), 0, {}, 0, MenuRole::StopScript},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Protokoll starten…"), 0, {}, 0, MenuRole::StartLineLog},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Protokoll beenden"), 0, {}, 0, MenuRole::StopLineLog},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Mitschnitt starten…"), 0, {}, 0, MenuRole::StartCapture},
             MenuItem{QT_TRANSLATE_NOOP("Menu", "Mitschnitt beenden"), 0, {}, 0, MenuRole::StopCapture},
         }});
    // Apart from Einfügen, which works by its role, the tags here are numbers that RunMenuAction
    // has cases for, 110 to 116. They are not in numeric order, because the list follows the
    // layout of the menu.
    bar.Menus.push_back({QT_TRANSLATE_NOOP("Menu", "Bearbeiten"),
                         {
                             item(QT_TRANSLATE_NOOP("Menu", "Bild kopieren"), 110, "b"),
                             item(QT_TRANSLATE_NOOP("Menu", "Text kopieren"), 111, "c"),
                             MenuItem{QT_TRANSLATE_NOOP("Menu", "Einfügen"), 0, "v", kCtrlShift, MenuRole::Paste},
                             separator(),
                             item(QT_TRANSLATE_NOOP("Menu", "Drucker löschen"), 112, "l"),
                             item(QT_TRANSLATE_NOOP("Menu", "Konsole löschen"), 114, "e"),
                             item(QT_TRANSLATE_NOOP("Menu", "Verlauf löschen"), kTagClearHistory),
                             item(QT_TRANSLATE_NOOP("Menu", "Verlauf sichern…"), kTagSaveHistory),
                             separator(),
                             item(QT_TRANSLATE_NOOP("Menu", "Fensteraktion"), 113, "a"),
                         }});
    // The menu is a named variable because addProgramWindows still has to append to it. In the
    // pairs of fixed windows the odd number shows and the even one hides, as in kWindowActions.
    // The closing separator divides these items from the program windows that follow.
    zel::Menu windows{QT_TRANSLATE_NOOP("Menu", "Fenster"),
                      {
                          item(QT_TRANSLATE_NOOP("Menu", "Alle Fenster ausblenden"), 200),
                          item(QT_TRANSLATE_NOOP("Menu", "Vorderes Fenster ausblenden"), 201, "w"),
                          separator(),
                          item(QT_TRANSLATE_NOOP("Menu", "Verbindung zeigen"), 205, "m"),
                          item(QT_TRANSLATE_NOOP("Menu", "Verbindung ausblenden"), 206),
                          item(QT_TRANSLATE_NOOP("Menu", "Einstellungen zeigen"), 207, "i"),
                          item(QT_TRANSLATE_NOOP("Menu", "Einstellungen ausblenden"), 208),
                          item(QT_TRANSLATE_NOOP("Menu", "Drucker zeigen"), 209, "d"),
                          item(QT_TRANSLATE_NOOP("Menu", "Drucker ausblenden"), 210),
                          item(QT_TRANSLATE_NOOP("Menu", "Zwischenablage zeigen"), 211, "z"),
                          item(QT_TRANSLATE_NOOP("Menu", "Zwischenablage ausblenden"), 212),
                          item(QT_TRANSLATE_NOOP("Menu", "Systemkonsole zeigen"), 229, "o"),
                          item(QT_TRANSLATE_NOOP("Menu", "Systemkonsole ausblenden"), 230),
                          MenuItem{QT_TRANSLATE_NOOP("Menu", "Plotter"), 0, "p", kCtrlShift, MenuRole::ShowPlotter},
                          separator(),
                      }};
    // Adds sixteen items, and must run before the push below moves the menu away.
    addProgramWindows(windows.Items);
    bar.Menus.push_back(std::move(windows));
    return bar;
}
}  // namespace zel::events
