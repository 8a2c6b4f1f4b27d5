// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFixture.h"

#include "runtime/windows/Color.h"

#include <cstring>
#include <vector>

namespace {

// Checks the drawing of text cells byte by byte: glyph blending at each depth, the refusal of bad
// coordinates, fonts and windows, and clearing and inverting. Most tests work on window 0, which
// has 80 x 25 cells of 16 x 32 pixels, and compare Memory with computed values or with a snapshot
// taken before the call. A print has two results, the pixels and the stored code and colour, and
// the tests look at both because one can change without the other. Where a test opens its own
// window, font and window must be ready before the print, and look() comes before the raw bytes
// are read.
class GlyphTest : public TextFixture {};

// The two divisions round down separately, and the drawn bytes must match that exactly. With a =
// 128 and both colours 100, the parts are 49 and 50, so the result is 99; a single division over
// the sum would give 100.
int blend(int a, int background, int foreground) { return ((255 - a) * background) / 255 + (a * foreground) / 255; }
// The whole-number mean of the three channels. Depths 8 and 16 blend two such greys, whereas depth
// 1 blends the channels first and averages afterwards; rounding can make these differ.
int grey(int i) { return (PaletteRed[i] + PaletteGreen[i] + PaletteBlue[i]) / 3; }

// Every pixel of a drawn cell against the blend arithmetic, at every depth.
// The cell's coverage runs through all 256 values, the cell sits off the
// origin so that row strides and byte offsets matter.
TEST_F(GlyphTest, EveryDepthBlendsEveryCoverageExactly) {
    const int fg = 9, bg = 2;  // orange over dark blue: every channel differs
    // x0 and y0 follow from the cell, counted from 1: (2 - 1) * 16 = 16 and (3 - 1) * 32 = 64.
    // Change them together with column and line.
    const int column = 2, line = 3, x0 = 16, y0 = 64, code = 65;
    for (int depth : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        openWindow(depth);
        t_Window& w = w0();
        const int64_t M = w.MemoryStart;
        // Bytes that must survive: depth 16's first byte, the pixels around the cell.
        if (depth == 16)
            for (int64_t p = 0; p < w.Width * w.Height; ++p) Memory[M + 2 * p] = 0x5A;
        // Taken after the 0x5A fill, so the snapshot already holds the marker bytes. It starts at
        // M, which is why addresses are reduced by M to index it.
        const std::vector<uint8_t> before(Memory + M, Memory + w.MemoryEnd + 1);

        // The foreground goes in the high nibble: 9 << 4 | 2 is 0x92.
        t_PrintSymbol(0, code, fg << 4 | bg, column, line);
        look();

        for (int y = 0; y < w.Height; ++y)
            for (int x = 0; x < w.Width; ++x) {
                const bool inCell = x >= x0 && x < x0 + 16 && y >= y0 && y < y0 + 32;
                // Coverage is stored row by row, 16 bytes to a row, so the pixel at (3, 2) inside
                // the cell uses entry 35. Outside the cell the 0 has no effect, since those pixels
                // are compared with the snapshot.
                const int a = inCell ? ink(code, (y - y0) * 16 + (x - x0)) : 0;
                const int r = blend(a, PaletteRed[bg], PaletteRed[fg]),
                          g = blend(a, PaletteGreen[bg], PaletteGreen[fg]),
                          b = blend(a, PaletteBlue[bg], PaletteBlue[fg]);
                const int64_t p = int64_t{y} * w.Width + x;
                // The expected value counts only inside the cell; elsewhere the byte must equal
                // the snapshot. The && chains below stop at the first wrong byte.
                auto expectByte = [&](int64_t address, int expected) {
                    if (Memory[address] != (inCell ? expected : before[address - M])) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " byte " << address - M;
                        return false;
                    }
                    return true;
                };
                bool ok = true;
                switch (depth) {
                case 32:
                    ok = expectByte(M + 4 * p, 0xFF) && expectByte(M + 4 * p + 1, r) && expectByte(M + 4 * p + 2, g) &&
                         expectByte(M + 4 * p + 3, b);
                    break;
                case 24:
                    ok = expectByte(M + 3 * p, r) && expectByte(M + 3 * p + 1, g) && expectByte(M + 3 * p + 2, b);
                    break;
                case 16:
                    // The first byte must still be the marker even inside the cell: drawing at
                    // this depth writes only the grey byte.
                    ok = expectByte(M + 2 * p, 0x5A) && expectByte(M + 2 * p + 1, blend(a, grey(bg), grey(fg)));
                    break;
                case 8: ok = expectByte(M + p, blend(a, grey(bg), grey(fg))); break;
                case 4: {
                    // Finding the byte by p / 2 and the nibble by x % 2 agrees only while the
                    // width is even; depth 1 below likewise needs a multiple of 8.
                    const uint8_t byte = Memory[M + p / 2];
                    const int nibble = x % 2 == 0 ? byte >> 4 : byte & 15;
                    const int old = x % 2 == 0 ? before[p / 2] >> 4 : before[p / 2] & 15;
                    // The channels are blended first and the palette is searched afterwards, so
                    // partly covered pixels may take a colour that is neither fg nor bg.
                    ok = nibble == (inCell ? t_NearestPaletteIndex(r, g, b) : old);
                    break;
                }
                case 1: {
                    const int bit = Memory[M + p / 8] >> (7 - x % 8) & 1;
                    const int old = before[p / 8] >> (7 - x % 8) & 1;
                    ok = bit == (inCell ? ((r + g + b) / 3 >= 128) : old);
                    break;
                }
                }
                if (!ok) {
                    ADD_FAILURE() << "first wrong pixel " << x << "," << y;
                    // Ends the outer loop as well, so each depth reports one wrong pixel at most
                    // and not a whole picture of them.
                    y = static_cast<int>(w.Height);
                    break;
                }
            }
        EXPECT_EQ(charAt(column, line), code);
        EXPECT_EQ(colourAt(column, line), fg << 4 | bg);
    }
}

// One glyph of even coverage printed at the top left cell. The stored field is the colour byte
// expected in the cell, which has its nibbles swapped when inverse is set: 0xC0 becomes 0x0C.
struct PixelCase {
    const char* what;
    int depth;
    uint8_t colour;
    bool inverse;
    uint8_t coverage;
    std::vector<uint8_t> bytes;  // the first bytes of the picture
    uint8_t stored;
};

TEST_F(GlyphTest, KnownPixels) {
    const PixelCase cases[] = {
        {"full coverage is the foreground", 24, 0xC0, false, 255, {0, 255, 0}, 0xC0},
        {"no coverage is the background", 24, 0xC0, false, 0, {0, 0, 0}, 0xC0},
        {"coverage 128 blends to 128", 24, 0xC0, false, 128, {0, 128, 0}, 0xC0},
        {"inverse: covered is black", 24, 0xC0, true, 255, {0, 0, 0}, 0x0C},
        {"inverse: uncovered is green", 24, 0xC0, true, 0, {0, 255, 0}, 0x0C},
        {"depth 1: 128 sets the bits", 1, 0xF0, false, 128, {0xFF, 0xFF}, 0xF0},
        {"depth 1: 127 clears them", 1, 0xF0, false, 127, {0x00, 0x00}, 0xF0},
        {"depth 32 keeps the alpha", 32, 0xC0, false, 255, {0xFF, 0, 255, 0}, 0xC0},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        t_Font font = inkFont();
        // Glyph 65 takes 16 * 32 = 512 bytes from offset 65 * 512. It is filled before the font is
        // handed to openWindow.
        std::memset(font.Data.data() + 65 * 512, c.coverage, 512);
        openWindow(c.depth, 1280, 800, font);
        w0().TextInverse = c.inverse;
        t_PrintSymbol(0, 65, c.colour, 1, 1);
        look();
        EXPECT_EQ(std::vector<uint8_t>(Memory + w0().MemoryStart, Memory + w0().MemoryStart + c.bytes.size()), c.bytes);
        EXPECT_EQ(charAt(1, 1), 65);
        EXPECT_EQ(colourAt(1, 1), c.stored);
    }
}

TEST_F(GlyphTest, IllegalCoordinatesStoreNothing) {
    // The large values are chosen for 64-bit wrapping: a column offset of 2^60 times 16 pixels is
    // 2^64, which wraps to 0 and would look like the first column; 2^59 lines of 32 pixels do the
    // same. The check therefore has to be made on the cell coordinates, before any multiplication.
    const struct {
        int64_t column, line;
    } cases[] = {{81, 1},
                 {1, 26},
                 {0, 1},
                 {1, 0},
                 // Cell positions whose pixel offset wraps back into the picture.
                 {(int64_t{1} << 60) + 1, 1},
                 {1, (int64_t{1} << 59) + 1},
                 {INT64_MAX, INT64_MAX},
                 {INT64_MIN, 1},
                 {1, INT64_MIN}};
    for (auto [column, line] : cases) {
        log.clear();
        // The range runs from the first text cell to the last picture byte, so a stray write to a
        // code, a colour or a pixel shows up.
        const std::vector<uint8_t> before(Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1);
        t_PrintSymbol(0, 65, 0xC0, column, line);
        EXPECT_TRUE(log.contains("t_PrintSymbol: Window #0 illegal coordinates (x = " + std::to_string(column) +
                                 ", y = " + std::to_string(line) + ")."));
        EXPECT_EQ(std::vector<uint8_t>(Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1), before);
    }
}

// Without a drawable glyph the old pixels stay, but the cell is still stored.
TEST_F(GlyphTest, UndrawableGlyphsAreStoredOnly) {
    // Code 65 is printed each time. Start 66 and End 64 each miss it by one, and data for 65
    // glyphs covers codes 0 to 64, so glyph 65 would begin just where the data ends.
    const struct {
        const char* what;
        int64_t format;
        uint8_t start, end;
        size_t dataCells;
        const char* line;  // nullptr: no log line
    } cases[] = {
        {"code below Start", 2, 66, 255, 256, nullptr},
        {"code above End", 2, 0, 64, 256, nullptr},
        {"glyph beyond the data", 2, 0, 255, 65, nullptr},
        {"raw format", 0, 0, 255, 256, "t_PrintSymbol: Font format must be uncompressed grey for text-printing."},
        {"compressed grey", 102, 0, 255, 256,
         "t_PrintSymbol: Font format must be uncompressed grey for text-printing."},
        {"unknown format", 7, 0, 255, 256, "t_PrintSymbol: Illegal font format."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t_Font font = inkFont();
        font.Format = c.format;
        font.Start = c.start;
        font.End = c.end;
        font.Data.resize(c.dataCells * 512);
        openWindow(24, 1280, 800, font);
        // Cleared after the window is opened, so the count below covers the print alone.
        log.clear();
        std::memset(pixel(0, 0), 0x33, 3);
        t_PrintSymbol(0, 65, 0x1F, 1, 1);
        EXPECT_EQ(pixel(0, 0)[0], 0x33);
        EXPECT_EQ(charAt(1, 1), 65);
        EXPECT_EQ(colourAt(1, 1), 0x1F);
        EXPECT_EQ(log.lines().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(GlyphTest, RefusalsForUnusableWindows) {
    t_PrintSymbol(3, 65, 0xC0, 1, 1);
    t_PrintSymbol(8, 65, 0xC0, 1, 1);
    // With EmptyFont the window is created but has no text cells, and the text calls refuse it in
    // the same words as one never opened.
    t_InitWindow(2, 24, true, 640, 400, 0, 0, EmptyFont, true);  // no text block
    t_PrintSymbol(2, 65, 0xC0, 1, 1);
    t_ScrollUp(8);
    t_InvertRect(3, 1, 1, 1, 1);
    t_CursorDraw(2);
    EXPECT_TRUE(log.contains("t_PrintSymbol: Window #3 not initialized."));
    EXPECT_TRUE(log.contains("t_PrintSymbol: Window is not a graphic window."));
    EXPECT_TRUE(log.contains("t_PrintSymbol: Window #2 not initialized."));
    EXPECT_TRUE(log.contains("t_ScrollUp: Window is not a graphic window."));
    EXPECT_TRUE(log.contains("t_InvertRect: Window #3 not initialized."));
    EXPECT_TRUE(log.contains("t_CursorDraw: Window #2 not initialized."));
}

// Clearing draws a run of equal cells at once; it must leave exactly the bytes
// that printing each blank would.
TEST_F(GlyphTest, ClearingDrawsLikePrintingEachBlank) {
    for (int depth : {1, 8, 24, 32}) {
        SCOPED_TRACE(depth);
        // Covers the text cells as well as the pixels, so codes and colours must agree too.
        const auto picture = [] {
            look();
            return std::vector<uint8_t>(Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1);
        };
        openWindow(depth);
        t_Color(0, zel::text::ColorByte{0x9A});
        t_Inverse(0);
        setCursor(3, 2);
        t_ClearEndOfLine(0);
        const auto cleared = picture();
        // A newly opened window gives the second drawing the same starting point as the first.
        openWindow(depth);
        // Inverse must be off here, or the colour 0xA9, already swapped by hand from 0x9A, would
        // be swapped again.
        t_Normal(0);
        for (int c = 3; c <= 80; ++c) t_PrintSymbol(0, 32, 0xA9, c, 2);  // the swapped colours, plainly
        EXPECT_TRUE(picture() == cleared);
    }
}

TEST_F(GlyphTest, InvertRectTwiceRestores) {
    t_Print(0, "Hello");
    look();
    const std::vector<uint8_t> before(Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1);
    t_InvertRect(0, 2, 1, 4, 1);
    EXPECT_EQ(colourAt(2, 1), 0x0C);
    EXPECT_EQ(colourAt(4, 1), 0x0C);
    EXPECT_EQ(colourAt(5, 1), 0xC0);
    // The inversion must not leave the window's own inverse setting switched on for later
    // printing.
    EXPECT_FALSE(w0().TextInverse);
    // Swapping the nibbles twice gives the first colour back, 0xC0 to 0x0C to 0xC0, so cells and
    // pixels must return to the snapshot.
    t_InvertRect(0, 2, 1, 4, 1);
    EXPECT_EQ(std::vector<uint8_t>(Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1), before);
    // Reversed or out-of-screen rectangles do nothing.
    t_InvertRect(0, 5, 1, 4, 1);
    t_InvertRect(0, 1, 1, 81, 1);
    t_InvertRect(0, 1, 0, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>(Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1), before);
}

}  // namespace
