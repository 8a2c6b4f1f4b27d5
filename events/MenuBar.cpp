#include "events/MenuBar.h"

#include <string>

namespace {

using zel::MenuItem;
using zel::MenuRole;
constexpr uint64_t kCtrlShift = zel::menukey::kControlShift;

MenuItem item(std::string title, int64_t tag, std::string key = {}, uint64_t mods = kCtrlShift) {
    return MenuItem{std::move(title), tag, key, key.empty() ? 0 : mods, MenuRole::Ordinary};
}
MenuItem separator() { return MenuItem{}; }

// Show and hide items for windows 0..7: actions 213 + 2n and 214 + 2n.
void addProgramWindows(std::vector<MenuItem>& items) {
    for (int n = 0; n < 8; ++n) {
        const std::string name = "Fenster " + std::to_string(n);
        items.push_back(item(name + " zeigen", 213 + 2 * n));
        items.push_back(item(name + " ausblenden", 214 + 2 * n));
    }
}

}  // namespace

namespace zel::events {
zel::MenuBar ApplicationMenuBar() {
    zel::MenuBar bar;
    bar.Menus.push_back({"ZelTerminal",
                         {
                             MenuItem{"Über ZelTerminal", 0, {}, 0, MenuRole::About},
                             separator(),
                             MenuItem{"Beenden", 0, "q", zel::menukey::kControl, MenuRole::Quit},
                         }});
    bar.Menus.push_back({"Ablage",
                         {
                             item("Reset seriellen Anschluß", kTagResetSerialLine, "r"),
                             item("Break senden", kTagSendBreak, "y"),
                             separator(),
                             item("Grafik-Fenster löschen", kTagClearGraphicsWindow, "g"),
                             item("ZelTerminal-Fenster löschen", kTagClearTerminalWindow, "k"),
                             separator(),
                             MenuItem{"Datei senden…", 0, {}, 0, MenuRole::SendFile},
                             MenuItem{"Datei übertragen…", 0, "t", kCtrlShift, MenuRole::TransferSend},
                             MenuItem{"Datei empfangen…", 0, "u", kCtrlShift, MenuRole::TransferReceive},
                             MenuItem{"Mitschnitt starten…", 0, {}, 0, MenuRole::StartCapture},
                             MenuItem{"Mitschnitt beenden", 0, {}, 0, MenuRole::StopCapture},
                         }});
    bar.Menus.push_back({"Bearbeiten",
                         {
                             item("Bild kopieren", 110, "b"),
                             item("Text kopieren", 111, "c"),
                             MenuItem{"Einfügen", 0, "v", kCtrlShift, MenuRole::Paste},
                             separator(),
                             item("Drucker löschen", 112, "l"),
                             item("Konsole löschen", 114, "e"),
                             item("Verlauf löschen", kTagClearHistory),
                             item("Verlauf sichern…", kTagSaveHistory),
                             separator(),
                             item("Fensteraktion", 113, "a"),
                         }});
    zel::Menu windows{"Fenster",
                      {
                          item("Alle Fenster ausblenden", 200),
                          item("Vorderes Fenster ausblenden", 201, "w"),
                          separator(),
                          item("Verbindung zeigen", 205, "m"),
                          item("Verbindung ausblenden", 206),
                          item("Einstellungen zeigen", 207, "i"),
                          item("Einstellungen ausblenden", 208),
                          item("Drucker zeigen", 209, "d"),
                          item("Drucker ausblenden", 210),
                          item("Zwischenablage zeigen", 211, "z"),
                          item("Zwischenablage ausblenden", 212),
                          item("Systemkonsole zeigen", 229, "o"),
                          item("Systemkonsole ausblenden", 230),
                          separator(),
                      }};
    addProgramWindows(windows.Items);
    bar.Menus.push_back(std::move(windows));
    return bar;
}
}  // namespace zel::events
