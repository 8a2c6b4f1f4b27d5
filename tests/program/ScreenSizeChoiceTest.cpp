// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes a port may ask for, and the cell a fixed size gets on a screen.
#include "serial/settings/ScreenSizeChoice.h"
#include "runtime/text/NativeCodes.h"

#include <gtest/gtest.h>

using zel::serial::CellForScreen;
using zel::serial::FixedSize;
using zel::serial::FixedSizeNamed;

TEST(ScreenSizeChoiceTest, EveryOfferedSizeReadsBackAndOthersDoNot) {
    for (std::string_view name : AvailableScreenSizes) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(zel::serial::ValidSizeSetting(name));
        if (name != kFollowWindowSize) EXPECT_EQ(zel::serial::SizeName(*FixedSizeNamed(name)), name);
    }
    EXPECT_EQ(FixedSizeNamed("132×43"), (FixedSize{132, 43}));
    for (const char* bad : {"", "×", "7×24", "80×256", "80×24 ", " 80×24", "80××24", "1e2×24"})
        EXPECT_FALSE(zel::serial::ValidSizeSetting(bad)) << bad;
}

TEST(ScreenSizeChoiceTest, TheSmallCellWhereTheLargeOneWouldNotFit) {
    struct Case {
        const char* name;
        FixedSize size;
        int64_t screenWidth, screenHeight;
        uint8_t cell;
    };
    // Borders of 16 on each side and a title bar of 30.
    const Case cases[] = {
        {"132 x 43 on 1366 x 768", {132, 43}, 1366, 768, kScreenCellSmall},
        {"80 x 24 on 1366 x 768", {80, 24}, 1366, 768, kScreenCellLarge},
        {"132 x 24 on 1366 x 768", {132, 24}, 1366, 768, kScreenCellSmall},
        {"132 x 43 on 2560 x 1600", {132, 43}, 2560, 1600, kScreenCellLarge},
        {"no screen known", {132, 43}, 0, 0, kScreenCellLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellForScreen(c.size, c.screenWidth, c.screenHeight, 32, 62), c.cell);
    }
    // The small cell's window fits where the large one would not: its margin
    // of 8 a side, the title bar and a window manager's frame of 32.
    EXPECT_LE(132 * 8 + 16, 1366);
    EXPECT_LE(43 * 16 + 16 + 30 + 32, 768);
}
