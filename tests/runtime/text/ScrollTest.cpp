// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFixture.h"

#include <vector>

namespace {

// A 24-bit window whose picture is wider and taller than its 80 x 25 text
// screen, so that the exact extent of the pixel block move shows.
class ScrollTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        openWindow(24, 1288, 810);
        log.clear();
    }
    static std::vector<uint8_t> cellPixels(int64_t column, int64_t line) {
        std::vector<uint8_t> bytes;
        for (int64_t y = (line - 1) * 32; y < line * 32; ++y)
            bytes.insert(bytes.end(), pixel((column - 1) * 16, y), pixel(column * 16, y));
        return bytes;
    }
    static void setPixel(int64_t x, int64_t y, uint8_t v) { pixel(x, y)[0] = pixel(x, y)[1] = pixel(x, y)[2] = v; }
    static uint8_t pixelValue(int64_t x, int64_t y) { return pixel(x, y)[1]; }
    static std::vector<uint8_t> allMemory() {
        look();
        return {Memory + w0().TextMemoryStart, Memory + w0().MemoryEnd + 1};
    }
};

TEST_F(ScrollTest, WholeWidthUpMovesTheTextWindowAndBlanksTheLastLine) {
    ASSERT_EQ(w0().TextWidth, 80);
    ASSERT_EQ(w0().TextHeight, 25);
    t_PrintSymbol(0, 'B', 0x1F, 1, 2);
    t_PrintSymbol(0, 'Z', 0x2E, 80, 25);
    const auto bPixels = cellPixels(1, 2), zPixels = cellPixels(80, 25);
    Memory[w0().TextMemoryStart + 2000] = 0x66;  // just past the screen in each plane
    Memory[w0().colourPlaneStart() + 2000] = 0x77;
    setPixel(1285, 767, 7);  // right margin, last row of line 24
    setPixel(1285, 798, 1);  // right margin inside line 25
    setPixel(1285, 799, 4);  // right margin, last row of line 25: past the moved block
    setPixel(0, 800, 9);     // below the text screen

    t_ScrollUp(0);

    EXPECT_EQ(charAt(1, 1), 'B');
    EXPECT_EQ(colourAt(1, 1), 0x1F);
    EXPECT_EQ(cellPixels(1, 1), bPixels);
    EXPECT_EQ(charAt(80, 24), 'Z');
    EXPECT_EQ(colourAt(80, 24), 0x2E);
    EXPECT_EQ(cellPixels(80, 24), zPixels);
    EXPECT_EQ(lineText(25, 80), std::string(80, ' '));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(colourAt(c, 25), 0xC0);
    EXPECT_EQ(Memory[w0().TextMemoryStart + 2000], 0x66);
    EXPECT_EQ(Memory[w0().colourPlaneStart() + 2000], 0x77);
    EXPECT_EQ(pixelValue(1285, 766), 1);  // moved up one line
    EXPECT_EQ(pixelValue(1285, 767), 7);  // its source lies past the block
    EXPECT_EQ(pixelValue(1285, 798), 1);
    EXPECT_EQ(pixelValue(1285, 799), 4);
    EXPECT_EQ(pixelValue(0, 800), 9);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ScrollTest, WholeWidthDownMovesTheTextWindowAndBlanksTheFirstLine) {
    t_PrintSymbol(0, 'A', 0x1F, 1, 1);
    t_PrintSymbol(0, 'Y', 0x2E, 80, 24);
    const auto aPixels = cellPixels(1, 1), yPixels = cellPixels(80, 24);
    setPixel(1285, 734, 5);  // right margin inside line 23
    setPixel(1285, 735, 6);  // right margin, last row of line 23
    setPixel(1285, 766, 1);  // right margin inside line 24
    setPixel(1285, 767, 7);  // right margin, last row of line 24: past the moved block
    setPixel(1285, 799, 4);
    setPixel(0, 800, 9);

    t_ScrollDown(0);

    EXPECT_EQ(charAt(1, 2), 'A');
    EXPECT_EQ(colourAt(1, 2), 0x1F);
    EXPECT_EQ(cellPixels(1, 2), aPixels);
    EXPECT_EQ(charAt(80, 25), 'Y');
    EXPECT_EQ(cellPixels(80, 25), yPixels);
    EXPECT_EQ(lineText(1, 80), std::string(80, ' '));
    EXPECT_EQ(pixelValue(1285, 798), 1);
    EXPECT_EQ(pixelValue(1285, 766), 5);
    EXPECT_EQ(pixelValue(1285, 767), 6);
    EXPECT_EQ(pixelValue(1285, 799), 4);  // row 767's margin was not moved
    EXPECT_EQ(pixelValue(0, 800), 9);
}

// A narrower text window is re-printed from text memory; inverse cells keep
// their look and the blank line takes the current inverse.
TEST_F(ScrollTest, NarrowWindowIsReprinted) {
    for (int l = 1; l <= 5; ++l)
        for (int c = 1; c <= 8; ++c)
            t_PrintSymbol(0, static_cast<uint8_t>('a' + l * 8 + c), l == 3 ? 0x0C : 0xC0, c, l);
    w0().TextFirstColumn = 3;
    w0().TextLastColumn = 6;
    w0().TextFirstLine = 2;
    w0().TextLastLine = 4;
    std::vector<std::vector<uint8_t>> source;
    for (int l = 3; l <= 4; ++l)
        for (int c = 3; c <= 6; ++c) source.push_back(cellPixels(c, l));
    const uint8_t outside[] = {charAt(2, 2), charAt(7, 3), charAt(4, 1), charAt(4, 5)};
    w0().TextInverse = true;

    t_ScrollUp(0);

    EXPECT_TRUE(w0().TextInverse);
    size_t k = 0;
    for (int l = 2; l <= 3; ++l)
        for (int c = 3; c <= 6; ++c, ++k) {
            EXPECT_EQ(charAt(c, l), 'a' + (l + 1) * 8 + c);
            EXPECT_EQ(colourAt(c, l), l + 1 == 3 ? 0x0C : 0xC0);
            EXPECT_EQ(cellPixels(c, l), source[k]);
        }
    for (int c = 3; c <= 6; ++c) {
        EXPECT_EQ(charAt(c, 4), ' ');
        EXPECT_EQ(colourAt(c, 4), 0x0C);  // blanked under inverse output
    }
    const uint8_t after[] = {charAt(2, 2), charAt(7, 3), charAt(4, 1), charAt(4, 5)};
    EXPECT_TRUE(std::equal(std::begin(outside), std::end(outside), std::begin(after)));

    t_ScrollDown(0);
    EXPECT_EQ(charAt(3, 4), 'a' + 4 * 8 + 3);
    EXPECT_EQ(charAt(3, 2), ' ');
}

TEST_F(ScrollTest, ScrollLockFreezesSilently) {
    t_Print(0, "Hello");
    w0().ScrollLock = true;
    const auto before = allMemory();
    t_ScrollUp(0);
    t_ScrollDown(0);
    EXPECT_EQ(allMemory(), before);
    // An unusable window reports only while it is not locked.
    WindowTable[3].ScrollLock = true;
    t_ScrollUp(3);
    EXPECT_TRUE(log.lines().empty());
    WindowTable[3].ScrollLock = false;
    t_ScrollDown(3);
    EXPECT_TRUE(log.contains("t_ScrollDown: Window #3 not initialized."));
}

}  // namespace
