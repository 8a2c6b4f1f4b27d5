// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopFixture.h"

#include "events/MenuBar.h"
#include "events/MenuItems.h"
#include "events/MenuStartup.h"
#include "platform/Threads.h"

#include <future>
#include <thread>

using zel::events::CleanUpMenus;

namespace {

using zel::Menu;
using zel::MenuBar;
using zel::MenuItem;

// Checks the calls that look up, read and delete menu items, and the code built on them that
// tidies the menus at startup. Menus are found by title and items by position from 0, with 65535
// standing for the last item; failures are told by log lines and special results. The tests put a
// small bar on the headless desktop, make the calls and compare the titles left over. The closing
// test reads the application's own menu bar and needs no desktop.
MenuItem titled(const char* title) { return MenuItem{title, 0, "", 0, zel::MenuRole::Ordinary}; }

// The "(no menu)" entry keeps a missing menu apart from one that exists but has no items, which
// gives an empty list.
std::vector<std::string> titlesOf(const MenuBar& bar, const std::string& menu) {
    for (const Menu& m : bar.Menus) {
        if (m.Title != menu) continue;
        std::vector<std::string> titles;
        for (const MenuItem& i : m.Items) titles.push_back(i.Title);
        return titles;
    }
    return {"(no menu)"};
}

class MenuItemTest : public DesktopFixture {
protected:
    void useBar(MenuBar bar) { desktop->setMenuBar(bar); }
    std::vector<std::string> titles(const std::string& menu) { return titlesOf(desktop->menuBar(), menu); }
    // "Edit" with three items and the empty "Leer".
    void threeAndEmpty() { useBar({{{"Edit", {titled("Eins"), titled("Zwei"), titled("Drei")}}, {"Leer", {}}}}); }
};

// 65535 deletes the last item, so "Edit" loses "Drei", but in an empty menu there is no last item
// and it is out of range. 65534 has no such meaning and is refused like any position past the end.
// The extreme 64-bit values must be refused too and not wrap round to a valid position.
TEST_F(MenuItemTest, DeleteByPosition) {
    const std::string outOfRange = "t_MenuItemDelete: Item position out of range";
    struct Case {
        const char* menu;
        int64_t position;
        std::vector<std::string> left;  // of the menu
        std::vector<std::string> lines;
    } cases[] = {
        {"Edit", 65535, {"Eins", "Zwei"}, {}},
        {"Edit", 0, {"Zwei", "Drei"}, {}},
        {"Edit", 2, {"Eins", "Zwei"}, {}},
        {"Edit", 3, {"Eins", "Zwei", "Drei"}, {outOfRange}},
        {"Edit", -1, {"Eins", "Zwei", "Drei"}, {outOfRange}},
        {"Edit", INT64_MIN, {"Eins", "Zwei", "Drei"}, {outOfRange}},
        {"Edit", INT64_MAX, {"Eins", "Zwei", "Drei"}, {outOfRange}},
        {"Edit", 65534, {"Eins", "Zwei", "Drei"}, {outOfRange}},
        {"Leer", 65535, {}, {outOfRange}},
        {"Leer", 0, {}, {outOfRange}},
        {"edit", 0, {"(no menu)"}, {"t_MenuItemDelete: Menu not found."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.position);
        // Builds the bar anew, since a deletion in the case before would shift the positions.
        threeAndEmpty();
        log.clear();
        t_MenuItemDelete(c.menu, c.position);
        EXPECT_EQ(titles(c.menu), c.left);
        EXPECT_EQ(log.lines(), c.lines);
    }
}

// -1 means that the menu exists but has no such item, and -2 that the menu itself is missing. Case
// and trailing blanks count, so "drei" and "Drei " do not match "Drei".
TEST_F(MenuItemTest, IndexMatchesTitlesExactly) {
    threeAndEmpty();
    struct Case {
        const char* menu;
        const char* item;
        int64_t index;
    } cases[] = {
        {"Edit", "Eins", 0}, {"Edit", "Drei", 2},  {"Edit", "drei", -1}, {"Edit", "Drei ", -1},
        {"Edit", "", -1},    {"Leer", "Eins", -1}, {"EDIT", "Eins", -2}, {"", "Eins", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << "/" << c.item);
        log.clear();
        EXPECT_EQ(t_MenuItemIndex(c.menu, c.item), c.index);
        // A missing item is an ordinary answer and logs nothing of a missing menu; that line
        // belongs to -2 alone.
        EXPECT_EQ(log.contains("t_MenuItemIndex: Menu not found."), c.index == -2);
    }
}

// A failed call returns the empty string, which could also be the title of a separator, so the log
// line is what tells the two apart.
TEST_F(MenuItemTest, TitleByPosition) {
    threeAndEmpty();
    const std::string outOfRange = "t_MenuItemTitle: Item position out of range";
    struct Case {
        const char* menu;
        int64_t position;
        std::string title, line;
    } cases[] = {
        {"Edit", 65535, "Drei", ""},     {"Edit", 1, "Zwei", ""},
        {"Edit", 3, "", outOfRange},     {"Edit", -5, "", outOfRange},
        {"Leer", 65535, "", outOfRange}, {"Fehlt", 0, "", "t_MenuItemTitle: Menu not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.position);
        log.clear();
        EXPECT_EQ(t_MenuItemTitle(c.menu, c.position), c.title);
        EXPECT_EQ(log.lines(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
}

// Deleting position 0 moves "Zwei" from 1 to 0, so the results also show that the three calls ran
// in the order the worker made them.
TEST_F(MenuItemTest, OperationsFromAnotherThreadRunOnTheMainThread) {
    threeAndEmpty();
    std::atomic<bool> done{false};
    int64_t index = 0;
    std::string title;
    std::thread worker([&] {
        index = t_MenuItemIndex("Edit", "Zwei");
        t_MenuItemDelete("Edit", 0);
        title = t_MenuItemTitle("Edit", 0);
        done = true;
    });
    // The worker's calls are carried out while this thread handles events. Joining first would
    // leave both threads waiting for each other.
    ASSERT_TRUE(desktop->pumpUntil([&] { return done.load(); }));
    // index and title are plain variables; the join makes it sound to read them here.
    worker.join();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(title, "Zwei");
    EXPECT_EQ(titles("Edit"), (std::vector<std::string>{"Zwei", "Drei"}));
}

// 200 to 231 are 32 entries, at indexes 0 to 31, and seven more follow, which makes 39. Code that
// adds a built-in action has to change the numbers here and in the runtime start test.
TEST_F(MenuItemTest, ActionTableHoldsThirtyNineEntries) {
    zel::events::FillMenuActionTable();
    const std::vector<t_MenuAction> entries = MenuActionTable.entries();
    ASSERT_EQ(entries.size(), 39u);
    std::vector<int64_t> tags;
    for (const t_MenuAction& e : entries) {
        EXPECT_EQ(e.Tag, e.Action);
        EXPECT_TRUE(e.Title.empty() && e.Note.empty() && e.FileName.empty() && e.FileTypes.empty() &&
                    e.FilePath.empty());
        tags.push_back(e.Tag);
    }
    EXPECT_EQ(tags.front(), 200);
    EXPECT_EQ(tags[31], 231);
    EXPECT_EQ(std::vector<int64_t>(tags.begin() + 32, tags.end()),
              (std::vector<int64_t>{110, 111, 112, 113, 114, kTagClearHistory, kTagSaveHistory}));
    // Tag 0 has no entry, so an item without a tag never finds a built-in action.
    EXPECT_FALSE(MenuActionTable.find(0));
}

// Calls for menus that this bar lacks log a line and change nothing. The list fixes the order of
// those calls as well as their number.
TEST_F(MenuItemTest, StartupCleanUpOnTheApplicationMenuBar) {
    const MenuBar before = desktop->menuBar();
    CleanUpMenus();
    EXPECT_EQ(desktop->menuBar(), before);
    const std::string index = "t_MenuItemIndex: Menu not found.";
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{index, index, index, index, index, "t_MenuItemTitle: Menu not found.",
                                        "t_MenuItemDelete: Menu not found.", index, index, index}));
}

// The unwanted items go, and in "Bearbeiten" the separator left at the end goes with them. In
// "Edit" the last item is then "Copy" and stays, while in "Window" the separator is kept.
TEST_F(MenuItemTest, StartupCleanUpRemovesTheDesktopsOwnItems) {
    useBar({{
        {"Bearbeiten", {titled("Kopieren"), titled("Emoji & Symbole"), titled("Diktat starten …"), titled("")}},
        {"Edit", {titled("Copy"), titled("Start Dictation…"), titled("Special Characters…")}},
        {"Fenster", {titled("Vollbildmodus"), titled("Zoomen")}},
        {"Window", {titled("Tile Window to Left of Screen"), titled("Tile Window to Right of Screen"), titled("")}},
    }});
    CleanUpMenus();
    EXPECT_EQ(titles("Bearbeiten"), std::vector<std::string>{"Kopieren"});
    EXPECT_EQ(titles("Edit"), std::vector<std::string>{"Copy"});
    EXPECT_EQ(titles("Fenster"), std::vector<std::string>{"Zoomen"});
    EXPECT_EQ(titles("Window"), std::vector<std::string>{""});
    // Removals from the window menus are logged, the English menu before the German one; those
    // from the edit menus are not.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"*** Found Window Menu Item Tile Window to Left of Screen",
                                                     "*** Found Window Menu Item Tile Window to Right of Screen",
                                                     "*** Found Fenster Menu Item Vollbildmodus"}));
}

TEST_F(MenuItemTest, RuntimeStartPreparesMenusAndPasteboard) {
    zel::events::InstallDesktopHooks();
    runtimeHooks().startAutoUpdate = nullptr;  // the worker has its own tests
    desktop->setText(8, "alt");
    // The runtime starts on a thread of its own, as a program would start it, while this one goes
    // on handling the events that the start needs.
    std::thread program([] { t_InitMemory(); });
    ASSERT_TRUE(desktop->pumpUntil([] { return MemoryReady.load(); }));
    program.join();
    // Takes the hooks out again, so that a later runtime start does not run them.
    runtimeHooks() = RuntimeHooks{};
    EXPECT_EQ(MenuActionTable.entries().size(), 39u);
    // The start empties the text of window 8, which held "alt".
    EXPECT_EQ(desktop->textOf(8), "");
    EXPECT_TRUE(log.contains("t_MenuItemDelete: Menu not found."));
}

TEST(MenuBarTest, GermanMenusWithControlShiftKeys) {
    const MenuBar bar = zel::events::ApplicationMenuBar();
    std::vector<std::string> menus;
    for (const Menu& m : bar.Menus) menus.push_back(m.Title);
    EXPECT_EQ(menus, (std::vector<std::string>{"ZelTerminal", "Ablage", "Bearbeiten", "Fenster"}));
    // The desktop's own: the board's port, sending a file, file transfers, scripts, the line log and the session capture.
    EXPECT_EQ(titlesOf(bar, "Ablage"),
              (std::vector<std::string>{
                  "Reset seriellen Anschluß", "Break senden", "Board zurücksetzen", "Anschluss freigeben",
                  "Anschluss übernehmen", "", "Grafik-Fenster löschen", "ZelTerminal-Fenster löschen", "",
                  "Datei senden…", "Datei übertragen…", "Datei empfangen…", "Skript ausführen…", "Skript abbrechen",
                  "Protokoll starten…", "Protokoll beenden", "Mitschnitt starten…", "Mitschnitt beenden"}));
    // Items with a role of their own must carry tag 0, or choosing one could also run an action
    // from the table.
    for (const MenuItem& i : bar.Menus[1].Items) {
        if (i.Role == zel::MenuRole::Ordinary) continue;
        EXPECT_EQ(i.Tag, 0) << i.Title;  // no menu action of the runtime
        // The transfers have keys of their own (Ctrl+Shift+T, Ctrl+Shift+U).
        const bool transfer = i.Role == zel::MenuRole::TransferSend || i.Role == zel::MenuRole::TransferReceive;
        EXPECT_EQ(i.KeyEquivalent.empty(), !transfer) << i.Title;
    }
    std::vector<int64_t> tags;
    std::vector<std::string> keys;
    for (const Menu& m : bar.Menus) {
        for (const MenuItem& i : m.Items) {
            if (i.Title.empty()) continue;
            if (i.Tag != 0) tags.push_back(i.Tag);
            if (i.KeyEquivalent.empty()) continue;
            // Letter and modifiers together make the key, so the same letter with other modifiers
            // counts as a different shortcut.
            keys.push_back(i.KeyEquivalent + std::to_string(i.KeyModifiers));
            if (i.Role == zel::MenuRole::Ordinary) {
                EXPECT_EQ(i.KeyModifiers, zel::menukey::kControlShift) << i.Title;
            }
        }
    }
    // Every built-in action has an item; no tag and no shortcut is used twice.
    for (int64_t a : {110, 111, 112, 113, 114, 200, 201, 205, 206, 207, 208, 209, 210, 211, 212, 229, 230})
        EXPECT_NE(std::find(tags.begin(), tags.end(), a), tags.end()) << a;
    for (int64_t a = 213; a <= 228; ++a) EXPECT_NE(std::find(tags.begin(), tags.end(), a), tags.end()) << a;
    // adjacent_find compares neighbours, so equal tags have to be brought together by sorting
    // first; the same holds for the keys.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());

    // Gives the first item with the tag, or a default item when there is none.
    auto find = [&](int64_t tag) {
        for (const Menu& m : bar.Menus)
            for (const MenuItem& i : m.Items)
                if (i.Tag == tag) return i;
        return MenuItem{};
    };
    EXPECT_EQ(find(111).KeyEquivalent, "c");
    EXPECT_EQ(find(110).KeyEquivalent, "b");
    // Quit has to be the last item of the first menu. Its key is Control without Shift, which the
    // check above allows because its role is not Ordinary.
    const MenuItem quit = bar.Menus[0].Items.back();
    EXPECT_EQ(quit.Title, "Beenden");
    EXPECT_EQ(quit.Role, zel::MenuRole::Quit);
    EXPECT_EQ(quit.KeyEquivalent, "q");
    EXPECT_EQ(quit.KeyModifiers, zel::menukey::kControl);
}

}  // namespace
