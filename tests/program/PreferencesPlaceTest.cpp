// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences open beside the terminal window, never over it.
#include "program/PreferencesPlace.h"

#include <gtest/gtest.h>

#include <limits>

using zel::program::ScreenFrame;

namespace {

// Frames are given as X, Y, width and height, with Y growing upwards. When placed is false, x and
// y are not compared.
struct PlaceCase {
    const char* name;
    ScreenFrame terminal, preferences, screen;
    bool placed;
    double x, y;
};

TEST(PreferencesPlaceTest, BesideTheTerminalOrNotAtAll) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScreenFrame wide{0, 0, 1920, 1200};
    // Second case: the terminal ends at 0 + 800 and its top is 400 + 600 = 1000, so a window 300
    // high goes to 800, 700. Third: only 20 units are free on the right, so it goes below, at 600
    // - 300 = 300. In the 1366 case 117 units are free on the right, 119 on the left and none
    // below, too little for a width of 657.
    const PlaceCase cases[] = {
        {"a remembered place beside it stays", {0, 400, 800, 600}, {1000, 100, 600, 300}, wide, true, 1000, 100},
        {"over it: to its right, tops aligned", {0, 400, 800, 600}, {100, 500, 600, 300}, wide, true, 800, 700},
        {"no room right: below", {1000, 600, 900, 600}, {1100, 700, 600, 300}, wide, true, 1000, 300},
        {"no room right or below: left", {700, 100, 900, 1000}, {800, 500, 600, 300}, wide, true, 100, 800},
        {"a place off the screen is left", {0, 0, 800, 600}, {-700, 0, 600, 300}, {0, 0, 1400, 900}, true, 800, 300},
        {"1366x768 with a large terminal: none",
         {119, 0, 1130, 768},
         {1, 378, 657, 338},
         {0, 0, 1366, 768},
         false,
         0,
         0},
        {"NaN in a frame: none", {nan, 0, 800, 600}, {0, 0, 600, 300}, wide, false, 0, 0},
    };
    for (const PlaceCase& c : cases) {
        const auto place = PreferencesPlace(c.terminal, c.preferences, c.screen);
        ASSERT_EQ(place.has_value(), c.placed) << c.name;
        if (!place) continue;
        EXPECT_EQ(place->X, c.x) << c.name;
        EXPECT_EQ(place->Y, c.y) << c.name;
        // Only the position may change; the preferences keep their size.
        EXPECT_EQ(place->Width, c.preferences.Width) << c.name;
        EXPECT_EQ(place->Height, c.preferences.Height) << c.name;
    }
}

}  // namespace
