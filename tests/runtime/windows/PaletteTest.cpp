// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/Color.h"

#include <gtest/gtest.h>

// Checks colour matching on both sides of each grey step, and palette lookups inside and outside
// the range 0 to 15.
TEST(Palette, NearestIndex) {
    struct Case {
        int r, g, b, index;
    };
    const Case cases[] = {
        {63, 63, 63, 0},        {64, 64, 64, 5},        {127, 127, 127, 5},    {128, 128, 128, 10},
        {191, 191, 191, 10},    {192, 192, 192, 15},    {0x80, 0x40, 0x00, 8}, {0xFF, 0x00, 0x00, 1},
        {0x00, 0xFF, 0x01, 12}, {0xFE, 0xFF, 0xFF, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t_NearestPaletteIndex(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
}

TEST(Palette, ColorsAndNames) {
    EXPECT_EQ(t_PaletteColor(16), (t_RGBColor{255, 0, 0, 0}));
    EXPECT_EQ(t_PaletteColor(-1), (t_RGBColor{255, 0, 0, 0}));
    EXPECT_EQ(t_PaletteColor(9), (t_RGBColor{255, 0xFF, 0x80, 0x00}));
    // The packed form has alpha in its lowest byte, then red, green and blue: FF, FF, 80 and 00
    // from the bottom up give 0x0080FFFF.
    EXPECT_EQ(t_PaletteColor(9).packed(), 0x0080FFFFu);
    EXPECT_EQ(PaletteNames[4], "Dunkelgrün");
    EXPECT_EQ(PaletteNames[15], "Weiß");
}
