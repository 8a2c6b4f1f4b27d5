// SPDX-License-Identifier: GPL-3.0-or-later
// A text screen that takes another size: what stays, what leaves, what the
// emulated memory allows, and who hears of it.
#include "TextFixture.h"

#include "runtime/text/NativeCodes.h"
#include "runtime/windows/CellWord.h"

#include <vector>

using zel::text::FittingScreenSize;
using zel::text::ScreenSize;

namespace {

using Bytes = std::vector<uint8_t>;

class ScreenSizeTest : public TextFixture {
protected:
    static void print(const Bytes& bytes) { t_Print(0, std::span<const uint8_t>(bytes)); }
    static void resize(uint8_t columns, uint8_t lines) {
        print({kCtrlEscape, kEscScreenColumns, columns, kCtrlEscape, kEscScreenLines, lines});
    }
    static ScreenSize size() { return {w0().TextWidth, w0().TextHeight}; }
    // Lines 1..n start with "A", "B", ...: eight letters each.
    static void letters(int lines) {
        t_Print(0, std::string("\x0c"));
        for (int l = 1; l <= lines; ++l) {
            setCursor(1, l);
            t_Print(0, std::string(8, static_cast<char>('A' + (l - 1) % 26)));
        }
    }
    // Whether the picture of cell (column, line) is glyph c of the ink font in
    // colour byte 0xF0 (white on black), as the screen draws it (depth 8: grey).
    static bool drawnAs(int64_t column, int64_t line, uint8_t c) {
        for (int i : {0, kGlyphWidth * kGlyphHeight / 2 + 3, kGlyphWidth * kGlyphHeight - 1}) {
            const int64_t x = (column - 1) * kGlyphWidth + i % kGlyphWidth;
            const int64_t y = (line - 1) * kGlyphHeight + i / kGlyphWidth;
            if (*pixel(x, y) != ink(c, i)) return false;
        }
        return true;
    }
    static std::vector<std::pair<int64_t, int64_t>>& heard() {
        static std::vector<std::pair<int64_t, int64_t>> h;
        return h;
    }
    static void hear(uint8_t, int64_t lines, int64_t columns) { heard().emplace_back(lines, columns); }
    void TearDown() override {
        zel::text::SetSizeReportHook(nullptr);
        zel::text::SetScreenResizedHook(nullptr);
        TextFixture::TearDown();
    }
};

TEST_F(ScreenSizeTest, ContentStaysTopLeftAndIsDrawnAgain) {
    openWindow(8);
    t_Color(0, 15, 0);
    letters(6);
    setCursor(3, 6);
    resize(132, 43);
    EXPECT_EQ(size(), (ScreenSize{132, 43}));
    EXPECT_EQ(w0().Width, 132 * kGlyphWidth);
    EXPECT_EQ(w0().Height, 43 * kGlyphHeight);
    EXPECT_EQ(w0().TextLastColumn, 132);
    EXPECT_EQ(w0().TextLastLine, 43);
    EXPECT_EQ(lineText(1, 9), "AAAAAAAA ");
    EXPECT_EQ(lineText(6, 9), "FFFFFFFF ");
    EXPECT_EQ(charAt(132, 43), ' ');
    EXPECT_EQ(cursor(), (std::pair<int64_t, int64_t>{3, 6}));
    EXPECT_TRUE(drawnAs(1, 1, 'A'));
    EXPECT_TRUE(drawnAs(8, 6, 'F'));
    EXPECT_TRUE(drawnAs(100, 30, ' '));
    // Printing goes on in the new geometry: the last column of a long line.
    setCursor(132, 40);
    t_Print(0, std::string("Z"));
    EXPECT_EQ(charAt(132, 40), 'Z');
    EXPECT_TRUE(drawnAs(132, 40, 'Z'));
    EXPECT_EQ(cursor(), (std::pair<int64_t, int64_t>{1, 41}));
}

TEST_F(ScreenSizeTest, SmallerScreenKeepsTheCursorLine) {
    struct Case {
        const char* name;
        int64_t cursorLine;
        uint8_t lines;
        const char* firstLine;  // line 1 afterwards
        int64_t cursorAfter;
    };
    const Case cases[] = {
        {"the cursor above the new bottom: nothing leaves", 3, 10, "AAAAAAAA", 3},
        {"the cursor below it: lines leave the top", 20, 10, "KKKKKKKK", 10},
        {"the cursor on the last line", 25, 24, "BBBBBBBB", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow(24);
        letters(25);
        setCursor(5, c.cursorLine);
        resize(40, c.lines);
        EXPECT_EQ(size(), (ScreenSize{40, c.lines}));
        EXPECT_EQ(lineText(1, 8), c.firstLine);
        EXPECT_EQ(cursor(), (std::pair<int64_t, int64_t>{5, c.cursorAfter}));
    }
}

TEST_F(ScreenSizeTest, SizesAreBoundedByTheArgumentAndTheMemory) {
    struct Case {
        const char* name;
        uint8_t columns, lines;
        ScreenSize expected;
    };
    // 24 bits at 16 x 32: 1,538 bytes a cell; the memory holds about 10,700 of them.
    const Case cases[] = {
        {"0 keeps what is", 0, 0, {80, 25}},
        {"0 keeps the columns", 0, 30, {80, 30}},
        {"too small", 1, 1, {zel::text::kScreenColumnsLeast, zel::text::kScreenLinesLeast}},
        {"the most the memory holds: fewer lines", 255, 255, FittingScreenSize(0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow(24);
        resize(c.columns, c.lines);
        EXPECT_EQ(size(), c.expected);
    }
    const ScreenSize most = FittingScreenSize(0, 255, 255);
    EXPECT_EQ(most.columns, 255);
    EXPECT_GT(most.lines, 24);
    EXPECT_LT(most.lines, 255);
    EXPECT_LE(most.columns * most.lines * 16 * 32 * 3, 16 * 1024 * 1024);
    EXPECT_EQ(FittingScreenSize(8, 80, 24), ScreenSize{});
}

TEST_F(ScreenSizeTest, OtherWindowsKeepTheirMemory) {
    openWindow(24);
    t_InitWindow(1, 8, true, 64, 64, 0, 0, EmptyFont, true);
    const int64_t bytes = WindowTable[1].MemoryEnd - WindowTable[1].MemoryStart + 1;
    for (int64_t i = 0; i < bytes; ++i) Memory[WindowTable[1].MemoryStart + i] = static_cast<uint8_t>(i * 7);
    const int64_t highBefore = HighMemory;
    resize(132, 43);
    resize(80, 25);
    for (int64_t i = 0; i < bytes; i += 97)
        ASSERT_EQ(Memory[WindowTable[1].MemoryStart + i], static_cast<uint8_t>(i * 7)) << i;
    EXPECT_EQ(HighMemory, highBefore);  // back to the same size, the same room
}

TEST_F(ScreenSizeTest, CellPlaneFollowsAndCutPairsAreBlanked) {
    openWindow(24);
    t_Print(0, std::string("\x0c"));
    // A two-cell character at columns 39 and 40, a bold letter at 2 of line 2.
    setCursor(39, 1);
    print({kCtrlEscape, kEscCharHigh, kCharHighWide, kCtrlEscape, kEscCharMid, 0x4E, kCtrlEscape, kEscCharLow, 0x2D});
    setCursor(2, 2);
    print({kCtrlEscape, kEscRendition, kRenditionBold, 'b', kCtrlEscape, kEscRendition, 0});
    resize(39, 10);
    EXPECT_EQ(w0().Cells.word(cellIndex(2, 2)) & kWordRendition, RenditionBits(kRenditionBold));
    EXPECT_EQ(charAt(2, 2), 'b');
    EXPECT_EQ(w0().Cells.word(cellIndex(39, 1)) & kWordWideLeft, 0u);  // its other half fell off
    EXPECT_EQ(charAt(39, 1), ' ');
}

// Another cell: the window's font of that size, when one is there.
TEST_F(ScreenSizeTest, ASmallerCellTakesTheFontOfThatSize) {
    static const t_Font small = zel::testfonts::greyFont(8, 16, zel::testfonts::kAllCodes, [](size_t) { return 200; });
    struct Case {
        const char* name;
        t_Font (*loader)(int64_t, int64_t);
        int64_t cellWidth;
    };
    const Case cases[] = {
        {"a font of 8 x 16 there", [](int64_t w, int64_t h) { return w == 8 && h == 16 ? small : EmptyFont; }, 8},
        {"none there: the font stays", [](int64_t, int64_t) { return EmptyFont; }, kGlyphWidth},
        {"a font of another size: refused", [](int64_t, int64_t) { return inkFont(); }, kGlyphWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zel::windows::InstallFaceLoader(c.loader);
        openWindow(8);
        t_Color(0, 15, 0);
        t_Print(0, std::string("\x0c") + "AB");
        print({kCtrlEscape, kEscScreenCell, kScreenCellSmall, kCtrlEscape, kEscScreenColumns, 132, kCtrlEscape,
               kEscScreenLines, 43});
        EXPECT_EQ(size(), (ScreenSize{132, 43}));
        EXPECT_EQ(w0().Font.Width, c.cellWidth);
        EXPECT_EQ(w0().Width, 132 * c.cellWidth);
        EXPECT_EQ(w0().BorderWidth, 16 * c.cellWidth / kGlyphWidth);  // the margin in the same cells
        EXPECT_EQ(lineText(1, 2), "AB");
        if (c.cellWidth == 8) EXPECT_EQ(*pixel(8 + 3, 5), 200);  // "B" in the small font
    }
    zel::windows::InstallFaceLoader(nullptr);
}

// A full-screen program resized while it runs: the screen kept aside for it
// comes back in the new shape when it ends.
TEST_F(ScreenSizeTest, TheKeptScreenTakesTheNewShape) {
    openWindow(8);
    t_Color(0, 15, 0);
    letters(25);
    setCursor(3, 25);
    print({kCtrlEscape, kEscSaveScreen});
    t_Print(0, std::string("\x0c") + "editor");
    resize(40, 10);
    EXPECT_EQ(lineText(1, 6), "editor");
    print({kCtrlEscape, kEscRestoreScreen});
    // The kept cursor stood on line 25: lines 1..15 left the top.
    EXPECT_EQ(lineText(1, 8), "PPPPPPPP");
    EXPECT_EQ(lineText(10, 9), "YYYYYYYY ");
    EXPECT_EQ(cursor(), (std::pair<int64_t, int64_t>{3, 10}));
    EXPECT_TRUE(drawnAs(1, 1, 'P'));
    EXPECT_TRUE(drawnAs(8, 10, 'Y'));
    EXPECT_TRUE(drawnAs(30, 5, ' '));
}

TEST_F(ScreenSizeTest, SizeIsReportedAndResizesAreHeard) {
    zel::text::SetSizeReportHook(&hear);
    zel::text::SetScreenResizedHook(&hear);
    heard().clear();
    print({kCtrlEscape, kEscReportCursor, kReportScreenSize});
    resize(100, 30);
    resize(100, 30);  // the same size again: nothing to hear
    print({kCtrlEscape, kEscReportCursor, kReportScreenSize});
    const std::vector<std::pair<int64_t, int64_t>> expected = {{25, 80}, {30, 100}, {30, 100}};
    EXPECT_EQ(heard(), expected);
}

}  // namespace
