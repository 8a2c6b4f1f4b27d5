// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting text cells: what a drag and a double click select, the selected
// text, and a selection that goes when the text under it changes.
#include "render/TextSelection.h"

#include "render/ScreenText.h"
#include "runtime/text/Text.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

using zel::render::CellRange;
using zel::render::CellRangeText;
using zel::render::CurrentSelection;
using zel::render::DragRange;
using zel::render::PicturePoint;
using zel::render::SelectCells;
using zel::render::TextGrid;
using zel::render::TextGridOf;
using zel::render::WordDragRange;

namespace {

class TextSelectionTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        openStartupWindows();  // window 0: 80 x 25 cells of 16 x 32
        SelectCells(0, std::nullopt);
    }
    void TearDown() override {
        SelectCells(0, std::nullopt);
        RuntimeFixture::TearDown();
    }
    // Writes text into line `line` from column 1, as the screen's cells.
    static void put(int64_t line, const std::string& latin1, int64_t column = 1) {
        for (size_t i = 0; i < latin1.size(); ++i)
            t_PrintSymbol(0, static_cast<uint8_t>(latin1[i]), 0xC0, column + static_cast<int64_t>(i), line);
    }
    // Prints code points at the cursor as the decoders send them: the
    // screen commands of a character, flags (two cells, combining) in the high byte.
    static void printCharacters(std::u32string_view text, uint8_t flags = 0) {
        std::vector<uint8_t> codes;
        for (char32_t cp : text)
            for (const auto [command, argument] : {std::pair{kEscCharHigh, static_cast<uint8_t>(cp >> 16 | flags)},
                                                   std::pair{kEscCharMid, static_cast<uint8_t>(cp >> 8)},
                                                   std::pair{kEscCharLow, static_cast<uint8_t>(cp)}})
                codes.insert(codes.end(), {kCtrlEscape, command, argument});
        t_Print(0, std::span<const uint8_t>(codes));
    }
    // The middle of cell (column, line) in picture pixels.
    static PicturePoint cell(int64_t column, int64_t line) {
        return {static_cast<double>(column - 1) * 16 + 8, static_cast<double>(line - 1) * 32 + 16};
    }
};

TEST(TextDrag, SelectsBetweenTheNearestCellEdgesOrWholeLines) {
    const TextGrid grid{10, 20, 4, 3, 40, 60};
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kHuge = 1e300;
    struct Case {
        const char* what;
        PicturePoint from, to;
        std::optional<CellRange> selected;
    } cases[] = {
        {"a click selects nothing", {12, 5}, {13, 5}, std::nullopt},
        {"within one cell, past neither half", {11, 5}, {14, 5}, std::nullopt},
        {"two cells from their outer halves", {3, 5}, {24, 5}, CellRange{1, 1, 1, 2}},
        {"backwards the same", {24, 5}, {3, 5}, CellRange{1, 1, 1, 2}},
        {"one cell, edge to edge", {19, 25}, {31, 25}, CellRange{2, 2, 3, 3}},
        {"beyond the right end stops at the last cell", {31, 45}, {500, 45}, CellRange{3, 3, 4, 4}},
        {"into the next line takes whole lines", {25, 5}, {5, 25}, CellRange{1, 2, 1, 4}},
        {"upwards from below the grid", {5, 900}, {5, -40}, CellRange{1, 3, 1, 4}},
        {"NaN and infinities count as edges", {kNaN, kNaN}, {kHuge, -kHuge}, CellRange{1, 1, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DragRange(grid, c.from, c.to), c.selected);
    }
    EXPECT_EQ(DragRange(TextGrid{}, {0, 0}, {100, 100}), std::nullopt);
}

TEST_F(TextSelectionTest, GridOfTheTextScreenOnly) {
    const auto grid = TextGridOf(0);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->CellWidth, 16);
    EXPECT_EQ(grid->CellHeight, 32);
    EXPECT_EQ(grid->Columns, 80);
    EXPECT_EQ(grid->Lines, 25);
    EXPECT_EQ(grid->PictureWidth, 1280);
    EXPECT_FALSE(TextGridOf(1));  // graphics only
    EXPECT_FALSE(TextGridOf(8));
    EXPECT_FALSE(TextGridOf(255));
}

TEST_F(TextSelectionTest, TextHasLineFeedsNoTrailingBlanksAndLatin1AsUtf8) {
    put(2, "  Gr\xFC\xDF"
           "e an alle   ");
    put(3, "zweite Zeile");
    put(5, "f\xFCnfte");
    struct Case {
        CellRange range;
        std::string text;
    } cases[] = {
        {{2, 2, 3, 8}, "Grüße"},
        {{2, 2, 7, 20}, "e an alle"},
        {{2, 2, 18, 19}, ""},  // blanks only
        {{2, 5, 1, 80}, "  Grüße an alle\nzweite Zeile\n\nfünfte"},
    };
    for (const Case& c : cases) EXPECT_EQ(CellRangeText(0, c.range), c.text);
    // Ranges the window does not have give nothing.
    EXPECT_EQ(CellRangeText(0, {25, 26, 1, 80}), "");
    EXPECT_EQ(CellRangeText(0, {1, 1, 0, 3}), "");
    EXPECT_EQ(CellRangeText(0, {1, 1, 5, 81}), "");
    EXPECT_EQ(CellRangeText(1, {1, 1, 1, 1}), "");
}

TEST_F(TextSelectionTest, DoubleClickTakesTheWordTheBlanksOrOneMark) {
    put(4, "open /dev/ttyUSB0, Gr\xFC\xDF"
           "e (ok)");
    const TextGrid grid = *TextGridOf(0);
    struct Case {
        const char* what;
        int64_t from, to;  // columns on line 4
        CellRange selected;
    } cases[] = {
        {"a path with its marks", 10, 10, {4, 4, 6, 17}},
        {"a word at the line's start", 1, 1, {4, 4, 1, 4}},
        {"Latin-1 letters belong to the word", 21, 21, {4, 4, 20, 24}},
        {"a comma only itself", 18, 18, {4, 4, 18, 18}},
        {"a parenthesis only itself", 26, 26, {4, 4, 26, 26}},
        {"the blanks after the text up to the end", 40, 40, {4, 4, 30, 80}},
        {"a drag over two words takes both and what lies between", 2, 21, {4, 4, 1, 24}},
        {"backwards the same", 21, 2, {4, 4, 1, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WordDragRange(0, grid, cell(c.from, 4), cell(c.to, 4)), c.selected);
    }
    EXPECT_EQ(WordDragRange(0, grid, cell(3, 4), cell(3, 6)), (CellRange{4, 6, 1, 80}));
    EXPECT_EQ(CellRangeText(0, *WordDragRange(0, grid, cell(10, 4), cell(10, 4))), "/dev/ttyUSB0");
}

// Line 6: Ω, 中 in two cells, é with a combining acute, ═, and a plain x.
TEST_F(TextSelectionTest, CellsCopyAsTheirCharactersWideOnesOnce) {
    t_Print(0, std::string("\x19") + std::string(5, '\x0a'));  // home, down to line 6
    printCharacters(U"\u03A9");
    printCharacters(U"\u4E2D", kCharHighWide);
    t_Print(0, "e");
    printCharacters(U"\u0301", kCharHighCombining);
    printCharacters(U"\u2550");
    t_Print(0, "x");
    struct Case {
        CellRange range;
        std::string text;
    } cases[] = {
        {{6, 6, 1, 80}, "\u03A9\u4E2De\u0301\u2550x"},
        {{6, 6, 1, 2}, "\u03A9\u4E2D"},   // the first half takes the character
        {{6, 6, 3, 4}, "\u4E2De\u0301"},  // and so does the second
        {{5, 6, 1, 80}, "\n\u03A9\u4E2De\u0301\u2550x"},
    };
    for (const Case& c : cases) EXPECT_EQ(CellRangeText(0, c.range), c.text);
    EXPECT_EQ(t_GetScreen(0, "\r"), "\r\r\r\r\r\u03A9\u4E2De\u0301\u2550x");
    EXPECT_EQ(zel::render::GetScreenAsShown(0, "\n").substr(5 * 81, 12), "\u03A9\u4E2De\u0301\u2550x");

    // Letters beyond Latin-1 make words; a double click on the second half takes the character's word.
    t_Print(0, std::string("\x19") + std::string(7, '\x0a'));
    printCharacters(U"\u041F\u0440\u0438 ");
    printCharacters(U"\u4E2D\u6587", kCharHighWide);
    printCharacters(U" \u2192");
    const TextGrid grid = *TextGridOf(0);
    EXPECT_EQ(WordDragRange(0, grid, cell(2, 8), cell(2, 8)), (CellRange{8, 8, 1, 3}));
    EXPECT_EQ(WordDragRange(0, grid, cell(6, 8), cell(6, 8)), (CellRange{8, 8, 5, 8}));
    EXPECT_EQ(WordDragRange(0, grid, cell(10, 8), cell(10, 8)), (CellRange{8, 8, 10, 10}));  // an arrow alone

    // A character with the same cell byte (the replacement shape) is other text.
    const CellRange omega{6, 6, 1, 1};
    SelectCells(0, omega);
    ASSERT_EQ(CurrentSelection(0), omega);
    t_Print(0, std::string("\x19") + std::string(5, '\x0a'));
    printCharacters(U"\u03A8");
    EXPECT_EQ(CurrentSelection(0), std::nullopt);
}

TEST_F(TextSelectionTest, ASelectionGoesWhenItsTextChangesAndOnlyThen) {
    put(3, "fest");
    const CellRange range{3, 3, 1, 4};
    SelectCells(0, range);
    ASSERT_EQ(CurrentSelection(0), range);

    // Output elsewhere, and a colour change of the selected cells, keep it.
    put(10, "anderswo");
    t_PrintSymbol(0, 'f', 0x1F, 1, 3);
    EXPECT_EQ(CurrentSelection(0), range);

    // The same cells with other text: gone for good, even when the text returns.
    put(3, "weg!");
    EXPECT_EQ(CurrentSelection(0), std::nullopt);
    put(3, "fest");
    EXPECT_EQ(CurrentSelection(0), std::nullopt);

    // A scroll moves other text under it.
    SelectCells(0, range);
    ASSERT_EQ(CurrentSelection(0), range);
    t_ScrollUp(0);
    EXPECT_EQ(CurrentSelection(0), std::nullopt);

    // Nothing outside the window's cells can be selected.
    SelectCells(0, CellRange{25, 26, 1, 80});
    EXPECT_EQ(CurrentSelection(0), std::nullopt);
    SelectCells(9, range);
    EXPECT_EQ(CurrentSelection(9), std::nullopt);
}

}  // namespace
