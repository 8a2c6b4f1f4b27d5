// SPDX-License-Identifier: GPL-3.0-or-later
// The screen operations of full-screen programs as native codes: lines and
// cells inserted and deleted, the scroll region, moves that stop at edges,
// wrap modes, tab stops, kept cursor and screen, the cursor report.
#include "TextFixture.h"

#include "render/Graphics.h"
#include "runtime/text/NativeCodes.h"

#include <atomic>
#include <vector>

using zel::text::ColorByte;
using zel::text::SetCursorReportHook;

namespace {

using Bytes = std::vector<uint8_t>;

// Sends escape commands as raw bytes to window 0 and checks which cells, colours, pixels and
// cursor positions they change. A command is the escape code, a command byte and, for many, one
// argument byte. Most tests draw recognisable text, place the cursor, print the codes and read the
// cells back. Region, wrap mode and tab stops stay set until changed, so a table either sets them
// for each row or relies on a setting made before its loop.
class ScreenOperationsTest : public TextFixture {
protected:
    // The span selects the printing of bytes, so an argument such as 200 or 255 arrives as one
    // byte and is not decoded as UTF-8.
    static void print(const Bytes& bytes) { t_Print(0, std::span<const uint8_t>(bytes)); }
    static Bytes command(uint8_t c) { return {kCtrlEscape, c}; }
    static Bytes command(uint8_t c, uint8_t argument) { return {kCtrlEscape, c, argument}; }

    // Lines 1..6 start with "A".."F" (eight letters each); the rest is blank.
    static void letters() {
        t_Print(0, std::string("\x0c"));
        for (int l = 1; l <= 6; ++l) {
            setCursor(1, l);
            t_Print(0, std::string(8, static_cast<char>('A' + l - 1)));
        }
    }
    // The first character of lines 1..6, a blank shown as "_".
    static std::string firstColumn() {
        std::string s;
        for (int l = 1; l <= 6; ++l) s += charAt(1, l) == ' ' ? '_' : static_cast<char>(charAt(1, l));
        return s;
    }
};

struct LineCase {
    const char* name;
    uint8_t top, bottom;  // region, 0 for none
    int64_t line;         // the cursor's line
    Bytes codes;
    const char* expected;
    int64_t lineAfter;
};

TEST_F(ScreenOperationsTest, LineOperationsMoveOnlyTheRegion) {
    const LineCase cases[] = {
        {"insert one", 2, 5, 3, {kCtrlEscape, kEscInsertLines, 1}, "AB_CDF", 3},
        {"delete one", 2, 5, 3, {kCtrlEscape, kEscDeleteLines, 1}, "ABDE_F", 3},
        {"insert more than fit", 2, 5, 3, {kCtrlEscape, kEscInsertLines, 200}, "AB___F", 3},
        {"delete more than fit", 2, 5, 4, {kCtrlEscape, kEscDeleteLines, 9}, "ABC__F", 4},
        {"count 0 counts as 1", 2, 5, 3, {kCtrlEscape, kEscDeleteLines, 0}, "ABDE_F", 3},
        {"insert below the region", 2, 5, 6, {kCtrlEscape, kEscInsertLines, 1}, "ABCDEF", 6},
        {"line feed at the region's bottom", 2, 5, 5, {kCtrlDown}, "ACDE_F", 5},
        {"return at the region's bottom", 2, 5, 5, {kCtrlReturn}, "ACDE_F", 5},
        {"line feed inside the region", 2, 5, 3, {kCtrlDown}, "ABCDEF", 4},
        {"reverse line feed at the region's top", 2, 5, 2, {kCtrlUp}, "A_BCDF", 2},
        {"reverse line feed above the region", 2, 5, 1, {kCtrlUp}, "ABCDEF", 1},
        {"region up by two", 2, 5, 1, {kCtrlEscape, kEscScrollRegionUp, 2}, "ADE__F", 1},
        {"region down by one", 2, 5, 1, {kCtrlEscape, kEscScrollRegionDown, 1}, "A_BCDF", 1},
        {"no region: delete moves the window", 0, 0, 3, {kCtrlEscape, kEscDeleteLines, 1}, "ABDEF_", 3},
        {"no region: reverse line feed at the top", 0, 0, 1, {kCtrlUp}, "_ABCDE", 1},
        {"top not above bottom: no region", 4, 4, 4, {kCtrlEscape, kEscInsertLines, 1}, "ABC_DE", 4},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        letters();
        print({kCtrlEscape, kEscRegionTop, c.top, kCtrlEscape, kEscRegionBottom, c.bottom});
        setCursor(5, c.line);
        print(c.codes);
        EXPECT_EQ(firstColumn(), c.expected);
        EXPECT_EQ(cursor().second, c.lineAfter);
        // The region outlasts the row; 0 for both edges removes it before letters() clears and
        // draws the screen again.
        print({kCtrlEscape, kEscRegionTop, 0, kCtrlEscape, kEscRegionBottom, 0});
    }
}

TEST_F(ScreenOperationsTest, LineFeedBelowTheRegionStopsAtTheLastLine) {
    letters();
    print({kCtrlEscape, kEscRegionTop, 2, kCtrlEscape, kEscRegionBottom, 5});
    setCursor(1, 25);
    print({kCtrlDown});
    EXPECT_EQ(cursor().second, 25);
    EXPECT_EQ(firstColumn(), "ABCDEF");
}

struct CellCase {
    const char* name;
    Bytes codes;
    const char* expected;  // columns 1..8 and then 79, 80
};

TEST_F(ScreenOperationsTest, CellOperationsWorkOnTheCursorsLine) {
    // Inserted cells push the line to the right, and x and y fall off at column 80; deleted cells
    // pull it to the left and blanks come in at the end. Erasing moves nothing, which is why xy is
    // still there. The erase from the line's start includes the cursor's own column, 3.
    const CellCase cases[] = {
        {"insert two", {kCtrlEscape, kEscInsertCells, 2}, "AB  CDEF|  "},
        {"delete two", {kCtrlEscape, kEscDeleteCells, 2}, "ABEFGHIJ|  "},
        {"erase two", {kCtrlEscape, kEscEraseCells, 2}, "AB  EFGH|xy"},
        {"insert past the end", {kCtrlEscape, kEscInsertCells, 255}, "AB      |  "},
        {"delete past the end", {kCtrlEscape, kEscDeleteCells, 255}, "AB      |  "},
        {"erase count 0 counts as 1", {kCtrlEscape, kEscEraseCells, 0}, "AB DEFGH|xy"},
        {"erase from the line's start", {kCtrlEscape, kEscEraseBefore, kEraseLineStart}, "   DEFGH|xy"},
        {"erase: an unknown extent", {kCtrlEscape, kEscEraseBefore, 7}, "ABCDEFGH|xy"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        t_Print(0, std::string("\x0c") + "ABCDEFGHIJ");
        setCursor(79, 1);
        t_Print(0, "xy");
        setCursor(3, 1);
        print(c.codes);
        EXPECT_EQ(lineText(1, 8) + "|" + static_cast<char>(charAt(79, 1)) + static_cast<char>(charAt(80, 1)),
                  c.expected);
        EXPECT_EQ(cursor(), std::make_pair(int64_t{3}, int64_t{1}));
    }
}

TEST_F(ScreenOperationsTest, EraseFromTheWindowsStartLeavesTheRestOfTheCursorsLine) {
    letters();
    setCursor(4, 3);
    print(command(kEscEraseBefore, kEraseWindowStart));
    EXPECT_EQ(firstColumn(), "___DEF");
    EXPECT_EQ(lineText(3, 8), "    CCCC");
    EXPECT_EQ(cursor(), std::make_pair(int64_t{4}, int64_t{3}));
}

TEST_F(ScreenOperationsTest, CellsMovedKeepTheirColoursAndBlanksTakeTheCurrentOnes) {
    t_Color(0, ColorByte{0x4A});
    t_Print(0, "AB");
    t_Color(0, ColorByte{0x21});
    setCursor(1, 1);
    print(command(kEscInsertCells, 1));
    EXPECT_EQ(colourAt(2, 1), 0x4A);
    EXPECT_EQ(charAt(2, 1), 'A');
    EXPECT_EQ(colourAt(1, 1), 0x21);
}

TEST_F(ScreenOperationsTest, WrapModesDecideWhatFollowsTheLastColumn) {
    const std::string line(80, 'w');
    // Deferred: the cursor waits on the last column; the next character starts the next line.
    print(command(kEscWrapMode, kWrapDeferred));
    t_Print(0, line);
    EXPECT_EQ(cursor(), std::make_pair(int64_t{80}, int64_t{1}));
    t_Print(0, "x");
    EXPECT_EQ(charAt(1, 2), 'x');
    // A line end right after the last column moves down once, not twice.
    setCursor(1, 5);
    t_Print(0, line + "\r");
    EXPECT_EQ(cursor(), std::make_pair(int64_t{1}, int64_t{6}));
    // At the bottom right nothing scrolls until another character comes.
    setCursor(1, 25);
    t_Print(0, line);
    EXPECT_EQ(charAt(1, 2), 'x');
    EXPECT_EQ(cursor(), std::make_pair(int64_t{80}, int64_t{25}));
    // Never: later characters overwrite the last column.
    print(command(kEscWrapMode, kWrapNever));
    setCursor(1, 10);
    t_Print(0, line + "yz");
    EXPECT_EQ(charAt(80, 10), 'z');
    EXPECT_EQ(cursor(), std::make_pair(int64_t{80}, int64_t{10}));
    // An unknown mode keeps the current one.
    print(command(kEscWrapMode, 9));
    EXPECT_EQ(w0().TextWrap, kWrapNever);
    print(command(kEscWrapMode, kWrapAtOnce));
    setCursor(80, 12);
    t_Print(0, "ab");
    EXPECT_EQ(charAt(1, 13), 'b');
}

TEST_F(ScreenOperationsTest, MovesStopAtTheEdgesOfRegionAndWindow) {
    print({kCtrlEscape, kEscRegionTop, 5, kCtrlEscape, kEscRegionBottom, 10});
    struct Move {
        int64_t column, line;
        Bytes codes;
        int64_t columnAfter, lineAfter;
    };
    const Move moves[] = {
        {1, 1, command(kEscGotoLine, 0), 1, 1},      {1, 1, command(kEscGotoLine, 200), 1, 25},
        {1, 1, command(kEscGotoColumn, 255), 80, 1}, {9, 7, command(kEscUpBy, 9), 9, 5},  // inside the region: its top
        {9, 3, command(kEscUpBy, 9), 9, 1},                                               // above it: the window's
        {9, 7, command(kEscDownBy, 99), 9, 10},                                           // its bottom
        {9, 12, command(kEscDownBy, 99), 9, 25},     {9, 7, command(kEscRightBy, 200), 80, 7},
        {9, 7, command(kEscLeftBy, 0), 8, 7},        {9, 7, command(kEscLeftBy, 99), 1, 7},
    };
    for (const Move& m : moves) {
        setCursor(m.column, m.line);
        print(m.codes);
        EXPECT_EQ(cursor(), std::make_pair(m.columnAfter, m.lineAfter)) << int(m.codes[1]) << " from " << m.line;
    }
}

TEST_F(ScreenOperationsTest, TabStopsEveryEightColumnsUntilChanged) {
    setCursor(1, 1);
    print(command(kEscTabForward, 1));
    EXPECT_EQ(cursor().first, 9);
    print(command(kEscTabForward, 2));
    EXPECT_EQ(cursor().first, 25);
    print(command(kEscTabBackward, 1));
    EXPECT_EQ(cursor().first, 17);
    // Stops are at 9, 17, 25 and so on; when twenty steps run out of stops the cursor rests on the
    // last column.
    print(command(kEscTabForward, 20));
    EXPECT_EQ(cursor().first, 80);
    // Stops cleared, one set at column 5.
    print(command(kEscTabClear, 3));
    setCursor(5, 1);
    // Argument 3 has removed every stop, so the one set here at the cursor's column is the only
    // one left, and the step after it goes to column 80.
    print(command(kEscTabSet));
    setCursor(1, 1);
    print(command(kEscTabForward, 1));
    EXPECT_EQ(cursor().first, 5);
    print(command(kEscTabForward, 1));
    EXPECT_EQ(cursor().first, 80);
    print(command(kEscTabClear, 0));  // at 80: no stop there, nothing changes
    setCursor(5, 1);
    print(command(kEscTabClear, 0));
    setCursor(1, 1);
    print(command(kEscTabForward, 1));
    EXPECT_EQ(cursor().first, 80);
}

TEST_F(ScreenOperationsTest, KeptCursorAndScreenComeBack) {
    print(command(kEscRestoreCursor));  // nothing kept: home
    EXPECT_EQ(cursor(), std::make_pair(int64_t{1}, int64_t{1}));
    t_Print(0, "before");
    g_Plot(0, 5, 700);  // the picture is kept as it is, not drawn again from the cells
    t_Color(0, ColorByte{0x3C});
    t_Inverse(0);
    setCursor(7, 4);
    // Colour 0x3C and inverse are set before this and changed afterwards, so the checks below show
    // whether they come back along with position (7, 4).
    print(command(kEscSaveCursor));
    print(command(kEscSaveScreen));
    // The pixels can lag behind the cells, so look() comes before each copy of the picture that is
    // compared.
    look();
    const std::vector<uint8_t> picture(Memory + w0().MemoryStart, Memory + w0().MemoryEnd + 1);
    t_Normal(0);
    t_Color(0, ColorByte{0xC0});
    t_Print(0, std::string("\x0c") + "other text");
    setCursor(2, 2);
    print(command(kEscRestoreScreen));
    print(command(kEscRestoreCursor));
    EXPECT_EQ(lineText(1, 6), "before");
    EXPECT_EQ(cursor(), std::make_pair(int64_t{7}, int64_t{4}));
    EXPECT_EQ(w0().TextColor, 0x3C);
    EXPECT_TRUE(w0().TextInverse);
    look();
    EXPECT_TRUE(std::vector<uint8_t>(Memory + w0().MemoryStart, Memory + w0().MemoryEnd + 1) == picture);
    // Kept once: a second restore changes nothing.
    t_Print(0, std::string("\x0c"));
    // The screen was cleared just before, so a copy still kept would bring back the b in column 1;
    // a blank shows the first restore used it up.
    print(command(kEscRestoreScreen));
    EXPECT_EQ(charAt(1, 1), ' ');
}

// Every cell of the text window takes the character, coloured as a blank
// would be; cells outside it and the cursor stay.
TEST_F(ScreenOperationsTest, FillWindowCoversTheTextWindowOnly) {
    letters();
    t_Color(0, ColorByte{0x2B});
    t_Inverse(0);
    setCursor(5, 4);
    // Inverse changes the displayed colour, so the expected value is taken from a real blank. The
    // assertion below makes sure it differs from 0x2B; otherwise a fill that ignored inverse would
    // pass.
    print(command(kEscEraseCells, 1));  // a blank, for its colour
    const uint8_t blank = colourAt(5, 4);
    ASSERT_NE(blank, 0x2B);
    w0().TextFirstColumn = 3;
    w0().TextLastColumn = 70;
    w0().TextFirstLine = 2;
    w0().TextLastLine = 24;
    setCursor(5, 4);
    // Set by hand so that the check after the fill can show it is cleared, though the cursor
    // itself does not move.
    w0().TextWrapPending = true;
    print(command(kEscFillWindow, 'E'));
    EXPECT_EQ(lineText(1, 8), "AAAAAAAA");
    EXPECT_EQ(lineText(2, 8), "BBEEEEEE");
    EXPECT_EQ(charAt(70, 24), 'E');
    EXPECT_EQ(colourAt(70, 24), blank);
    EXPECT_EQ(charAt(71, 24), ' ');
    EXPECT_EQ(charAt(3, 25), ' ');
    EXPECT_EQ(cursor(), std::make_pair(int64_t{5}, int64_t{4}));
    EXPECT_FALSE(w0().TextWrapPending);
    look();
    const std::vector<uint8_t> filled(Memory + w0().MemoryStart, Memory + w0().MemoryEnd + 1);
    t_Normal(0);  // the colours given are the displayed ones
    // Draws the same cells one at a time and expects identical pixels, so the fill must have
    // painted the glyphs as well as stored them.
    for (int64_t l = 2; l <= 24; ++l)
        for (int64_t c = 3; c <= 70; ++c) t_PrintSymbol(0, 'E', blank, c, l);
    look();
    EXPECT_TRUE(std::vector<uint8_t>(Memory + w0().MemoryStart, Memory + w0().MemoryEnd + 1) == filled);
}

// A scroll or line operation by n lines leaves exactly what n of one line
// drawn at once leave: cells and picture, whole-width or narrow, lagging or not.
TEST_F(ScreenOperationsTest, ManyLinesAtOnceAsOneByOne) {
    struct Shape {
        const char* name;
        int depth;
        int width, height;  // of the picture
        int64_t firstColumn, lastColumn;
    };
    // 80 by 25 cells fill 1280 by 800 pixels, so a cell is 16 by 32; 1288 by 810 leaves 8 pixels
    // on the right and 10 below that no glyph covers. In the narrow text window whole rows of
    // pixels cannot be moved.
    const Shape shapes[] = {
        {"24 bits", 24, 1280, 800, 1, 80},
        {"32 bits", 32, 1280, 800, 1, 80},
        {"16 bits", 16, 1280, 800, 1, 80},
        {"4 bits", 4, 1280, 800, 1, 80},
        {"1 bit", 1, 1280, 800, 1, 80},
        {"a margin right and below", 24, 1288, 810, 1, 80},
        {"narrow text window", 24, 1280, 800, 3, 60},
    };
    const uint8_t commands[] = {kEscScrollRegionDown, kEscScrollRegionUp, kEscInsertLines, kEscDeleteLines};
    const auto picture = [this](const Shape& shape, bool lag, uint8_t which, uint8_t lines, bool oneByOne) {
        openWindow(shape.depth, shape.width, shape.height);
        w0().LazyPixels = lag;
        // A picture unlike its cells where no glyph reaches: margins, alpha bytes.
        for (int64_t i = w0().MemoryStart; i <= w0().MemoryEnd; ++i) Memory[i] = static_cast<uint8_t>(i * 7 + i / 4099);
        for (int l = 1; l <= 25; ++l) {
            t_Color(0, ColorByte{static_cast<uint8_t>(l * 0x17)});
            setCursor(1, l);
            t_Print(0, std::string(static_cast<size_t>(l * 3), static_cast<char>('A' + l)));
        }
        t_Color(0, ColorByte{0x5E});
        w0().TextFirstColumn = shape.firstColumn;
        w0().TextLastColumn = shape.lastColumn;
        print({kCtrlEscape, kEscRegionTop, 4, kCtrlEscape, kEscRegionBottom, 20});
        setCursor(shape.firstColumn, 7);
        for (int k = oneByOne ? lines : 1; k > 0; --k) print(command(which, oneByOne ? 1 : lines));
        look();
        return std::vector<uint8_t>(Memory + HighMemory + 1, Memory + kTopOfMemory + 1);
    };
    for (const Shape& shape : shapes)
        for (bool lag : {true, false})
            for (uint8_t which : commands)
                for (uint8_t lines : {3, 40}) {  // 40: more than the region holds
                    SCOPED_TRACE(std::string(shape.name) + (lag ? ", lagging, " : ", at once, ") +
                                 std::to_string(which) + " by " + std::to_string(lines));
                    // The reference is always drawn line by line without lag, so a lagging run is
                    // held to the same pixels as an immediate one.
                    EXPECT_TRUE(picture(shape, lag, which, lines, false) == picture(shape, false, which, lines, true));
                }
}

// The hook captures nothing, so its results go into variables of namespace scope.
std::atomic<int64_t> reportedLine{0}, reportedColumn{0};

// Counted from the text window, or in origin mode from the region's top.
TEST_F(ScreenOperationsTest, CursorReportGoesToTheHookCountedAsAsked) {
    SetCursorReportHook([](uint8_t, int64_t line, int64_t column) {
        reportedLine = line;
        reportedColumn = column;
    });
    const struct {
        const char* name;
        uint8_t top, bottom;  // region, 0 for none
        int64_t line;
        uint8_t from;
        int64_t reported;
    } cases[] = {
        {"from the window", 0, 0, 7, kReportFromWindow, 7},
        {"from the window, a region set", 5, 10, 7, kReportFromWindow, 7},
        {"from the region", 5, 10, 7, kReportFromRegion, 3},
        {"from the region's top line", 5, 10, 5, kReportFromRegion, 1},
        {"from the region, none set", 0, 0, 7, kReportFromRegion, 7},
        {"from the region, the cursor above it", 5, 10, 2, kReportFromRegion, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        print(command(kEscRegionTop, c.top));
        print(command(kEscRegionBottom, c.bottom));
        setCursor(12, c.line);
        // Cleared so that a row whose report never came fails instead of passing on the numbers of
        // the row before. The values are read straight after printing, so the hook has to run
        // before t_Print returns.
        reportedLine = reportedColumn = 0;
        print(command(kEscReportCursor, c.from));
        EXPECT_EQ(reportedLine.load(), c.reported);
        EXPECT_EQ(reportedColumn.load(), 12);
    }
    SetCursorReportHook(nullptr);
}

// The argument may come in a later print than its command, and control codes
// are arguments too.
TEST_F(ScreenOperationsTest, AnArgumentSplitFromItsCommandStillCounts) {
    letters();
    setCursor(1, 2);
    print({kCtrlEscape});
    print({kEscDeleteLines});
    print({kCtrlReturn});  // 13 lines
    EXPECT_EQ(firstColumn(), "A_____");
    EXPECT_EQ(w0().TextDisplayMode, kModePlain);
}

}  // namespace
