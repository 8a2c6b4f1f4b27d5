// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal window's view over its history: a line scrolled back into
// view looks exactly as it did on the screen, at every depth; the screen's
// lines move down below it; searching, the view's text and a selection's
// text read history and screen lines alike.
#include "TextFixture.h"

#include "render/WindowImage.h"
#include "runtime/text/HistoryView.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/windows/History.h"

#include <cstring>
#include <string>
#include <vector>

using zel::text::DrawScrolledBack;
using zel::text::FindInView;
using zel::text::TerminalHistoryExtent;

namespace {

class HistoryViewTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        zel::text::SetHistoryLines(zel::windows::History::kDefaultLines);
        zel::text::ClearHistory();
        show();
    }
    // Pictures are made of shown windows only.
    static void show() {
        RuntimeGuard guard;
        w0().Visible = true;
    }
    void TearDown() override {
        zel::text::ClearHistory();
        TextFixture::TearDown();
    }
    static void print(const std::string& text) { t_Print(0, text); }
    static void print(const std::vector<uint8_t>& codes) { t_Print(0, std::span<const uint8_t>(codes)); }

    // Screen lines 1..25 of "line N" in changing colours, some bold and
    // underlined, the cursor after the last.
    static void fillScreen() {
        print(std::string("\x0c"));
        for (int i = 1; i <= 25; ++i) {
            t_Color(0, 1 + i % 15, i % 3);
            print(std::vector<uint8_t>{kCtrlEscape, kEscRendition,
                                       static_cast<uint8_t>(i % 4 == 0 ? kRenditionBold | kRenditionUnderline : 0)});
            print("line " + std::to_string(i) + (i < 25 ? "\r" : ""));
        }
        print(std::vector<uint8_t>{kCtrlEscape, kEscRendition, 0});
    }
    // Pixel rows of text lines first..first + count - 1.
    static std::vector<uint32_t> rows(const zel::render::Image& p, int64_t first, int64_t count) {
        const uint32_t* from = p.pixels() + (first - 1) * kGlyphHeight * p.Width;
        return {from, from + count * kGlyphHeight * p.Width};
    }
    static int64_t screenTop() { return static_cast<int64_t>(TerminalHistoryExtent().added); }
};

TEST_F(HistoryViewTest, LinesScrolledBackLookAsTheyDidOnTheScreenAtEveryDepth) {
    for (int depth : {32, 24, 16, 8, 4, 1}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        openWindow(depth);
        show();
        zel::text::ClearHistory();
        fillScreen();
        const zel::render::ImageRef before = t_WindowImage(0);
        ASSERT_TRUE(before);
        // Every line of the screen goes into the history.
        print(std::string(25, '\r'));
        ASSERT_EQ(TerminalHistoryExtent().lines, 25);
        for (int64_t back : {1, 10, 25, 40}) {
            SCOPED_TRACE("back " + std::to_string(back));
            const zel::render::ImageRef now = t_WindowImage(0);
            const zel::render::ImageRef view = t_WindowImage(0);
            const int64_t used = DrawScrolledBack(0, back, view->pixels(), view->Width, view->Height);
            const int64_t shown = std::min<int64_t>(used, 25);
            EXPECT_EQ(used, std::min<int64_t>(back, 25));
            // The last `shown` kept lines at the top, as the screen showed them.
            EXPECT_TRUE(rows(*view, 1, shown) == rows(*before, 25 - shown + 1, shown));
            // Below them the screen's first lines, moved down.
            if (shown < 25) EXPECT_TRUE(rows(*view, shown + 1, 25 - shown) == rows(*now, 1, 25 - shown));
        }
    }
}

TEST_F(HistoryViewTest, NothingToDrawLeavesThePictureAsItIs) {
    fillScreen();
    const zel::render::ImageRef view = t_WindowImage(0), screen = t_WindowImage(0);
    const size_t bytes = view->pixelCount() * sizeof(uint32_t);
    for (int64_t back : {int64_t{5}, int64_t{0}, int64_t{-3}, INT64_MIN})
        EXPECT_EQ(DrawScrolledBack(0, back, view->pixels(), view->Width, view->Height), 0);  // no history yet
    print(std::string(3, '\r'));
    // A picture of another size, another window, no picture: nothing drawn.
    EXPECT_EQ(DrawScrolledBack(0, 2, view->pixels(), view->Width - 1, view->Height), 0);
    EXPECT_EQ(DrawScrolledBack(1, 2, view->pixels(), view->Width, view->Height), 0);
    EXPECT_EQ(DrawScrolledBack(0, 2, nullptr, view->Width, view->Height), 0);
    EXPECT_EQ(std::memcmp(view->pixels(), screen->pixels(), bytes), 0);
    EXPECT_EQ(DrawScrolledBack(0, INT64_MAX, view->pixels(), view->Width, view->Height), 3);
}

TEST_F(HistoryViewTest, SearchGoesThroughHistoryAndScreenBothWays) {
    print(std::string("\x0c"));
    for (int i = 1; i <= 40; ++i) print("Zeile " + std::to_string(i) + (i % 10 == 0 ? " Fehler" : "") + "\r");
    const int64_t first = screenTop() - TerminalHistoryExtent().lines;  // "Zeile 1"
    struct Case {
        const char* name;
        std::u32string needle;
        bool caseless;
        int64_t line, column;  // where the search starts (-1: from the newest, going back)
        bool backwards;
        int64_t foundLine, foundColumn;  // lines counted from "Zeile 1"
    };
    const Case cases[] = {
        {"the newest first", U"fehler", true, -1, 0, true, 39, 10},
        {"the one before it", U"fehler", true, first + 39, 10, true, 29, 10},
        {"into the history", U"Fehler", false, first + 19, 10, true, 9, 10},
        {"none before the oldest", U"Fehler", false, first + 9, 10, true, -1, 0},
        {"forward from the oldest", U"FEHLER", true, -1, 0, false, 9, 10},
        {"forward onto the screen", U"Fehler", false, first + 29, 10, false, 39, 10},
        {"case kept", U"FEHLER", false, -1, 0, true, -1, 0},
        {"a word on one line only", U"Zeile 23", false, -1, 0, true, 22, 1},
        {"nothing for nothing", U"", true, -1, 0, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zel::text::ViewMatch m = FindInView(c.needle, c.caseless, c.line, c.column, c.backwards);
        EXPECT_EQ(m.line, c.foundLine < 0 ? -1 : first + c.foundLine);
        if (c.foundLine >= 0) {
            EXPECT_EQ(m.column, c.foundColumn);
            EXPECT_EQ(m.cells, static_cast<int64_t>(c.needle.size()));
        }
    }
    EXPECT_EQ(zel::text::MatchesInView(U"fehler", true, first, 100).size(), 4u);
}

TEST_F(HistoryViewTest, TextOfTheViewAndOfASelectionSpansHistoryAndScreen) {
    print(std::string("\x0c"));
    for (int i = 1; i <= 30; ++i) print("Zeile " + std::to_string(i) + "\r");
    const int64_t top = screenTop();  // the screen's first line: "Zeile 7"
    EXPECT_EQ(zel::text::ViewText(top - 2, 4, "\n"), "Zeile 5\nZeile 6\nZeile 7\nZeile 8");
    EXPECT_EQ(zel::text::ViewRangeText({top - 1, top - 1, 3, 5}, "\n"), "ile");
    EXPECT_EQ(zel::text::ViewRangeText({top - 1, top, 3, 5}, "\n"), "Zeile 6\nZeile 7");
    // Lines given up or not there are left out.
    zel::text::SetHistoryLines(1);
    EXPECT_EQ(zel::text::ViewText(top - 3, 4, "\n"), "Zeile 6\nZeile 7");
    EXPECT_EQ(zel::text::ViewText(top + 24, 100, "\n"), "");
    EXPECT_EQ(zel::text::ViewText(INT64_MAX - 2, 5, "\n"), "");
    EXPECT_EQ(zel::text::ViewRangeText({top, top - 1, 1, 1}, "\n"), "");
    // Any range costs only the lines there are.
    EXPECT_EQ(zel::text::ViewRangeText({0, INT64_MAX - 1, 1, 1}, "\n").substr(0, 15), "Zeile 6\nZeile 7");
    EXPECT_EQ(zel::text::ViewRangeText({INT64_MIN, INT64_MAX, 1, 1}, "\n"), "");
    EXPECT_EQ(zel::text::ViewText(-5, INT64_MAX, "\n").substr(0, 7), "Zeile 6");
    EXPECT_EQ(zel::text::ViewText(INT64_MIN, INT64_MAX, "\n"), "");  // lines INT64_MIN..-2: none
}

}  // namespace
