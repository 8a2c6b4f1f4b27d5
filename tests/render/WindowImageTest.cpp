// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WindowImage.h"
#include "platform/Time.h"
#include "render/ScreenText.h"
#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"

#include <random>
#include <vector>

using zel::render::GetScreenAsShown;
using zel::render::Image;
using zel::render::ImageRef;

namespace {

// Checks how a window's picture memory becomes a 32-bit image and how its text cells become a
// string. The image tests open window 2 through the fixture, write raw bytes at picture(), call
// t_WindowImage and compare pixels, either with written-out values or with reference(), a second
// reading of the same memory. The text tests reuse that fixture with a font that leaves room for
// six cells, store the cells directly and read them back through t_GetScreen or GetScreenAsShown.
// Visible, BitDepth and UpdateDuration are changed under a RuntimeGuard whose scope closes before
// the next runtime call.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t palette(int i) {
    return 0xFF000000u | uint32_t(PaletteRed[i]) << 16 | uint32_t(PaletteGreen[i]) << 8 | PaletteBlue[i];
}

class WindowImageTest : public RuntimeFixture {
protected:
    // Window 2, visible, at the given depth.
    void open(int64_t depth, int64_t width = 32, int64_t height = 32, const t_Font& font = EmptyFont) {
        t_InitWindow(2, depth, false, width, height, 0, 0, font, true);
        // A failed ASSERT_TRUE leaves only open(); the calling test still runs on.
        ASSERT_TRUE(WindowTable[2].Initialized);
        RuntimeGuard guard;
        WindowTable[2].Visible = true;
    }
    // Read from the window's entry on each call, because open() may run again with another depth
    // or size.
    uint8_t* picture() { return Memory + WindowTable[2].MemoryStart; }
};

struct PixelCase {
    int64_t depth;
    std::vector<uint8_t> stored;     // first bytes of the picture
    std::vector<uint32_t> expected;  // first pixels of the image
};

TEST_F(WindowImageTest, PixelConversionPerDepth) {
    // Depth 1 reads bits from the top, so 0x80 is one white pixel and seven black. Depth 4 takes
    // the high nibble first: 0x2F gives colours 2 and 15. Depth 16 takes its grey from the second
    // byte of each pair, and depth 32 skips byte 0 and reads red, green, blue.
    const PixelCase cases[] = {
        {1, {0x80}, {kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}},
        {4, {0x2F}, {palette(2), kWhite}},
        {8, {0x80, 0x07}, {0xFF808080u, 0xFF070707u}},
        {16, {0x00, 0x80, 0x12, 0x34}, {0xFF808080u, 0xFF343434u}},  // stored alpha ignored
        {24, {0x12, 0x34, 0x56}, {0xFF123456u}},
        {32, {0x00, 0x12, 0x34, 0x56}, {0xFF123456u}},  // alpha 0 still opaque
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        open(c.depth);
        std::copy(c.stored.begin(), c.stored.end(), picture());
        ImageRef image = t_WindowImage(2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, 32);
        EXPECT_EQ(image->Height, 32);
        // Four bytes a pixel whatever the window's depth: 32 * 4 = 128.
        EXPECT_EQ(image->bytesPerLine(), 128);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(image->pixels()[i], c.expected[i]) << i;
    }
}

// The pixel (x, y) as the video memory layout defines it.
uint32_t reference(int64_t depth, const uint8_t* m, int64_t width, int64_t x, int64_t y) {
    const int64_t i = y * width + x;
    // The multiplication copies the value into all three channels: 0x80 becomes 0x808080.
    auto grey = [](uint8_t v) { return 0xFF000000u | v * 0x010101u; };
    auto rgb = [](const uint8_t* p) { return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; };
    switch (depth) {
    // The leftmost pixel is the top bit. At width 48, pixel (10, 1) is in byte 1 * 6 + 1 = 7, at
    // bit 7 - 2 = 5. The row stride width / 8 needs a width that is a multiple of 8.
    case 1: return m[y * (width / 8) + x / 8] >> (7 - x % 8) & 1 ? palette(15) : palette(0);
    // Even columns use the high nibble. At width 48, pixel (5, 1) is the low nibble of byte 24 + 2
    // = 26.
    case 4: return palette(x % 2 ? m[y * (width / 2) + x / 2] & 15 : m[y * (width / 2) + x / 2] >> 4);
    case 8: return grey(m[i]);
    case 16: return grey(m[2 * i + 1]);
    case 24: return rgb(m + 3 * i);
    default: return rgb(m + 4 * i + 1);
    }
}

// Random contents over a picture whose pixel count leaves remainders for
// every step width of the converters.
TEST_F(WindowImageTest, WholePictureMatchesLayout) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int64_t depth : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        open(depth, 48, 35);
        // MemoryEnd is the address of the last byte, hence the + 1.
        const int64_t bytes = WindowTable[2].MemoryEnd - WindowTable[2].MemoryStart + 1;
        for (int64_t i = 0; i < bytes; ++i) picture()[i] = static_cast<uint8_t>(random());
        ImageRef image = t_WindowImage(2);
        ASSERT_TRUE(image);
        // Counted and checked once per depth, so a broken converter gives one failure instead of
        // up to 1680.
        int mismatches = 0;
        for (int64_t y = 0; y < 35; ++y)
            for (int64_t x = 0; x < 48; ++x) mismatches += image->pixel(x, y) != reference(depth, picture(), 48, x, y);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(WindowImageTest, NoImageWithoutAVisibleInitialisedWindow) {
    EXPECT_FALSE(t_WindowImage(2));  // runtime not ready: silent
    open(8);
    {
        RuntimeGuard guard;
        WindowTable[2].Visible = false;
    }
    log.clear();
    EXPECT_FALSE(t_WindowImage(2));
    EXPECT_FALSE(t_WindowImage(3));
    // One line for two calls: the hidden window 2 is refused without a message, while window 3,
    // never opened, is reported.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"t_WindowImage: Graphic window #3 not initialized."});
}

TEST_F(WindowImageTest, IllegalDepthLogsPerPixelAndGivesNothing) {
    open(8);
    {
        RuntimeGuard guard;
        // Set after open(), so the memory was laid out for depth 8 and only the conversion meets
        // the illegal value.
        WindowTable[2].BitDepth = 2;
    }
    log.clear();
    EXPECT_FALSE(t_WindowImage(2));
    EXPECT_EQ(log.count("t_WindowImage: Illegal bit depth."), 32u * 32u);
}

TEST_F(WindowImageTest, TimingFields) {
    open(24);
    {
        RuntimeGuard guard;
        // A negative start value lets the later check for >= 0 prove that the call wrote the
        // field.
        WindowTable[2].UpdateDuration = -1;
    }
    const int64_t before = zel::absoluteMilliseconds();
    ASSERT_TRUE(t_WindowImage(2));
    const int64_t after = zel::absoluteMilliseconds();
    RuntimeGuard guard;
    EXPECT_GE(WindowTable[2].UpdateDuration, 0);
    EXPECT_GE(WindowTable[2].UpdateFinished, before);
    EXPECT_LE(WindowTable[2].UpdateFinished, after);
}

TEST_F(WindowImageTest, ImageOutlivesItsWrapperHandle) {
    open(24);
    picture()[0] = 0x12;
    ImageRef image = t_WindowImage(2);
    ASSERT_TRUE(image);
    // The handle is a plain void*, so nothing releases it by itself. The release at the end pairs
    // with this retain, and pixels must not be read after it.
    void* handle = Image::retain(image);
    const uint32_t* pixels = image->pixels();
    image.reset();
    EXPECT_EQ(pixels[0] >> 16 & 0xFF, 0x12u);  // still alive through the handle
    Image::release(handle);
}

// A text window of 3 columns and 2 lines (16 x 16 cells on 48 x 32 pixels).
class ScreenTextTest : public WindowImageTest {
protected:
    void SetUp() override {
        WindowImageTest::SetUp();
        open(8, 48, 32, testFont(16, 16));
        ASSERT_EQ(WindowTable[2].TextWidth, 3);
        ASSERT_EQ(WindowTable[2].TextHeight, 2);
    }
    void setText(const char (&cells)[7]) { std::copy(cells, cells + 6, Memory + WindowTable[2].TextMemoryStart); }
};

TEST_F(ScreenTextTest, TrimmingRules) {
    struct Case {
        const char cells[7];
        std::string lineEnd, expected;
    };
    // With "\r", blanks at the end of a line and empty lines at the end of the screen go, but
    // leading blanks stay: "A\rB" and "  C" give "A\rB\r  C". With another line end, each line
    // keeps its three cells and is followed by that text, so "A B" and " C " give "A B-- C --".
    const Case cases[] = {
        {"AB    ", "\r", "AB"},         {"AB    ", "", "AB    "},
        {"AB    ", "\n", "AB \n   \n"},                                  // only carriage returns cut lines
        {"   A  ", "\r", "\rA"},                                         // leading empty line stays
        {"      ", "\r", ""},           {"A\rB  C", "\r", "A\rB\r  C"},  // a stored carriage return cuts too
        {"A B C ", "--", "A B-- C --"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        setText(c.cells);
        EXPECT_EQ(t_GetScreen(2, c.lineEnd), c.expected);
    }
}

TEST_F(ScreenTextTest, Latin1BytesBecomeUtf8) {
    // The literal is split because \xE9 directly followed by A would be read as one longer hex
    // escape.
    setText("\xE9"
            "A\x7F"
            "   ");
    EXPECT_EQ(t_GetScreen(2, "\r"), "\xC3\xA9"
                                    "A\u2592");  // 127 shows the shade
}

// As shown: the graphics cells as the characters their shapes stand for.
TEST_F(ScreenTextTest, AsShownEachCellIsTheCharacterItShows) {
    setText("\x80\x8B\x96\x9D\x9E\x9F");
    EXPECT_EQ(GetScreenAsShown(2, "\n"), "\u2500\u2501\u2588\n\u25C6\u20AC\uFFFD\n");
    setText("\x7F\x8A\x94\xE9\x41\xA0");  // é A NBSP
    EXPECT_EQ(GetScreenAsShown(2, "\n"), "\u2592\u253C\u253B\n\u00E9A\u00A0\n");
    EXPECT_EQ(t_GetScreen(2, "\n"), GetScreenAsShown(2, "\n"));  // copying reads the cells the same way
}

TEST_F(ScreenTextTest, Refusals) {
    t_InitWindow(4, 8, false, 32, 32, 0, 0, EmptyFont, true);
    log.clear();
    EXPECT_EQ(t_GetScreen(8, "\r"), "");
    EXPECT_EQ(t_GetScreen(3, "\r"), "");  // not initialised
    EXPECT_EQ(t_GetScreen(4, "\r"), "");  // no text memory
    EXPECT_EQ(GetScreenAsShown(4, "\n"), "");
    // Order and number of messages both count. Window 4 exists, but without text cells it is
    // reported in the same words as window 3, which was never opened.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"t_GetScreen: Window is not a graphic window.",
                                                     "t_GetScreen: Window #3 not initialized.",
                                                     "t_GetScreen: Window #4 not initialized.",
                                                     "GetScreenAsShown: Window #4 not initialized."}));
}

}  // namespace
