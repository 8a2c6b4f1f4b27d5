// SPDX-License-Identifier: GPL-3.0-or-later
// What a cell with a plane word looks like, drawn with the faces and glyph
// pages made at build time: its lines, faces, width, mark, dimming and hiding,
// counted as ink (how far each pixel is from the background) in its cells.
#include "render/FontLoader.h"
#include "render/GlyphPageLoader.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Blink.h"
#include "runtime/windows/InitWindow.h"
#include "support/NativeBytes.h"
#include "support/RuntimeFixture.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace zel::nativebytes;

constexpr int kW = 16, kH = 32;
constexpr uint8_t kColour = 0xF0;  // white on black: ink is the red channel

class CellDrawingTest : public RuntimeFixture {
protected:
    void SetUp() override {
        zel::HeadlessOptions options;
        options.resourceFolder = ZEL_TEST_RESOURCE_DIR;
        start(options);
        font = t_LoadFontResource("MenloRegular 16x32.font");
        ASSERT_TRUE(font.present()) << "build the default_font target first";
        zel::windows::InstallGlyphPageLoader(zel::render::LoadGlyphPage);
        t_InitWindow(0, 24, true, 1280, 800, 16, 16, font, true);
        t_Color(0, zel::text::ColorByte{kColour});
        t_Print(0, std::string("\x0c"));
    }

    static void print(const Bytes& b) { t_Print(0, std::span<const uint8_t>(b)); }
    // Line 1 from column 1 afresh, then b.
    static void printAtHome(const Bytes& b) { print(bytes("\x0c") + b); }
    static int red(int64_t x, int64_t y) {
        const t_Window& w = WindowTable[0];
        return Memory[w.MemoryStart + (y * w.Width + x) * 3];
    }
    // The ink of rows first..last (0-based within the cell) of cells c1..c2 of line 1.
    static long ink(int64_t c1, int64_t c2 = 0, int64_t first = 0, int64_t last = kH - 1) {
        look();
        if (c2 == 0) c2 = c1;
        long sum = 0;
        for (int64_t y = first; y <= last; ++y)
            for (int64_t x = (c1 - 1) * kW; x < c2 * kW; ++x) sum += red(x, y);
        return sum;
    }
    // Rows of a cell that hold ink across its whole width.
    static std::vector<int> fullRows(int64_t column) {
        look();
        std::vector<int> rows;
        for (int y = 0; y < kH; ++y) {
            bool full = true;
            for (int64_t x = (column - 1) * kW; x < column * kW; ++x) full = full && red(x, y) >= 128;
            if (full) rows.push_back(y);
        }
        return rows;
    }

    t_Font font;
};

TEST_F(CellDrawingTest, LinesGoAcrossTheCellWhereTheyBelong) {
    struct Case {
        const char* name;
        uint8_t rendition;
        std::vector<int> rows;  // full rows of a blank cell
    } cases[] = {
        {"plain", 0, {}},
        {"underline", kRenditionUnderline, {28, 29}},
        {"double underline", kRenditionDoubleUnderline, {26, 27, 30, 31}},
        {"strike-through", kRenditionStrikeThrough, {15, 16}},
        {"underline hidden", kRenditionUnderline | kRenditionInvisible, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printAtHome(rendition(c.rendition) + bytes(" x") + rendition(0));
        EXPECT_EQ(fullRows(1), c.rows);
        // The letter keeps its own ink above the line.
        if (c.rendition == kRenditionUnderline) {
            printAtHome(bytes("x"));
            const long plain = ink(1, 1, 0, 25);
            printAtHome(rendition(c.rendition) + bytes("x") + rendition(0));
            EXPECT_EQ(ink(1, 1, 0, 25), plain);
        }
    }
}

TEST_F(CellDrawingTest, FacesDimmingAndHidingChangeTheInk) {
    printAtHome(bytes("H"));
    const long regular = ink(1);
    ASSERT_GT(regular, 0);
    printAtHome(rendition(kRenditionBold) + bytes("H"));
    const long bold = ink(1);
    EXPECT_GT(bold, regular * 11 / 10) << "the bold face has thicker strokes";
    printAtHome(rendition(kRenditionDim) + bytes("H"));
    const long dim = ink(1);
    EXPECT_GT(dim, regular * 4 / 10);
    EXPECT_LT(dim, regular * 6 / 10);
    printAtHome(rendition(kRenditionInvisible) + bytes("H"));
    EXPECT_EQ(ink(1), 0);
    // Italic leans: the same ink elsewhere.
    printAtHome(bytes("l"));
    const long uprightTop = ink(1, 1, 0, 12);
    printAtHome(rendition(kRenditionItalic) + bytes("l"));
    EXPECT_NE(ink(1, 1, 0, 12), uprightTop);
    EXPECT_GT(ink(1), 0);
}

TEST_F(CellDrawingTest, AWideCharacterCoversBothCellsAndRedrawsAsAPair) {
    // Drawn at once as the lagging picture draws it.
    {
        RuntimeGuard guard;
        WindowTable[0].LazyPixels = false;
    }
    printAtHome(character(0x4E2D, kCharHighWide) + bytes("x"));
    const long atOnceLeft = ink(1), atOnceRight = ink(2);
    {
        RuntimeGuard guard;
        WindowTable[0].LazyPixels = true;
    }
    printAtHome(character(0x4E2D, kCharHighWide) + bytes("x"));
    const long left = ink(1), right = ink(2), after = ink(3);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0) << "the second cell shows the glyph's right half";
    EXPECT_EQ(atOnceLeft, left);
    EXPECT_EQ(atOnceRight, right);
    // The cursor on either half inverts the whole pair and nothing beside
    // it; taken away, it leaves the pair as it was.
    for (const int64_t column : {1, 2}) {
        SCOPED_TRACE(column);
        {
            RuntimeGuard guard;
            WindowTable[0].TextHpos = column;
        }
        t_CursorOn(0);
        EXPECT_GT(ink(1), left);
        EXPECT_GT(ink(2), right);
        EXPECT_EQ(ink(3), after);
        t_CursorOff(0);
        EXPECT_EQ(ink(1), left);
        EXPECT_EQ(ink(2), right);
    }
}

TEST_F(CellDrawingTest, AMarkAddsInkOverItsBase) {
    printAtHome(bytes("a"));
    const long base = ink(1), baseTop = ink(1, 1, 0, 10);
    printAtHome(bytes("a") + character(0x0301, kCharHighCombining));
    const long acute = ink(1), acuteTop = ink(1, 1, 0, 10), acuteBottom = ink(1, 1, 24, kH - 1);
    EXPECT_GT(acute, base);
    EXPECT_GT(acuteTop, baseTop) << "the acute sits above the letter";
    EXPECT_EQ(ink(2), 0);
    // A second mark is drawn too: the dot below the letter, the acute kept.
    printAtHome(bytes("a") + character(0x0301, kCharHighCombining) + character(0x0323, kCharHighCombining));
    EXPECT_EQ(ink(1, 1, 0, 10), acuteTop);
    EXPECT_GT(ink(1, 1, 24, kH - 1), acuteBottom) << "the dot sits below the letter";
    EXPECT_EQ(ink(2), 0);
}

// A cell moved along its line (characters inserted before it) takes its
// marks into the picture too, whether the picture lags or is drawn at once.
TEST_F(CellDrawingTest, AMarkMovesWithItsCell) {
    for (const bool lag : {true, false}) {
        SCOPED_TRACE(lag ? "lagging" : "at once");
        {
            RuntimeGuard guard;
            WindowTable[0].LazyPixels = lag;
        }
        printAtHome(bytes("a") + character(0x0301, kCharHighCombining) + bytes("a") +
                    character(0x0323, kCharHighCombining));
        const long first = ink(1), second = ink(2);
        print(Bytes{kCtrlHome} + command(kEscInsertCells, 1));
        EXPECT_EQ(ink(1), 0);
        EXPECT_EQ(ink(2), first);
        EXPECT_EQ(ink(3), second);
    }
}

// A narrow text window whose edge cuts a two-cell character: its first half
// scrolled up alone draws nothing into the cell beyond the edge, whether the
// picture lags or is drawn at once.
TEST_F(CellDrawingTest, AHalfPairCutByTheTextWindowStaysInItsCell) {
    for (const bool lag : {true, false}) {
        SCOPED_TRACE(lag ? "lagging" : "at once");
        printAtHome(bytes("\r") + bytes("abcde") + character(0x4E2D, kCharHighWide));
        ASSERT_EQ(ink(7), 0);
        {
            RuntimeGuard guard;
            t_Window& w = WindowTable[0];
            w.LazyPixels = lag;
            w.TextFirstColumn = 5;
            w.TextLastColumn = 6;
            w.TextFirstLine = 1;
            w.TextLastLine = 2;
            w.TextHpos = 5;
            w.TextVpos = 2;
        }
        print(bytes("\r"));  // line 2's columns 5..6 up to line 1
        EXPECT_EQ(ink(7), 0) << "the cell beyond the edge shows its own blank";
        RuntimeGuard guard;
        t_Window& w = WindowTable[0];
        w.TextFirstColumn = w.TextFirstLine = 1;
        w.TextLastColumn = 80;
        w.TextLastLine = 25;
    }
}

TEST_F(CellDrawingTest, BlinkingCellsFlipAndTheFlipsEndWithTheLastOne) {
    printAtHome(rendition(kRenditionBlink) + bytes("H") + rendition(0) + bytes("H"));
    const long shown = ink(1);
    ASSERT_GT(shown, 0);
    ASSERT_TRUE(zel::windows::Blinking());
    zel::windows::FlipBlinking();
    EXPECT_EQ(ink(1), 0);
    EXPECT_EQ(ink(2), shown) << "only the blinking cell hides";
    zel::windows::FlipBlinking();
    EXPECT_EQ(ink(1), shown);
    zel::windows::FlipBlinking();
    printAtHome(bytes("H"));
    zel::windows::FlipBlinking();
    EXPECT_FALSE(zel::windows::Blinking()) << "no blinking cell left: no more flips";
    EXPECT_EQ(ink(1), shown);
    // Printed again, it starts shown.
    printAtHome(rendition(kRenditionBlink) + bytes("H"));
    EXPECT_EQ(ink(1), shown);
    EXPECT_TRUE(zel::windows::Blinking());
    // A kept screen brings its blinking back once the other one ended it.
    print(rendition(0) + Bytes{kCtrlEscape, kEscSaveScreen} + bytes("\x0c"));
    zel::windows::FlipBlinking();
    ASSERT_FALSE(zel::windows::Blinking());
    print(Bytes{kCtrlEscape, kEscRestoreScreen});
    EXPECT_TRUE(zel::windows::Blinking());
    zel::windows::FlipBlinking();
    EXPECT_EQ(ink(1), 0);
}

}  // namespace
