// SPDX-License-Identifier: GPL-3.0-or-later
// What enters the terminal window's history: lines leaving the top of the
// whole window or of a region that starts there, nothing from a region
// elsewhere, deleted lines or a full-screen program's screen; each line with
// its cells; and the same lines whichever way the printing took.
#include "TextFixture.h"

#include "runtime/text/NativeCodes.h"
#include "runtime/windows/History.h"

#include <string>
#include <vector>

using zel::windows::TerminalHistory;

namespace {

using Bytes = std::vector<uint8_t>;

class HistoryTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        zel::text::SetHistoryLines(zel::windows::History::kDefaultLines);
        zel::text::ClearHistory();
    }
    void TearDown() override {
        zel::text::SetHistoryLines(zel::windows::History::kDefaultLines);
        zel::text::ClearHistory();
        TextFixture::TearDown();
    }

    static void print(const Bytes& bytes) { t_Print(0, std::span<const uint8_t>(bytes)); }
    static void print(const std::string& text) { t_Print(0, text); }
    static Bytes command(uint8_t c, uint8_t argument) { return {kCtrlEscape, c, argument}; }

    // "1", "2" .. "N", each ended by the native line end (column 1 of the next line).
    static std::string numbered(int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i) s += std::to_string(i) + "\r";
        return s;
    }
    // The history's lines, trailing blanks cut.
    static std::vector<std::string> kept() {
        RuntimeGuard guard;
        std::vector<std::string> lines;
        const auto& h = TerminalHistory();
        for (int64_t i = 0; i < h.size(); ++i) {
            std::string s(h.line(i).chars.begin(), h.line(i).chars.end());
            s.erase(s.find_last_not_of(' ') + 1);
            lines.push_back(s);
        }
        return lines;
    }
    static std::vector<std::string> range(int from, int to) {
        std::vector<std::string> v;
        for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
        return v;
    }
};

TEST_F(HistoryTest, WholeWindowScrollKeepsWhatLeavesTheTopInOrder) {
    // 25 lines on the screen: printing 1..40 with the cursor at the top moves
    // lines 1..16 off (the cursor ends on line 25 below "40").
    print(std::string("\x0c"));
    print(numbered(1, 40));
    EXPECT_EQ(kept(), range(1, 16));
    EXPECT_EQ(lineText(24, 2), "40");
}

TEST_F(HistoryTest, SameLinesWhetherPrintedInOneStretchLineByLineOrAtOnce) {
    // One t_Print with many lines scrolls the window once and prints only what
    // stays; lines passing through never reach the screen but must be kept,
    // the cursor's old line with what was printed into it before it left.
    const std::string text = "abc" + numbered(1, 90) + "tail";
    struct Way {
        const char* name;
        bool lazy;
        size_t piece;
    };
    const Way ways[] = {{"one stretch", true, text.size()}, {"byte by byte", true, 1}, {"drawn at once", false, 7}};
    std::vector<std::string> first;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        zel::text::ClearHistory();
        {
            RuntimeGuard guard;
            w0().LazyPixels = way.lazy;
        }
        print(std::string("\x0c"));
        setCursor(1, 25);
        for (size_t at = 0; at < text.size(); at += way.piece) print(text.substr(at, way.piece));
        const auto lines = kept();
        ASSERT_EQ(lines.size(), 90u);
        EXPECT_EQ(lines[0], "");       // the screen's lines that left first
        EXPECT_EQ(lines[24], "abc1");  // the cursor's line, printed into before it left
        EXPECT_EQ(lines[89], "66");
        if (first.empty())
            first = lines;
        else
            EXPECT_EQ(lines, first);
    }
}

TEST_F(HistoryTest, RegionsKeepOnlyWhatLeavesTheWindowsTop) {
    struct Case {
        const char* name;
        uint8_t top, bottom;  // region, counted from the text window's first line
        Bytes codes;          // with the cursor on the region's bottom line
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"line feeds in a region at the top", 1, 6, {kCtrlDown, kCtrlDown}, {"L1", "L2"}},
        {"scrolled up at the top", 1, 6, {kCtrlEscape, kEscScrollRegionUp, 3}, {"L1", "L2", "L3"}},
        {"scrolled up by more than it holds",
         1,
         6,
         {kCtrlEscape, kEscScrollRegionUp, 200},
         {"L1", "L2", "L3", "L4", "L5", "L6"}},
        {"line feeds in a region elsewhere", 3, 6, {kCtrlDown, kCtrlDown}, {}},
        {"scrolled up elsewhere", 3, 6, {kCtrlEscape, kEscScrollRegionUp, 2}, {}},
        {"lines deleted at the top", 1, 6, {kCtrlEscape, kEscDeleteLines, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        print(std::string("\x0c"));
        for (int l = 1; l <= 8; ++l) {
            setCursor(1, l);
            print("L" + std::to_string(l));
        }
        zel::text::ClearHistory();
        print(command(kEscRegionTop, c.top));
        print(command(kEscRegionBottom, c.bottom));
        // Lines deleted at the cursor: put it on the top line for that case.
        setCursor(1, c.codes[1] == kEscDeleteLines ? c.top : c.bottom);
        print(c.codes);
        EXPECT_EQ(kept(), c.expected);
        print(command(kEscRegionTop, 0));
        print(command(kEscRegionBottom, 0));
    }
}

TEST_F(HistoryTest, FullScreenProgramsScreenAddsNothingAndTheKeptOneGoesOn) {
    print(std::string("\x0c"));
    print(numbered(1, 30));
    const auto before = kept();
    ASSERT_FALSE(before.empty());
    print(Bytes{kCtrlEscape, kEscSaveScreen});
    print(std::string("\x0c") + numbered(100, 160));
    EXPECT_EQ(kept(), before);
    print(Bytes{kCtrlEscape, kEscRestoreScreen});
    print(numbered(31, 60));
    EXPECT_GT(kept().size(), before.size());
    EXPECT_EQ(kept().back(), "36");
}

TEST_F(HistoryTest, LinesKeepTheirColoursAndRenditions) {
    print(std::string("\x0c"));
    t_Color(0, 4, 1);
    print(command(kEscRendition, kRenditionBold | kRenditionUnderline));
    print("Bold");
    print(command(kEscRendition, 0));
    print(std::string("\r"));
    print(numbered(1, 24));
    RuntimeGuard guard;
    const auto& h = TerminalHistory();
    ASSERT_GE(h.size(), 1);
    const auto& line = h.line(0);
    EXPECT_EQ(line.cells(), 80);
    EXPECT_EQ(line.colours[0], 4 << 4 | 1);
    EXPECT_EQ(WordCodePoint(line.word(0)), U'B');
    EXPECT_EQ(WordRendition(line.word(3)), kRenditionBold | kRenditionUnderline);
    EXPECT_EQ(line.word(4), 0u);
}

TEST_F(HistoryTest, CapacityBoundsTheLinesAndZeroKeepsNone) {
    zel::text::SetHistoryLines(5);
    print(std::string("\x0c"));
    print(numbered(1, 60));
    EXPECT_EQ(kept(), range(32, 36));
    zel::text::SetHistoryLines(2);  // the newest stay
    EXPECT_EQ(kept(), range(35, 36));
    zel::text::SetHistoryLines(4);
    print(numbered(61, 63));
    EXPECT_EQ(kept(), range(36, 39));
    zel::text::SetHistoryLines(0);
    print(numbered(64, 90));
    EXPECT_TRUE(kept().empty());
    for (int64_t lines : {int64_t{-5}, INT64_MIN, INT64_MAX}) {
        zel::text::SetHistoryLines(lines);
        RuntimeGuard guard;
        EXPECT_GE(TerminalHistory().capacity(), 0);
        EXPECT_LE(TerminalHistory().capacity(), zel::windows::History::kMostLines);
    }
}

}  // namespace
