// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopFixture.h"

#include "auxwindows/Printer.h"
#include "events/MenuStartup.h"
#include "platform/Time.h"
#include "render/TextSelection.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"

#include "events/MenuBar.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

using zel::auxwindows::PrinterAppend;
using zel::auxwindows::PrinterContents;
using zel::events::DisplayCharacters;
using zel::events::FillMenuActionTable;
using zel::events::TakeMenuEvent;
using zel::render::CellRange;
using zel::render::SelectCells;

namespace {

using zel::menukey::kControlShift;

// Chooses menu items by tag on a headless desktop and checks what each choice leaves behind:
// window visibility, pasteboard, files, log lines, beeps and the queued menu event. A choice runs
// the built-in action that MenuActionTable holds for the tag; without one, the program's hook
// runs, which the fixture counts. The event is queued even when the action is refused. Tests that
// need the startup windows call ready() before choosing anything.
class MenuActionTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        programRuns = std::make_shared<RunCounter>();
        // The handler holds its own reference to the counter, so a run that comes late still finds
        // it alive after the fixture has let go.
        ProgramMenuHandler.set([runs = programRuns] { (*runs)(); });
    }
    // The log is cleared last, so lines from opening the windows and handling their events do not
    // count in a test's log checks.
    void ready() {
        openStartupWindows();
        FillMenuActionTable();
        desktop->processEvents();
        log.clear();
    }
    // Windows 0 to 7 are the program's and those from 8 on are auxiliary; the desktop keeps the
    // two kinds apart.
    bool visible(int n) { return n <= 7 ? desktop->programWindow(n).visible : desktop->aux(n).visible; }
    std::shared_ptr<RunCounter> programRuns;
};

// In these pairs the odd tag shows the window and the even one hides it: 205 shows window 12 and
// 206 hides it.
TEST_F(MenuActionTest, FixedWindowsShowAndHide) {
    ready();
    struct Case {
        int64_t action;
        int window;
        bool shown;
    } cases[] = {
        {205, 12, true}, {206, 12, false}, {207, 11, true}, {208, 11, false}, {209, 9, true},
        {210, 9, false}, {211, 8, true},   {212, 8, false}, {229, 10, true},  {230, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Starts from the opposite state, so an action that does nothing fails the check.
        desktop->aux(c.window).visible = !c.shown;
        MenuEventQueue.clear();
        choose(c.action);
        EXPECT_EQ(visible(c.window), c.shown);
        auto e = newestMenuEvent();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->ItemAction, c.action);
        EXPECT_EQ(e->Kind, kMenuEvent);
        EXPECT_EQ(desktop->beepCount(), 0);
    }
    // Built-in actions do not run the program's menu hook.
    EXPECT_EQ(programRuns->runs(), 0);
}

// Tags 213 to 228 come in pairs, show then hide, for windows 0 to 7. For 216 the offset is 3: 3 /
// 2 gives window 1, and the remainder 1 means hide.
TEST_F(MenuActionTest, ProgramWindowsShowAndHideOnlyWhenInitialised) {
    ready();  // windows 0 and 1 are initialised
    for (int64_t action = 213; action <= 228; ++action) {
        const int n = static_cast<int>((action - 213) / 2);
        const bool show = (action - 213) % 2 == 0;
        SCOPED_TRACE(action);
        desktop->programWindow(n).visible = !show;
        const int beeps = desktop->beepCount();
        log.clear();
        MenuEventQueue.clear();
        choose(action);
        const std::string refusal = "t_MenuEventHandler: Window #" + std::to_string(n) + " not initialized.";
        if (n <= 1) {
            EXPECT_EQ(visible(n), show);
            // The runtime's own record has to agree with the desktop, or the program would take a
            // hidden window for a visible one.
            EXPECT_EQ(WindowTable[n].Visible, show);
            EXPECT_FALSE(log.contains(refusal));
            EXPECT_EQ(desktop->beepCount(), beeps);
        } else {
            // A refused action leaves the window as it was, logs the reason and beeps once.
            EXPECT_EQ(visible(n), !show);
            EXPECT_TRUE(log.contains(refusal));
            EXPECT_EQ(desktop->beepCount(), beeps + 1);
        }
        // The program still learns of the choice: the event is queued whether or not the action
        // was carried out.
        ASSERT_EQ(MenuEventQueue.size(), 1u);
        EXPECT_EQ(newestMenuEvent()->ItemAction, action);
    }
}

// Leaves out ready(), so no window is initialised and even 0 and 1 are refused. The table is
// filled by hand, because without its entries the tags would count as items without a built-in
// action and run the program's hook.
TEST_F(MenuActionTest, ProgramWindowActionsBeforeTheRuntimeIsReadyRefuseAndBeep) {
    FillMenuActionTable();
    ASSERT_FALSE(MemoryReady.load());
    for (int64_t action = 213; action <= 228; ++action) {
        SCOPED_TRACE(action);
        const int n = static_cast<int>((action - 213) / 2);
        const int beeps = desktop->beepCount();
        log.clear();
        choose(action);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"t_MenuEventHandler: Window #" + std::to_string(n) + " not initialized."});
        EXPECT_EQ(desktop->beepCount(), beeps + 1);
        EXPECT_EQ(newestMenuEvent()->ItemAction, action);
    }
    // The queue is not cleared inside the loop, so the sixteen tags 213 to 228 leave sixteen
    // events.
    EXPECT_EQ(MenuEventQueue.size(), 16u);
    EXPECT_EQ(programRuns->runs(), 0);
}

// Action 201 hides the window in front, here 9, and leaves the others showing. Action 200 hides
// all thirteen, program and auxiliary windows alike.
TEST_F(MenuActionTest, HideAllAndHideFront) {
    ready();
    for (int n = 8; n <= 12; ++n) desktop->orderFront(desktop->auxWindow(n));
    t_WindowFront(0);
    t_WindowFront(1);
    makeFront(9);
    choose(201);
    EXPECT_FALSE(visible(9));
    EXPECT_TRUE(visible(10));
    EXPECT_TRUE(visible(0));
    choose(200);
    for (int n = 0; n <= 12; ++n) EXPECT_FALSE(visible(n)) << n;
    EXPECT_FALSE(WindowTable[0].Visible);
}

// The picture comes from the window in front. The two windows differ in size, so a copy of the
// wrong one would show in the width and height.
TEST_F(MenuActionTest, CopyPictureOfTheFrontProgramWindow) {
    ready();
    t_WindowFront(1);
    makeFront(1);
    choose(110);
    EXPECT_EQ(desktop->pasteboardImageWidth, 640);
    EXPECT_EQ(desktop->pasteboardImageHeight, 400);
    EXPECT_FALSE(desktop->pasteboardHasString);
    EXPECT_EQ(desktop->beepCount(), 0);

    t_WindowFront(0);
    makeFront(0);
    choose(110);
    EXPECT_EQ(desktop->pasteboardImageWidth, 1280);
    EXPECT_EQ(desktop->pasteboardImageHeight, 800);
}

// A picture can be copied from an initialised program window only. In the other cases the
// pasteboard gets no image and the bell sounds once.
TEST_F(MenuActionTest, CopyPictureRefusals) {
    ready();
    struct Case {
        const char* what;
        int front;  // -1: no front window
    } cases[] = {{"preferences in front", 11},
                 {"printer in front", 9},
                 {"no front window", -1},
                 {"uninitialised program window", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the key state from all thirteen windows, since the window left in front by the
        // case before would otherwise stand in for "no front window".
        for (int n = 0; n <= 12; ++n) desktop->programWindow(n).key = false;
        if (c.front >= 0) makeFront(c.front);
        desktop->pasteboardImageWidth = 0;
        const int beeps = desktop->beepCount();
        choose(110);
        EXPECT_EQ(desktop->pasteboardImageWidth, 0);
        EXPECT_EQ(desktop->beepCount(), beeps + 1);
    }
}

// The front window decides where the text comes from: the screen of a program window, the stored
// printer text or the console lines. The screen is copied without the blanks after the last
// character of a row and without the empty rows below.
TEST_F(MenuActionTest, CopyTextByFrontWindow) {
    ready();
    t_WindowFront(0);
    // Code 127 lands in column 1 of row 1 and code 160 in column 34, so the copied row lists the
    // characters in code order.
    for (int code = 127; code <= 160; ++code) t_PrintSymbol(0, static_cast<uint8_t>(code), 0xC0, code - 126, 1);
    // The cells 127..159 copy as the characters their shapes show, 160 as the shelf it is drawn as.
    const std::string shapes = "\u2592\u2500\u2502\u250C\u2510\u2514\u2518\u251C\u2524\u252C\u2534\u253C"
                               "\u2501\u2503\u250F\u2513\u2517\u251B\u2523\u252B\u2533\u253B\u254B"
                               "\u2588\u2580\u2584\u258C\u2590\u2591\u2593\u25C6\u20AC\uFFFD\u02FD";
    t_PrintSymbol(0, 'A', 0xC0, 1, 2);
    // The printer text is copied as it was appended, with its own line ends, while the console
    // lines are stored without one and get it in the copy.
    PrinterAppend("Drucker 1\nDrucker 2\n");
    c_ConsoleAppend("Konsole 1");
    c_ConsoleAppend("Konsole 2");
    desktop->processEvents();

    struct Case {
        int front;
        std::string text;
    } cases[] = {
        {0, shapes + "\nA"},
        {9, "Drucker 1\nDrucker 2\n"},
        {10, "Konsole 1\nKonsole 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        makeFront(c.front);
        desktop->pasteboardText.clear();
        choose(111);
        EXPECT_TRUE(desktop->pasteboardHasString);
        EXPECT_EQ(desktop->pasteboardText, c.text);
        EXPECT_EQ(desktop->beepCount(), 0);
    }

    // A selection is copied instead of the whole screen, with the same mapping.
    makeFront(0);
    // A range names first row, last row, first column and last column, counted from 1 with both
    // ends included. {1, 1, 3, 4} is thus columns 3 and 4 of row 1, which hold codes 129 and 130.
    SelectCells(0, CellRange{1, 2, 1, 80});
    choose(111);
    EXPECT_EQ(desktop->pasteboardText, shapes + "\nA");
    SelectCells(0, CellRange{1, 1, 3, 4});
    choose(111);
    EXPECT_EQ(desktop->pasteboardText, "\u2502\u250C");
    SelectCells(0, std::nullopt);

    // The preferences window has no text to copy.
    desktop->setPasteboardString("vorher");
    makeFront(11);
    choose(111);
    // A refused copy must leave the earlier pasteboard text in place.
    EXPECT_EQ(desktop->pasteboardText, "vorher");
    EXPECT_EQ(desktop->beepCount(), 1);
}

TEST_F(MenuActionTest, HistoryIsSavedWithTheScreenAsTextAndCleared) {
    ready();
    t_WindowFront(0);
    zel::text::SetHistoryLines(10);
    zel::text::ClearHistory();
    t_Print(0, std::string("\x0c"));
    for (int i = 1; i <= 40; ++i) t_Print(0, "Zeile " + std::to_string(i) + (i == 40 ? "" : "\r"));
    char folder[] = "/tmp/zel-history-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/Verlauf.txt";
    // A file that does not exist reads as the empty string, which is what the cancelled panel is
    // checked against.
    auto saved = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The kept lines (the newest ten: 6..15), then the screen (16..40), one
    // line each; a cancelled panel writes nothing.
    desktop->nextPanelResult = "";
    choose(kTagSaveHistory);
    EXPECT_EQ(saved(), "");
    desktop->nextPanelResult = "file://" + path;
    choose(kTagSaveHistory);
    std::string expected;
    for (int i = 6; i <= 40; ++i) expected += "Zeile " + std::to_string(i) + "\n";
    EXPECT_EQ(saved(), expected);
    choose(kTagClearHistory);
    choose(kTagSaveHistory);
    EXPECT_EQ(saved(), expected.substr(expected.find("Zeile 16")));
    // A file that cannot be written: a log line and the bell.
    desktop->nextPanelResult = std::string("file://") + folder + "/fehlt/Verlauf.txt";
    choose(kTagSaveHistory);
    EXPECT_EQ(desktop->beepCount(), 1);
    std::remove(path.c_str());
    rmdir(folder);
    // Raises the limit again, so that a later test in the same process does not start with ten
    // lines.
    zel::text::SetHistoryLines(10'000);
}

// This mapping turns the drawing codes into plain characters such as "-", "#" and "*", unlike the
// copy of a screen, which gives the line and block shapes themselves. Code points from 161 on stay
// as they are.
TEST_F(MenuActionTest, DisplayMappingLeavesOtherCharactersAlone) {
    EXPECT_EQ(DisplayCharacters("abc \x7E"), "abc \x7E");
    EXPECT_EQ(DisplayCharacters("\x7F"), "#");
    EXPECT_EQ(DisplayCharacters("\xC2\xA1\xC3\xA4\xE2\x82\xAC"), "\xC2\xA1\xC3\xA4\xE2\x82\xAC");  // 161, ä, €
    // 128 a light horizontal line, 150 a full block, 157 the diamond, 158 the euro.
    EXPECT_EQ(DisplayCharacters("\xC2\xA0x\xC2\x80\xC2\x96\xC2\x9D\xC2\x9E"), "\xCB\xBDx-#*\xE2\x82\xAC");
    // Broken sequences pass unchanged.
    EXPECT_EQ(DisplayCharacters("\xC2"), "\xC2");
    // A lone continuation byte and a lead byte followed by a letter both pass through. The literal
    // is split before the A because A is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(DisplayCharacters("\x85\xC2"
                                "A"),
              "\x85\xC2"
              "A");
}

TEST_F(MenuActionTest, ClearPrinterAndConsole) {
    ready();
    PrinterAppend("gedruckt");
    // Fills the view as well as the stored text, since action 112 has to empty both.
    desktop->setText(9, "gedruckt");
    c_ConsoleAppend("Zeile");
    desktop->processEvents();
    // The appended line reaches the view while events are processed. Checking it here shows that
    // the view emptied later was not empty from the start.
    ASSERT_EQ(desktop->textOf(10), "Zeile\n");

    choose(112);
    EXPECT_EQ(PrinterContents(), "");
    EXPECT_EQ(desktop->textOf(9), "");
    EXPECT_EQ(desktop->textOf(10), "Zeile\n");

    choose(114);
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_EQ(desktop->textOf(10), "");
    EXPECT_EQ(desktop->beepCount(), 0);

    // Copy with the cleared console in front gives the empty string.
    makeFront(10);
    desktop->setPasteboardString("vorher");
    choose(111);
    EXPECT_EQ(desktop->pasteboardText, "");
}

// Clearing names its window by the action, so 112 and 114 report the missing view whatever is in
// front. Copying with 111 goes by the front window and reports whichever of the two that is.
TEST_F(MenuActionTest, MissingTextViewsAreReportedWithABeep) {
    zel::HeadlessOptions options;
    options.textViews[1] = options.textViews[2] = false;  // printer and console
    start(options);
    desktop->setMenuBar(zel::events::ApplicationMenuBar());
    ready();
    PrinterAppend("bleibt");
    c_ConsoleAppend("bleibt auch");
    const std::string printer = "t_MenuEventHandler: Virtual printer window is nil, resource undefined.";
    const std::string console = "t_MenuEventHandler: System console window is nil, resource undefined.";
    struct Case {
        int64_t action;
        int front;
        std::string line;
    } cases[] = {{112, 0, printer}, {114, 0, console}, {111, 9, printer}, {111, 10, console}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        makeFront(c.front);
        log.clear();
        const int beeps = desktop->beepCount();
        MenuEventQueue.clear();
        choose(c.action);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(desktop->beepCount(), beeps + 1);
        EXPECT_EQ(MenuEventQueue.size(), 1u);
    }
    // The refusal comes before any change, so the stored text survives a clear that could not
    // reach its view.
    EXPECT_EQ(PrinterContents(), "bleibt");
    EXPECT_EQ(ConsoleLines().size(), 1u);
}

// A handler that the program sets replaces the beep. With an auxiliary window in front, such as
// 12, the handler is passed over and the bell sounds instead.
TEST_F(MenuActionTest, WindowActionRunsForProgramWindowsOnly) {
    ready();
    // The initial handler is the beep.
    makeFront(0);
    choose(113);
    EXPECT_EQ(desktop->beepCount(), 1);

    int runs = 0;
    WindowActionHandler.set([&runs] { ++runs; });
    choose(113);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(desktop->beepCount(), 1);
    makeFront(12);
    choose(113);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(desktop->beepCount(), 2);
}

// Tag 0 and tag 999 have no entry in the table, so they run the program's hook and queue a filled
// event. The third item carries a known tag but belongs to no menu: its action does not run, its
// event is queued blank with Kind 0, and the hook runs all the same.
TEST_F(MenuActionTest, ItemsWithoutBuiltInActionQueueAndRunTheProgramHook) {
    ready();
    struct Case {
        const char* what;
        zel::MenuSelection selection;
        t_MenuEvent expected;
    } cases[] = {
        {"tag 0",
         {true, "Ablage", {"Ohne Aktion", 0, "", 0, zel::MenuRole::Ordinary}},
         {kMenuEvent, "Ablage", "Ohne Aktion", "", 0, 0, 0, 0}},
        {"tag 999",
         {true, "Ablage", {"Unbekannt", 999, "u", kControlShift, zel::MenuRole::Ordinary}},
         {kMenuEvent, "Ablage", "Unbekannt", "u", kControlShift, 'u', 999, 0}},
        {"a tag of the table in no menu",
         {false, "Fenster", {"Streuner", 205, "", 0, zel::MenuRole::Ordinary}},
         {0, "", "", "", 0, 0, 0, 0}},
    };
    int expectedRuns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuEventQueue.clear();
        // The two clock readings bracket the choice, so the event's time can be checked without
        // knowing it exactly.
        const int64_t before = zel::absoluteMilliseconds();
        chooseSelection(c.selection);
        const int64_t after = zel::absoluteMilliseconds();
        ASSERT_EQ(MenuEventQueue.size(), 1u);
        t_MenuEvent e = *newestMenuEvent();
        if (c.expected.Kind == kMenuEvent) {
            EXPECT_GE(e.Time, before);
            EXPECT_LE(e.Time, after);
        } else {
            EXPECT_EQ(e.Time, 0);
        }
        // Time has been checked above; with it zeroed, the remaining fields compare as a whole.
        e.Time = 0;
        EXPECT_EQ(e, c.expected);
        EXPECT_TRUE(MenuEventPending.load());
        // Waits for the count instead of reading it, since the hook need not have finished when
        // the choice returns.
        EXPECT_TRUE(programRuns->waitFor(++expectedRuns));
    }
    EXPECT_FALSE(visible(12));  // the stray item's tag did not act
}

// ItemKeyAsc is the code of the key equivalent's character, so the program can compare a number
// instead of a string.
TEST_F(MenuActionTest, EventCarriesTheItemAndItsKeyEquivalent) {
    ready();
    makeFront(0);
    choose(111);
    const t_MenuEvent e = *newestMenuEvent();
    EXPECT_EQ(e.Kind, kMenuEvent);
    EXPECT_EQ(e.MenuTitle, "Bearbeiten");
    EXPECT_EQ(e.ItemTitle, "Text kopieren");
    EXPECT_EQ(e.ItemKeyChar, "c");
    EXPECT_EQ(e.ItemKeyMods, zel::menukey::kShift | zel::menukey::kControl);
    EXPECT_EQ(e.ItemKeyAsc, 'c');
    EXPECT_EQ(e.ItemAction, 111);
}

TEST_F(MenuActionTest, MenuEventsAreTakenOldestFirst) {
    ready();
    zel::events::InstallDesktopHooks();
    runtimeHooks() = RuntimeHooks{};
    choose(kTagResetSerialLine);
    choose(kTagClearTerminalWindow);
    EXPECT_EQ(zel::events::MenuEventCount(), 2u);
    ASSERT_TRUE(TakeMenuEvent());
    EXPECT_EQ(CurrentMenuEvent.ItemTitle, "Reset seriellen Anschluß");
    EXPECT_TRUE(MenuEventPending.load());
    ASSERT_TRUE(TakeMenuEvent());
    EXPECT_EQ(CurrentMenuEvent.ItemTitle, "ZelTerminal-Fenster löschen");
    EXPECT_FALSE(MenuEventPending.load());
    // With nothing left to take, the call returns false and CurrentMenuEvent keeps the last event,
    // so the result has to be checked before the event is used.
    EXPECT_FALSE(TakeMenuEvent());
    EXPECT_EQ(CurrentMenuEvent.ItemTitle, "ZelTerminal-Fenster löschen");
    EXPECT_TRUE(programRuns->waitFor(2));
}

// The item's tag finds the table entry, and the entry's Action, which differs from the tag here,
// picks the kind of panel. The chosen file is stored in that same entry.
TEST_F(MenuActionTest, FilePanelActionsStoreTheChosenFile) {
    t_MenuAction open;
    open.Tag = 400;
    open.Action = 100;
    open.Title = "Datei laden";
    MenuActionTable.append(open);
    t_MenuAction save;
    save.Tag = 401;
    save.Action = 101;
    save.FileName = "neu.txt";
    MenuActionTable.append(save);
    struct Case {
        int64_t tag;
        // The panel answers with a URL: the scheme is removed and percent codes are decoded, so
        // Gr%C3%BC%C3%9Fe.txt becomes Grüße.txt. The last case uses tag 400 again, whose entry
        // still holds that file, and shows that cancelling empties name and path.
        std::string url, name, path;
    } cases[] = {
        {400, "file:///home/zel/Briefe/Gr%C3%BC%C3%9Fe.txt", "Grüße.txt", "/home/zel/Briefe/Grüße.txt"},
        {401, "file:///tmp/ablage.txt", "ablage.txt", "/tmp/ablage.txt"},
        {400, "", "", ""},  // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        desktop->nextPanelResult = c.url;
        chooseSelection({true, "Ablage", {"Datei", c.tag, "", 0, zel::MenuRole::Ordinary}});
        const t_MenuAction entry = *MenuActionTable.find(c.tag);
        EXPECT_EQ(entry.FileName, c.name);
        EXPECT_EQ(entry.FilePath, c.path);
    }
}

}  // namespace
