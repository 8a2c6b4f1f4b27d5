// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFixture.h"

#include "runtime/windows/Color.h"

#include <vector>

namespace {

// Checks what the printing calls leave behind in window 0, a screen of 80 columns by 25 lines:
// stored characters, colour bytes, the cursor and the window's attributes. A test places the
// cursor, prints a string, bytes or a single control code, and reads the cells back; positions are
// pairs of column and line, both counted from 1. The table tests run their rows on the same
// window, so they put back what an earlier row may have changed.
class PrintTest : public TextFixture {
protected:
    // MemoryEnd is inclusive, hence the + 1. Comparing two copies shows whether anything was
    // written to cells or picture in between.
    static std::vector<uint8_t> allMemory() { return {Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1}; }
};

using Pos = std::pair<int64_t, int64_t>;

TEST_F(PrintTest, PrintingInTheLastCellScrolls) {
    setCursor(80, 25);
    t_Print(0, "A");
    EXPECT_EQ(charAt(80, 24), 'A');
    EXPECT_EQ(charAt(80, 25), ' ');
    EXPECT_EQ(cursor(), Pos(1, 25));
}

TEST_F(PrintTest, ReturnIsANewLineAndLineFeedGoesDown) {
    t_Print(0, "AB\r");
    EXPECT_EQ(cursor(), Pos(1, 2));
    t_Print(0, "\n");
    EXPECT_EQ(cursor(), Pos(1, 3));
    EXPECT_EQ(lineText(1, 3), "AB ");
}

TEST_F(PrintTest, TabIsNoControlButHasAGlyph) {
    setCursor(5, 2);
    t_Print(0, "\t");
    EXPECT_EQ(cursor(), Pos(5, 2));
    EXPECT_EQ(charAt(5, 2), ' ');
    t_PrintChar(0, 9);
    EXPECT_EQ(charAt(5, 2), 9);
    EXPECT_EQ(cursor(), Pos(6, 2));
    t_PrintTab(0, 10, '-');
    EXPECT_EQ(lineText(2, 9), "    \t----");
    t_PrintTab(0, 3, '-');  // behind the cursor: nothing
    EXPECT_EQ(cursor(), Pos(10, 2));
}

// The control codes one by one, from the cursor at (5, 3).
TEST_F(PrintTest, ControlCodes) {
    struct Case {
        uint8_t code;
        Pos cursor;
        bool inverse;
        int64_t mode;
    };
    const Case cases[] = {
        {8, {4, 3}, false, 0},  {10, {5, 4}, false, 0}, {13, {1, 4}, false, 0},  {14, {5, 3}, false, 0},
        {15, {5, 3}, true, 0},  {17, {5, 3}, true, 0},  {18, {1, 3}, false, 0},  {19, {5, 3}, false, 0},
        {20, {5, 3}, false, 1}, {25, {1, 1}, false, 0}, {27, {5, 3}, false, 99}, {28, {6, 3}, false, 0},
        {30, {5, 2}, false, 0}, {31, {5, 3}, false, 2}, {0, {5, 3}, false, 0},   {9, {5, 3}, false, 0},
        {21, {5, 3}, false, 0}, {32, {5, 3}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        // Codes 15 and 17 leave inverse on, and 20, 27 and 31 leave another display mode, so each
        // row starts from a fixed state.
        setCursor(5, 3);
        w0().TextInverse = false;
        w0().TextDisplayMode = 0;
        t_PrintControl(0, c.code);
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(w0().TextInverse, c.inverse);
        EXPECT_EQ(w0().TextDisplayMode, c.mode);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrintTest, ControlCodesThatClearOrScroll) {
    const auto fill = [] {  // line l holds 'A' + l
        for (int l = 1; l <= 25; ++l)
            for (int c = 1; c <= 80; ++c) t_PrintSymbol(0, static_cast<uint8_t>('A' + l), 0xC0, c, l);
        setCursor(5, 3);
    };
    fill();
    t_PrintControl(0, 29);  // clear to the end of the line
    EXPECT_EQ(lineText(3, 6), "DDDD  ");
    EXPECT_EQ(charAt(80, 3), ' ');
    EXPECT_EQ(charAt(1, 4), 'E');
    fill();
    t_PrintControl(0, 26);  // column 1, clear the line
    EXPECT_EQ(lineText(3, 80), std::string(80, ' '));
    EXPECT_EQ(cursor(), Pos(1, 3));
    fill();
    t_PrintControl(0, 11);  // clear to the end of the window
    EXPECT_EQ(lineText(3, 6), "DDDD  ");
    EXPECT_EQ(lineText(25, 80), std::string(80, ' '));
    EXPECT_EQ(charAt(80, 2), 'C');
    EXPECT_EQ(cursor(), Pos(5, 3));
    fill();
    t_PrintControl(0, 12);  // home and clear
    EXPECT_EQ(lineText(1, 80), std::string(80, ' '));
    EXPECT_EQ(cursor(), Pos(1, 1));
    fill();
    t_PrintControl(0, 23);
    EXPECT_EQ(charAt(1, 1), 'C');
    t_PrintControl(0, 22);
    EXPECT_EQ(charAt(1, 2), 'C');
    EXPECT_EQ(charAt(1, 1), ' ');
    // Left of the first column wraps to the end of the line above; at the top
    // that scrolls down.
    setCursor(1, 1);
    t_PrintControl(0, 8);
    EXPECT_EQ(cursor(), Pos(80, 1));
    EXPECT_EQ(charAt(1, 3), 'C');
    t_PrintControl(0, 7);
    desktop->processEvents();
    EXPECT_EQ(desktop->beepCount(), 1);
}

TEST_F(PrintTest, ClearingUsesTheCurrentInverse) {
    // Inverse swaps the two halves of the colour byte, so blanks cleared under 0xC0 get 0x0C.
    // Column 78, left of the cursor, keeps 0xC0.
    t_Inverse(0);
    setCursor(79, 25);
    t_ClearEndOfWindow(0);
    EXPECT_EQ(colourAt(79, 25), 0x0C);
    EXPECT_EQ(colourAt(80, 25), 0x0C);
    EXPECT_EQ(colourAt(78, 25), 0xC0);
}

// Escape followed by one character, from the cursor at (15, 3) in colour 0xC0.
TEST_F(PrintTest, EscapeCommands) {
    struct Case {
        const char* what;
        char c;
        Pos cursor;
        uint8_t colour;
        int64_t modeAfter;
        const char* line3;  // columns 14..22 afterwards
    };
    // The colour byte holds the foreground in its upper four bits and the background in the lower
    // four, so A turns 0xC0 into 0x10 and Q into 0xC1. Tab stops lie one past the multiples of
    // their width: from column 15 a width of 10 leads to 21 and blanks 15 to 20, a width of 40
    // leads to 41. A letter that is no command is printed and mode 99 stays on.
    const Case cases[] = {
        {"A: foreground 1", 'A', {15, 3}, 0x10, 0, "xxxxxxxxx"},
        {"O: foreground 15", 'O', {15, 3}, 0xF0, 0, "xxxxxxxxx"},
        {"Q: background 1", 'Q', {15, 3}, 0xC1, 0, "xxxxxxxxx"},
        {"_: background 15", '_', {15, 3}, 0xCF, 0, "xxxxxxxxx"},
        {"e: cursor to the end", 'e', {80, 25}, 0xC0, 0, "xxxxxxxxx"},
        {"f: last column", 'f', {80, 3}, 0xC0, 0, "xxxxxxxxx"},
        {"i: stop every 10", 'i', {21, 3}, 0xC0, 0, "x      xx"},
        {"j: stop every 20", 'j', {21, 3}, 0xC0, 0, "x      xx"},
        {"k: stop every 40", 'k', {41, 3}, 0xC0, 0, "x        "},
        {"c: no command, printed", 'c', {16, 3}, 0xC0, 99, "xcxxxxxxx"},
        {"g: no command, printed", 'g', {16, 3}, 0xC0, 99, "xgxxxxxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCursor(1, 3);
        t_Print(0, std::string(80, 'x'));
        setCursor(15, 3);
        w0().TextColor = 0xC0;
        // The letter is appended at run time because a hexadecimal escape in a literal takes in
        // every hex digit after it; \x1b written directly before A, c, e or f would become another
        // number.
        t_Print(0, std::string("\x1b") + c.c);
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(w0().TextColor, c.colour);
        EXPECT_EQ(w0().TextDisplayMode, c.modeAfter);
        std::string line;
        for (int col = 14; col <= 22; ++col) line += static_cast<char>(charAt(col, 3));
        EXPECT_EQ(line, c.line3);
        // The last two rows leave mode 99 on, in which the filling of a following row would start
        // as an escape command.
        w0().TextDisplayMode = 0;
    }
}

TEST_F(PrintTest, TabStopPastTheScreenClearsAndStartsANewLine) {
    setCursor(1, 3);
    t_Print(0, std::string(80, 'x'));
    setCursor(75, 3);
    t_Print(0, "\x1bi");
    EXPECT_EQ(lineText(3, 76).substr(73), "x  ");
    EXPECT_EQ(charAt(80, 3), ' ');
    EXPECT_EQ(cursor(), Pos(1, 4));
}

TEST_F(PrintTest, EscapeSetsTheBorderColour) {
    t_Print(0, "\x1bq");  // 113 - 110 = palette colour 3
    EXPECT_EQ(w0().RGBColorBorder, t_PaletteColor(3));
    EXPECT_EQ(desktop->programWindow(0).background, (zel::RGBA{255, 0xFF, 0x00, 0xFF}));
    t_ColorBorder(0, 17);
    EXPECT_EQ(w0().RGBColorBorder, t_PaletteColor(1));
    EXPECT_EQ(desktop->programWindow(0).background, (zel::RGBA{255, 0xFF, 0, 0}));
}

struct ModeCase {
    const char* what;
    int64_t mode;
    std::string text;
    uint8_t stored, storedColour;
};

// What one character of a string becomes in each display mode; attributes
// that modes 3 and 4 give to a control character last for that character.
TEST_F(PrintTest, DisplayModes) {
    // In mode 2 A goes from 65 to 1 and a from 97 to 129; in mode 3 code 1 goes back to 65. The
    // bytes C3 A4 decode to 0xE4, which mode 1 leaves alone, while a code point above 255 does not
    // fit a cell and is stored as a question mark.
    const ModeCase cases[] = {
        {"mode 1 lifts letters", 1, "A", 'A' + 128, 0xC0},
        {"mode 1 keeps 128 and up", 1, "\xC3\xA4", 0xE4, 0xC0},
        {"mode 2 upper case to control", 2, "A", 1, 0xC0},
        {"mode 2 lower case up", 2, "a", 'a' + 32, 0xC0},
        {"mode 2 digits unchanged", 2, "5", '5', 0xC0},
        {"mode 3 control as inverse letter", 3, "\x01", 'A', 0x0C},
        {"mode 3 letters plain", 3, "A", 'A', 0xC0},
        {"mode 4 control as red letter", 4, "\x01", 'A', 0x10},
        {"mode 4 beyond 255 as red ?", 4, "\xE2\x82\xAC", '?', 0x10},
        {"mode 0 beyond 255 as ?", 0, "\xE2\x82\xAC", '?', 0xC0},
        {"malformed UTF-8 as ?", 0, "\xFF", '?', 0xC0},
        {"mode 5 unchanged", 5, "\x01", 1, 0xC0},
        {"escape mode prints control codes", 99, "\x0d", 13, 0xC0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        setCursor(1, 1);
        t_DisplayMode(0, c.mode);
        t_Print(0, c.text);
        EXPECT_EQ(charAt(1, 1), c.stored);
        EXPECT_EQ(colourAt(1, 1), c.storedColour);
        EXPECT_EQ(cursor(), Pos(2, 1));
        EXPECT_FALSE(w0().TextInverse);
        EXPECT_EQ(w0().TextColor, 0xC0);
    }
}

TEST_F(PrintTest, ByteTextPrintsEveryByte) {
    const std::vector<uint8_t> bytes = {'A', 0xE4, 13, 'B'};
    t_Print(0, bytes);
    EXPECT_EQ(charAt(1, 1), 'A');
    EXPECT_EQ(charAt(2, 1), 0xE4);
    EXPECT_EQ(charAt(1, 2), 'B');
}

TEST_F(PrintTest, HtabAndVtabIgnoreOutOfRange) {
    struct Case {
        bool horizontal;
        int64_t value;
        Pos cursor;
    };
    const Case cases[] = {
        {true, 0, {5, 3}},         {true, 81, {5, 3}},        {true, 1, {1, 3}},          {true, 80, {80, 3}},
        {false, 0, {5, 3}},        {false, 26, {5, 3}},       {false, 1, {5, 1}},         {false, 25, {5, 25}},
        {true, INT64_MAX, {5, 3}}, {true, INT64_MIN, {5, 3}}, {false, INT64_MAX, {5, 3}}, {false, INT64_MIN, {5, 3}},
    };
    for (const Case& c : cases) {
        setCursor(5, 3);
        c.horizontal ? t_Htab(0, c.value) : t_Vtab(0, c.value);
        EXPECT_EQ(cursor(), c.cursor) << (c.horizontal ? "htab " : "vtab ") << c.value;
    }
    // Htab counts from the text window's first column, Vtab does not.
    w0().TextFirstColumn = 11;
    w0().TextFirstLine = 5;
    t_Htab(0, 70);
    t_Vtab(0, 2);
    EXPECT_EQ(cursor(), Pos(80, 2));
    t_Htab(0, 71);
    EXPECT_EQ(cursor(), Pos(80, 2));
}

TEST_F(PrintTest, CursorLevel) {
    setCursor(3, 2);
    // t_CursorOn raises a level and t_CursorOff lowers it. The shown cursor is the cell with its
    // colour byte swapped, and a second t_CursorOn must not swap it back.
    t_CursorOn(0);
    EXPECT_EQ(colourAt(3, 2), 0x0C);
    t_CursorOn(0);  // already shown
    EXPECT_EQ(colourAt(3, 2), 0x0C);
    t_CursorOff(0);
    t_CursorOff(0);
    EXPECT_EQ(colourAt(3, 2), 0xC0);
    // Below zero nothing is drawn.
    const auto before = allMemory();
    t_CursorOff(0);
    t_CursorOff(0);
    t_CursorOn(0);
    // The level went from 0 to -1, -2 and back to -1, so one t_CursorOn is not enough to show the
    // cursor again.
    EXPECT_EQ(w0().TextCursorLevel, -1);
    EXPECT_EQ(allMemory(), before);
}

TEST_F(PrintTest, Colours) {
    t_Color(0, 17);
    EXPECT_EQ(t_GetColor(0), 0x10);
    EXPECT_EQ(w0().RGBColor, t_PaletteColor(1));
    // With two numbers the first is the foreground and the second the background, each cut to four
    // bits: 0x2E and 0x13 give 0xE3. A ColorByte is taken whole. RGBColor follows the foreground.
    t_Color(0, 0x2E, 0x13);
    EXPECT_EQ(t_GetColor(0), 0xE3);
    EXPECT_EQ(w0().RGBColor, t_PaletteColor(14));
    t_Color(0, zel::text::ColorByte{0x9A});
    EXPECT_EQ(t_GetColor(0), 0x9A);
    EXPECT_EQ(w0().RGBColor, t_PaletteColor(9));
    t_Inverse(0);
    EXPECT_TRUE(w0().TextInverse);
    t_Reverse(0);
    EXPECT_FALSE(w0().TextInverse);
    t_Reverse(0);
    t_Normal(0);
    EXPECT_FALSE(w0().TextInverse);
}

TEST_F(PrintTest, RedirectionToStandardOutput) {
    const auto before = allMemory();
    t_RedirectOutput(0, 2);
    testing::internal::CaptureStdout();
    // The bell code goes out as a byte instead of beeping and does not move the cursor; H, i and
    // the two-byte character take one column each, so it ends in column 4.
    t_Print(0, "Hi\x07\xC3\xA4");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Hi\x07\xC3\xA4");
    EXPECT_EQ(allMemory(), before);
    EXPECT_EQ(cursor(), Pos(4, 1));
    desktop->processEvents();
    EXPECT_EQ(desktop->beepCount(), 0);
    // Other values drop the output; the cursor still moves.
    t_RedirectOutput(0, 0);
    testing::internal::CaptureStdout();
    t_Print(0, "Hi\r");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(allMemory(), before);
    EXPECT_EQ(cursor(), Pos(6, 1));
}

TEST_F(PrintTest, Refusals) {
    // Without font data window 0 refuses to print; window 3 has not been set up, and 8 and 9 are
    // not graphic windows. Each refused call logs one message under its own name.
    w0().Font.Data.clear();
    t_Print(0, "A");
    t_Print(3, "A");
    t_Print(9, "A");
    t_Cr(3);
    t_Cr(8);
    t_Color(3, 1);
    t_PrintControl(3, 13);
    EXPECT_EQ(t_GetColor(3), 0);
    const zel::text::DisplayResult r = t_ApplyDisplayMode(3, 'A');
    EXPECT_EQ(r.Code, -2);
    EXPECT_FALSE(r.Inverse);
    EXPECT_EQ(r.Color, 0xF0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "t_Print: Window #0 has no text font.",
                               "t_Print: Window #3 not initialized.",
                               "t_Print: Window is not a graphic window.",
                               "t_Cr: Window #3 not initialized.",
                               "t_Cr: Window is not a graphic window.",
                               "t_Color: Window #3 not initialized.",
                               "t_PrintControl: Window #3 not initialized.",
                               "t_GetColor: Window #3 not initialized.",
                               "t_ApplyDisplayMode: Window #3 not initialized.",
                           }));
    // A window without text memory takes record operations but not text ones.
    t_InitWindow(2, 24, true, 640, 400, 0, 0, EmptyFont, true);
    log.clear();
    // Setting a colour touches the window record and succeeds, while t_CursorHome needs text
    // memory and reports the window as not initialized.
    t_Color(2, 5);
    t_CursorHome(2);
    EXPECT_EQ(WindowTable[2].TextColor, 0x50);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"t_CursorHome: Window #2 not initialized."}));
}

}  // namespace
