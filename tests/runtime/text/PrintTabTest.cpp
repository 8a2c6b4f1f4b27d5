// SPDX-License-Identifier: GPL-3.0-or-later
// t_PrintTab to a column far beyond the window prints fewer characters than
// the difference of columns, but must leave exactly what printing all of them
// one by one leaves.
#include "TextFixture.h"

#include <limits>
#include <tuple>
#include <vector>

namespace {

// What a run of printing can change: memory of both blocks, cursor and attributes.
struct TextState {
    std::vector<uint8_t> memory;
    int64_t hpos, vpos, displayMode;
    uint8_t colour;
    bool inverse;
    t_RGBColor drawing, border;
    bool operator==(const TextState&) const = default;
};

struct TabCase {
    const char* what;
    uint32_t code;
    int64_t displayMode = 0, redirect = 1;
    bool scrollLock = false;
    int64_t firstColumn = 1, lastColumn = 20, firstLine = 1, lastLine = 10;  // text window of 20 x 10 cells
};

class PrintTabTest : public TextFixture {
protected:
    // Window 0 of 20 x 10 cells, blank, in the state the setup asks for; a
    // few cells are inked so that scrolling shows.
    void prepare(const TabCase& s) {
        openWindow(24, 20 * kGlyphWidth, 10 * kGlyphHeight);
        RuntimeGuard guard;
        t_Window& w = w0();
        w.TextDisplayMode = s.displayMode;
        w.TextRedirectOutput = s.redirect;
        w.TextInverse = false;
        w.ScrollLock = s.scrollLock;
        w.TextFirstColumn = s.firstColumn;
        w.TextLastColumn = s.lastColumn;
        w.TextFirstLine = s.firstLine;
        w.TextLastLine = s.lastLine;
        for (int64_t line = 1; line <= 10; ++line) t_PrintSymbol(0, static_cast<uint8_t>('a' + line), 0x2E, 4, line);
        w.TextHpos = 5;
        w.TextVpos = 3;
    }
    static TextState state() {
        RuntimeGuard guard;
        const t_Window& w = w0();
        return {{Memory + w.TextMemoryStart, Memory + w.MemoryEnd + 1},
                w.TextHpos,
                w.TextVpos,
                w.TextDisplayMode,
                w.TextColor,
                w.TextInverse,
                w.RGBColor,
                w.RGBColorBorder};
    }
};

const TabCase kCases[] = {
    {"plain", 'x'},
    {"narrow text window", 'y', 0, 1, false, 3, 17, 2, 8},
    {"escape command first", 'e', 99},
    {"inverse control letters", 1, 3},
    {"red control letters", 2, 4},
    {"scroll lock", 'z', 0, 1, true},
    {"output dropped", 'q', 0, 0},
    {"no glyph code", 300},
};

TEST_F(PrintTabTest, FarColumnsLeaveWhatPrintingEveryCharacterLeaves) {
    // Beyond 2 + 20 + 2 * 10 * 20 = 422 characters the count is cut; these go past it.
    for (const int64_t count : {int64_t{421}, int64_t{443}, int64_t{531}, int64_t{1000}})
        for (const TabCase& s : kCases) {
            SCOPED_TRACE(std::string(s.what) + ", " + std::to_string(count) + " characters");
            prepare(s);
            for (int64_t i = 0; i < count; ++i) t_PrintChar(0, s.code);
            const TextState oneByOne = state();
            prepare(s);
            t_PrintTab(0, 5 + count, s.code);
            EXPECT_TRUE(state() == oneByOne);
        }
}

TEST_F(PrintTabTest, TheLargestColumnEndsInTheSameStateAsItsPlaceInTheCycle) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (const TabCase& s : kCases) {
        SCOPED_TRACE(s.what);
        const int64_t period = s.lastColumn - s.firstColumn + 1;
        // A count past the settling one that is congruent to kMax - 5 in the line cycle.
        const int64_t count = 1000 + ((kMax - 5 - 1000) % period);
        prepare(s);
        for (int64_t i = 0; i < count; ++i) t_PrintChar(0, s.code);
        const TextState expected = state();
        prepare(s);
        t_PrintTab(0, kMax, s.code);
        EXPECT_TRUE(state() == expected);
    }
    // Behind the cursor, however far: nothing.
    prepare(kCases[0]);
    const TextState before = state();
    t_PrintTab(0, std::numeric_limits<int64_t>::min(), 'x');
    EXPECT_TRUE(state() == before);
}

}  // namespace
