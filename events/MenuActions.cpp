// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in menu actions, by action number. Every one runs on the main
// thread from t_MenuEventHandler.
#include "events/MenuEvents.h"

#include "auxwindows/Console.h"
#include "auxwindows/Printer.h"
#include "events/MenuBar.h"
#include "files/FilePanels.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "platform/WindowNumber.h"
#include "render/WindowImage.h"
#include "runtime/text/HistoryView.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

using zel::events::FrontWindow;
using zel::windows::SystemBeep;

namespace {

using zel::logLine;
using zel::platform;

// Carries out a menu action given by its number. RunMenuAction tries the table of fixed windows
// first, then the range of program window actions, then a switch, and a number found nowhere does
// nothing. The copy commands and the window action depend on which window is in front and beep
// when it does not suit. The file panels take their texts from the MenuActionTable entry with the
// given tag and write the chosen file back to that entry.
constexpr const char* kPrinterMissing = "t_MenuEventHandler: Virtual printer window is nil, resource undefined.";

// Show or hide one fixed window.
struct WindowAction {
    int64_t Action;
    uint8_t Window;
    bool Show;
};
// The size must equal the number of rows. With fewer rows the rest would be zero-filled, and
// action 0 would then match and hide window 0.
constexpr std::array<WindowAction, 10> kWindowActions{{
    {205, zel::kMainWindow, true},
    {206, zel::kMainWindow, false},
    {207, zel::kPreferencesWindow, true},
    {208, zel::kPreferencesWindow, false},
    {209, zel::kVirtualPrinterWindow, true},
    {210, zel::kVirtualPrinterWindow, false},
    {211, zel::kPasteboardWindow, true},
    {212, zel::kPasteboardWindow, false},
    {229, zel::kSystemConsoleWindow, true},
    {230, zel::kSystemConsoleWindow, false},
}};

// Program windows 0..7: an even offset from the first shows, an odd one hides.
constexpr int64_t kFirstProgramWindowAction = 213;
// 213 + 2 * 7 + 1, the hide action of window 7. The range fills the gap between 212 and 229 in
// kWindowActions, so no number belongs to both.
constexpr int64_t kLastProgramWindowAction = 228;

void showOrHide(uint8_t n, bool show) {
    if (show)
        t_WindowFront(n);
    else
        t_WindowVisible(n, false);
}

// The argument is unsigned, so one comparison is enough, and the 255 that FrontWindow gives for no
// window fails it too.
bool isProgramWindow(uint8_t n) { return n <= 7; }

// Halving the offset gives the window and its parity the direction: action 218 has offset 5, so n
// is 2 and the odd offset hides window 2.
void programWindowAction(int64_t action) {
    const int64_t offset = action - kFirstProgramWindowAction;
    const uint8_t n = static_cast<uint8_t>(offset / 2);
    bool initialized = false;
    // WindowTable is read only once MemoryReady is set. Before that, each window counts as not
    // initialized, and the choice ends in the log line and the beep.
    if (MemoryReady.load()) {
        // The guard covers just this read. It is released before logging, beeping or changing the
        // window.
        RuntimeGuard guard;
        initialized = WindowTable[n].Initialized;
    }
    if (!initialized) {
        logLine("t_MenuEventHandler: Window #" + std::to_string(n) + " not initialized.");
        SystemBeep();
        return;
    }
    showOrHide(n, offset % 2 == 0);
}

void copyPicture() {
    const uint8_t n = FrontWindow();
    if (!isProgramWindow(n) || !platform().programView(n)) {
        SystemBeep();
        return;
    }
    zel::render::ImageRef image = t_WindowImage(n);
    // A missing image and one without area are refused alike, so the pasteboard keeps its content.
    if (!image || image->Width <= 0 || image->Height <= 0) {
        SystemBeep();
        return;
    }
    platform().setPasteboardImage(static_cast<int>(image->Width), static_cast<int>(image->Height), image->pixels());
}

// The source depends on the front window: a program window gives its copy text, the printer and
// the console their whole contents, but only while their text view exists. The failing branches
// return without touching the pasteboard.
void copyText() {
    const uint8_t n = FrontWindow();
    if (isProgramWindow(n)) {
        platform().setPasteboardString(zel::events::WindowCopyText(n));
    } else if (n == zel::kVirtualPrinterWindow) {
        if (!platform().hasTextView(n)) {
            logLine(kPrinterMissing);
            SystemBeep();
            return;
        }
        platform().setPasteboardString(PrinterBufferText(zel::auxwindows::PrinterContents()));
    } else if (n == zel::kSystemConsoleWindow) {
        if (!platform().hasTextView(n)) {
            logLine("t_MenuEventHandler: System console window is nil, resource undefined.");
            SystemBeep();
            return;
        }
        platform().setPasteboardString(c_ConsoleText());
    } else {
        SystemBeep();
    }
}

void clearPrinter() {
    if (!platform().hasTextView(zel::kVirtualPrinterWindow)) {
        logLine(kPrinterMissing);
        SystemBeep();
        return;
    }
    zel::auxwindows::ClearPrinter();
}

// The hook runs only with a program window in front. Its initial handler beeps as well, so both
// branches sound alike until another handler is set.
void windowAction() {
    if (isProgramWindow(FrontWindow()))
        WindowActionHandler();
    else
        SystemBeep();
}

// "/a/b.txt" gives "b.txt". A path without a slash comes back whole, and an empty path stays
// empty.
std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void filePanel(int64_t action, int64_t tag) {
    // find returns a copy, so the table's lock is not held while the panel is open.
    std::optional<t_MenuAction> entry = MenuActionTable.find(tag);
    if (!entry) return;
    const std::string path = action == 100 ? f_OpenPanel(entry->Title, entry->Note, entry->FileTypes, true, false)
                                           : f_SavePanel(entry->FileName, entry->Title, entry->Note, entry->FileTypes);
    // An empty path is stored too and replaces an earlier choice, so both file fields are then
    // empty.
    MenuActionTable.storeFile(tag, fileNameOf(path), path);
}

// The history and the screen as UTF-8 text, one line each, to a file the user names.
void saveHistory() {
    const char* title = QT_TRANSLATE_NOOP("Menu", "Verlauf sichern…");  // the menu item's own text
    const std::string path = f_SavePanel("Verlauf.txt", zel::translate("Menu", title), "", "");
    // An empty path ends the action quietly, without the log line and beep of a failed write.
    if (path.empty()) return;
    const zel::text::HistoryExtent extent = zel::text::TerminalHistoryExtent();
    // With added = 1200, lines = 1000 and rows = 24, first is 200 and the call below asks for 1024
    // lines, the history followed by the screen.
    const auto first = static_cast<int64_t>(extent.added) - extent.lines;
    const std::string text = zel::text::ViewText(first, extent.lines + extent.rows, "\n") + "\n";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    // Buffered data may fail to reach the disk only at closing, so the result of fclose counts as
    // well. release() hands the file over so that it is not closed twice; after a short write the
    // unique_ptr closes it.
    const bool written =
        file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && std::fclose(file.release()) == 0;
    if (!written) {
        logLine("Verlauf sichern: cannot write " + path);
        SystemBeep();
    }
}

}  // namespace

namespace zel::events {
uint8_t FrontWindow() {
    return zel::onMain([] { return t_WindowNumberOf(platform().mainWindow()); });
}

void RunMenuAction(int64_t action, int64_t tag) {
    for (const WindowAction& a : kWindowActions) {
        if (a.Action != action) continue;
        showOrHide(a.Window, a.Show);
        return;
    }
    if (action >= kFirstProgramWindowAction && action <= kLastProgramWindowAction) {
        programWindowAction(action);
        return;
    }
    switch (action) {
    case 100:
    case 101: filePanel(action, tag); break;
    case 110: copyPicture(); break;
    case 111: copyText(); break;
    case 112: clearPrinter(); break;
    case 113: windowAction(); break;
    case 114: c_ClearConsole(); break;
    case kTagClearHistory: zel::text::ClearHistory(); break;
    case kTagSaveHistory: saveHistory(); break;
    case 200:
        // The loop includes kMainWindow itself; windows with higher numbers stay as they are.
        for (uint8_t n = 0; n <= zel::kMainWindow; ++n) t_WindowVisible(n, false);
        break;
    case 201: t_WindowVisible(FrontWindow(), false); break;
    default: break;
    }
}
}  // namespace zel::events
