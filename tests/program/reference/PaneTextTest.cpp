// SPDX-License-Identifier: GPL-3.0-or-later
// Reading screens printed with SGR: what tmux's capture says must come out as
// the attributes, colours and columns it means, however it was spelled.
#include "PaneText.h"

#include <gtest/gtest.h>

namespace {

struct StyleCase {
    const char* text;
    const char* styles;  // of the first row, 10 columns
};

TEST(PaneText, SgrSpellingsBecomeTheSameStyles) {
    const StyleCase cases[] = {
        {"\x1b[1m\x1b[31mab\x1b[0m\x1b[39m\x1b[49m c", "1-2 bold fg=1, 3-10 plain"},
        {"\x1b[1;4:2;38;5;9;48:2::1:2:3mab", "1-2 bold double-underline fg=9 bg=#010203, 3-10 plain"},
        {"\x1b[38;2;255;0;16;44ma\x1b[38:2:1:2:3mb", "1 fg=#ff0010 bg=4, 2 fg=#010203 bg=4, 3-10 plain"},
        {"\x1b[91;101ma\x1b[38;5;3mb", "1 fg=9 bg=9, 2 fg=3 bg=9, 3-10 plain"},
        {"\x1b[1;2;3;4;5;7;8;9;53ma\x1b[22;23;24;25;27;28;29;55mb",
         "1 bold dim italic underline blink reverse invisible strike overline, 2-10 plain"},
        {"\x1b[4:3ma\x1b[4:0mb\x1b[21mc\x1b[4md",
         "1 curly-underline, 2 plain, 3 double-underline, 4 underline, 5-10 plain"},
        {"\x1b[7ma\x1b[mb\x1b[7mc\x1b[0;1md", "1 reverse, 2 plain, 3 reverse, 4 bold, 5-10 plain"},
        // Not an SGR, a title: passed over.
        {"\x1b[2Ja\x1b]2;t\x07"
         "b\x1b]0;x\x1b\\c",
         "1-10 plain"},
        // A wide character takes two columns, a combining mark none.
        {"\xe4\xb8\xad\x1b[4me\xcc\x81", "1-2 plain, 3 underline, 4-10 plain"},
    };
    for (const StyleCase& c : cases) {
        const std::vector<PaneRow> rows = ParsePaneText(c.text);
        ASSERT_FALSE(rows.empty()) << c.text;
        EXPECT_EQ(PaneRowStyles(rows[0], 10), c.styles) << c.text;
    }
}

TEST(PaneText, RowsCarryTheStyleAndTheLineDrawingSet) {
    // As tmux prints it: the state of the last cell carries into the next row.
    const std::vector<PaneRow> rows =
        ParsePaneText("\x1b[4mab\x0elqk  \n_x\x0f\x1b(0j\x1b(Bj \x1b[24mc\n\n\xe4\xb8\xad\xe6\x96\x87|e\xcc\x81|\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(PaneRowText(rows[0]), "ab┌─┐");
    EXPECT_EQ(PaneRowText(rows[1]), " │┘j c");
    EXPECT_EQ(PaneRowStyles(rows[1], 8), "1-5 underline, 6-8 plain");
    EXPECT_EQ(PaneRowText(rows[2]), "");
    EXPECT_EQ(PaneRowText(rows[3]), "中文|e\xcc\x81|");
    EXPECT_EQ(rows[3].size(), 5u);
    EXPECT_TRUE(PaneStylesMatch(rows[3], {}, 80));
    EXPECT_FALSE(PaneStylesMatch(rows[0], rows[3], 80));
    // Past the end of what the reference printed, nothing is compared.
    EXPECT_TRUE(PaneStylesMatch(rows[2], rows[0], 80));
    EXPECT_TRUE(PaneStylesMatch(ParsePaneText("\x1b[4mab")[0], rows[0], 80));
    EXPECT_FALSE(PaneStylesMatch(rows[0], ParsePaneText("\x1b[4mab")[0], 80));
}

}  // namespace
