// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Graphics.h"
#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<int64_t, int64_t>;

// Draws into window 2 and inspects the picture bytes and the drawing position directly. Tests can
// open the window again at another depth.
class GraphicsTest : public RuntimeFixture {
protected:
    // Window 2, 32 x 32, at the given depth, picture all zero.
    void open(int64_t depth) {
        t_InitWindow(2, depth, false, 32, 32, 0, 0, EmptyFont, true);
        ASSERT_TRUE(WindowTable[2].Initialized);
        // MemoryEnd is the last byte of the picture, hence the + 1. Starting from zero lets
        // drawn() report just what the test has drawn.
        std::fill(Memory + WindowTable[2].MemoryStart, Memory + WindowTable[2].MemoryEnd + 1, 0);
    }
    void setColour(uint8_t textColor, t_RGBColor rgb) {
        RuntimeGuard guard;
        WindowTable[2].TextColor = textColor;
        WindowTable[2].RGBColor = rgb;
    }
    // Changes the depth field alone and leaves the picture as it was opened. This is how the tests
    // get a window with a depth that drawing does not support.
    void setBitDepth(int64_t depth) {
        RuntimeGuard guard;
        WindowTable[2].BitDepth = depth;
    }
    void setPosition(int64_t x, int64_t y) {
        RuntimeGuard guard;
        WindowTable[2].PositionX = x;
        WindowTable[2].PositionY = y;
    }
    Point position() { return {WindowTable[2].PositionX, WindowTable[2].PositionY}; }
    // Worked out from MemoryStart on each call, so it stays right when open() has set the window
    // up anew.
    uint8_t* picture() { return Memory + WindowTable[2].MemoryStart; }
    // The non-zero pixels of a depth-8 picture.
    std::set<Point> drawn() {
        std::set<Point> points;
        for (int64_t y = 0; y < 32; ++y)
            for (int64_t x = 0; x < 32; ++x)
                if (picture()[y * 32 + x]) points.insert({x, y});
        return points;
    }
};

struct LineCase {
    int64_t x1, y1, x2, y2;
    std::set<Point> points;
    size_t plotsInside;  // plots that land in the picture, repeats included
    Point end;
};

TEST_F(GraphicsTest, LinePoints) {
    // The last line takes 4 steps of (-0.5, -1). Adding a half and cutting off gives x = 2, 2, 1,
    // 1 for y = 4, 3, 2, 1, and then the end point (0, 0) is plotted.
    const LineCase cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, 4, {3, 1}},
        {5, 5, 5, 5, {{5, 5}}, 1, {5, 5}},
        {-2, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}, 4, {2, 0}},  // (-1, 0) dropped, (0, 0) twice
        {30, 3, 40, 3, {{30, 3}, {31, 3}}, 2, {31, 3}},      // ends outside: position at last inside
        {2, 4, 0, 0, {{2, 4}, {2, 3}, {1, 2}, {1, 1}, {0, 0}}, 5, {0, 0}},
    };
    open(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        // The previous round left the depth at 7, so it has to be restored before the picture is
        // cleared.
        setBitDepth(8);
        setColour(0xF0, t_PaletteColor(15));
        g_ClearScreen(2, 0);
        // None of the lines ends at (9, 9), so a position that was not updated would show.
        setPosition(9, 9);
        g_Line(2, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(drawn(), c.points);
        EXPECT_EQ(position(), c.end);

        // At an unusable depth every plot inside the picture logs once.
        setBitDepth(7);
        log.clear();
        g_Line(2, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(log.count("g_Plot: Illegal bit depth (7)."), c.plotsInside);
        EXPECT_EQ(log.lines().size(), c.plotsInside);
    }
}

// The points of the line as drawn step by step (n interpolated points, then
// the end point) that fall into a 32 x 32 picture, and the last of them.
std::pair<std::set<Point>, Point> walkedLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    // The longer axis sets the number of steps. With equal end points n is 0, the loop with its
    // division is skipped and just the end point is plotted.
    const int64_t dx = x2 - x1, dy = y2 - y1, n = std::max(std::abs(dx), std::abs(dy));
    std::set<Point> points;
    // Stays at (-1, -1) if no point falls inside the picture.
    Point last{-1, -1};
    auto plot = [&](int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
        points.insert({x, y});
        last = {x, y};
    };
    double fx = double(x1), fy = double(y1);
    // The cast cuts towards zero, so -1 + 0.5 becomes 0: a point one pixel outside the left or top
    // edge lands on the edge. The expected points below depend on this.
    for (int64_t i = 1; i <= n; ++i, fx += double(dx) / double(n), fy += double(dy) / double(n))
        plot(static_cast<int64_t>(fx + 0.5), static_cast<int64_t>(fy + 0.5));
    plot(x2, y2);
    return {points, last};
}

// The longest lines span the whole int64_t range. Their length does not fit that type and they
// have about 2^64 steps, so g_Line must find the part inside without visiting each point.
TEST_F(GraphicsTest, FarLinesDrawOnlyTheirPartInsideThePicture) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    auto row = [](int64_t from, int64_t y) {
        std::set<Point> p;
        for (int64_t x = from; x < 32; ++x) p.insert({x, y});
        return p;
    };
    std::set<Point> diagonal, antiDiagonal;
    for (int64_t i = 0; i < 32; ++i) diagonal.insert({i, i});
    // From (10, 10) down to the left: k = 10 gives (0, 20), and the next step, (-1, 21), is the
    // one that rounds into the picture.
    for (int64_t k = 0; k <= 10; ++k) antiDiagonal.insert({10 - k, 10 + k});
    antiDiagonal.insert({0, 21});  // x = -1 rounds to 0
    std::set<Point> column;
    for (int64_t y = 0; y < 32; ++y) column.insert({3, y});
    // Lines just long enough not to be walked, with steps that add up exactly,
    // compared with walking them.
    const int64_t far = int64_t{1} << 21;
    // Here n is 2^21 and the x step 6144 / 2^21 = 3 / 1024, which a double holds exactly, so
    // adding it repeatedly builds up no error. In the flat line the x step is 1.
    const auto [steepPoints, steepEnd] = walkedLine(-3067, -far / 2, 3077, far / 2);
    const auto [flatPoints, flatEnd] = walkedLine(-far, 5, 10, 5);
    // Without this, a reference line that missed the picture would make its case pass on nothing
    // drawn.
    ASSERT_FALSE(steepPoints.empty());

    // The plot counts are 0 because this test does not look at them. The line below the picture
    // expects (9, 9), the position set before drawing, since it has no point inside.
    const LineCase cases[] = {
        {kMin, 7, kMax, 7, row(0, 7), 0, {31, 7}},
        {3, kMin, 3, kMax, column, 0, {3, 31}},
        {kMin, kMin, kMax, kMax, diagonal, 0, {31, 31}},
        {kMax, kMax, kMin, kMin, diagonal, 0, {0, 0}},
        {10, 10, kMax, 10, row(10, 10), 0, {31, 10}},
        {10, 10, kMin, kMax, antiDiagonal, 0, {0, 21}},
        {kMin, 1000, kMax, 1000, {}, 0, {9, 9}},        // passes below the picture
        {kMin, kMax, kMax, kMin, {{0, 0}}, 0, {0, 0}},  // touches it at (-1, 0) and (0, -1)
        {-3067, -far / 2, 3077, far / 2, steepPoints, 0, steepEnd},
        {-far, 5, 10, 5, flatPoints, 0, flatEnd},
    };
    open(8);
    setColour(0xF0, t_PaletteColor(15));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        g_ClearScreen(2, 0);
        setPosition(9, 9);
        g_Line(2, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(drawn(), c.points);
        EXPECT_EQ(position(), c.end);
    }
}

TEST_F(GraphicsTest, LineToContinuesFromLastPointInside) {
    open(8);
    setColour(0xF0, t_PaletteColor(15));
    g_LineTo(2, 2, 0);  // starts at (0, 0) after initialisation
    EXPECT_EQ(drawn(), (std::set<Point>{{0, 0}, {1, 0}, {2, 0}}));

    g_ClearScreen(2, 0);
    g_Plot(2, 5, 6);
    // One point is left of the picture and one below it. Neither may move the position, or the
    // next line would start in the wrong place.
    g_Plot(2, -1, 3);
    g_Plot(2, 3, 32);
    EXPECT_EQ(position(), Point(5, 6));
    g_LineTo(2, 7, 6);
    EXPECT_EQ(drawn(), (std::set<Point>{{5, 6}, {6, 6}, {7, 6}}));
    EXPECT_EQ(position(), Point(7, 6));
}

struct PlotCase {
    int64_t depth;
    uint8_t textColor;
    t_RGBColor rgb;
    uint8_t before;  // every picture byte
    int64_t x, y;
    int64_t offset;  // of the first written byte
    std::vector<uint8_t> after;
};

TEST_F(GraphicsTest, PlotPerDepth) {
    const t_RGBColor c{0x40, 0x10, 0x20, 0x33};  // grey (0x10 + 0x20 + 0x33) / 3 = 0x21
    // Offsets are row bytes times y plus the byte within the row. At depth 1 a row has 4 bytes, so
    // (10, 2) is byte 2 * 4 + 1 with bit 0x80 >> 2 = 0x20. At depth 4 an even x takes the upper
    // half of the byte.
    const PlotCase cases[] = {
        {1, 0x90, c, 0x00, 1, 0, 0, {0x40}},  // foreground 9 sets the bit
        {1, 0x8F, c, 0xFF, 1, 0, 0, {0xBF}},  // foreground 8 clears it
        {1, 0xF0, c, 0x00, 10, 2, 2 * 4 + 1, {0x20}},
        {4, 0x2F, c, 0x00, 1, 0, 0, {0x02}},
        {4, 0x2F, c, 0x00, 0, 0, 0, {0x20}},
        {4, 0x2F, c, 0xFF, 3, 1, 16 + 1, {0xF2}},
        {8, 0, c, 0x00, 3, 1, 32 + 3, {0x21}},
        {16, 0, c, 0x00, 3, 1, 2 * 35, {0x40, 0x21}},
        {24, 0, c, 0x00, 3, 1, 3 * 35, {0x10, 0x20, 0x33}},
        {32, 0, c, 0x00, 3, 1, 4 * 35, {0x40, 0x10, 0x20, 0x33}},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << p.depth << " x " << p.x);
        open(p.depth);
        // A background of ones shows that clearing one bit, or writing half a byte, leaves the
        // neighbouring pixels alone: 0xFF with 2 put in its upper half is 0x2F, in its lower half
        // 0xF2.
        std::fill(Memory + WindowTable[2].MemoryStart, Memory + WindowTable[2].MemoryEnd + 1, p.before);
        setColour(p.textColor, p.rgb);
        g_Plot(2, p.x, p.y);
        EXPECT_EQ(std::vector<uint8_t>(picture() + p.offset, picture() + p.offset + p.after.size()), p.after);
        EXPECT_EQ(position(), Point(p.x, p.y));
    }
}

TEST_F(GraphicsTest, ClearScreenRows) {
    open(24);
    struct Case {
        int64_t rows, filled;
    };
    // A count of zero, below zero or above the height clears the whole picture.
    for (const Case c : {Case{10, 10}, Case{0, 32}, Case{-1, 32}, Case{33, 32}, Case{32, 32}}) {
        SCOPED_TRACE(c.rows);
        std::fill(picture(), picture() + 32 * 32 * 3, 0);
        setPosition(4, 5);
        g_ClearScreen(2, 5, c.rows);
        int64_t rows = 0;
        for (int64_t y = 0; y < 32; ++y) {
            // A row has 32 pixels of 3 bytes, 96 in all. Colour 5 puts 0x54 into each of them, so
            // a row can be judged byte by byte.
            const uint8_t* row = picture() + y * 96;
            const bool full = std::all_of(row, row + 96, [](uint8_t b) { return b == 0x54; });
            const bool empty = std::all_of(row, row + 96, [](uint8_t b) { return b == 0; });
            EXPECT_TRUE(full || empty) << y;
            // Counts a full row only if the rows above it were full too. Filled rows further down,
            // after a gap, would therefore not make up the expected number.
            rows += full && y == rows;
        }
        EXPECT_EQ(rows, c.filled);
        EXPECT_EQ(position(), Point(4, 5));
    }
}

TEST_F(GraphicsTest, ClearScreenColourPerDepth) {
    struct Case {
        int64_t depth, colour;
        std::vector<uint8_t> pixel;  // bytes repeated over the picture
    };
    // At depth 16 the first byte is 0xFF and the second the grey value: (255 + 128) / 3 = 127.
    const Case cases[] = {
        {1, 3, {0xFF}},  // any colour but 0 is white
        {1, 0, {0x00}},
        {4, 0x2A, {0xAA}},  // low four bits in both halves
        {8, 10, {0xA8}},
        {16, 9, {0xFF, (0xFF + 0x80) / 3}},
        {24, 99, {0, 0, 0}},  // outside the palette: black
        {32, 1, {0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " colour " << c.colour);
        open(c.depth);
        // No expected pixel contains 0x77, so a byte that was not cleared counts as wrong.
        std::fill(Memory + WindowTable[2].MemoryStart, Memory + WindowTable[2].MemoryEnd + 1, 0x77);
        setColour(0x12, t_PaletteColor(1));
        g_ClearScreen(2, c.colour);
        const int64_t bytes = 32 * 32 * c.depth / 8;
        int64_t wrong = 0;
        for (int64_t i = 0; i < bytes; ++i) wrong += picture()[i] != c.pixel[i % c.pixel.size()];
        EXPECT_EQ(wrong, 0);
        // Clearing takes its colour from the argument and must leave the window's own drawing
        // colours as they were.
        EXPECT_EQ(WindowTable[2].TextColor, 0x12);
        EXPECT_EQ(WindowTable[2].RGBColor, t_PaletteColor(1));
    }
}

TEST_F(GraphicsTest, ScrnPerDepth) {
    struct Case {
        int64_t depth;
        std::vector<uint8_t> stored;  // first bytes of the picture
        int64_t x;
        t_RGBColor expected;
    };
    // Reading gives back what the depth can hold: palette colour 0 or 15 for a bit, a palette
    // entry for half a byte, and equal red, green and blue for a grey byte. At depth 16 the byte
    // before the grey one comes back as the first component.
    const Case cases[] = {
        {1, {0x40}, 1, t_PaletteColor(15)},
        {1, {0xBF}, 1, t_PaletteColor(0)},
        {4, {0x2F}, 0, t_PaletteColor(2)},
        {4, {0x2F}, 1, t_PaletteColor(15)},
        {8, {0x80}, 0, {0, 0x80, 0x80, 0x80}},
        {16, {0x12, 0x80}, 0, {0x12, 0x80, 0x80, 0x80}},
        {24, {0x12, 0x34, 0x56}, 0, {0, 0x12, 0x34, 0x56}},
        {32, {0x00, 0x12, 0x34, 0x56}, 0, {0, 0x12, 0x34, 0x56}},
        {24, {0x12, 0x34, 0x56}, 32, {255, 0, 0, 0}},  // outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " x " << c.x);
        open(c.depth);
        std::copy(c.stored.begin(), c.stored.end(), picture());
        EXPECT_EQ(g_Scrn(2, c.x, 0), c.expected);
    }
    // A depth that cannot be read gives the same answer as a point outside the picture, and does
    // so without a log line.
    setBitDepth(2);
    log.clear();
    EXPECT_EQ(g_Scrn(2, 0, 0), (t_RGBColor{255, 0, 0, 0}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GraphicsTest, Refusals) {
    // Each operation takes the window number, so the same call can be tried on a window that is
    // not set up and on one that is not for graphics.
    const std::pair<const char*, std::function<void(uint8_t)>> operations[] = {
        {"g_Plot", [](uint8_t n) { g_Plot(n, 1, 1); }},
        {"g_Line", [](uint8_t n) { g_Line(n, 0, 0, 3, 3); }},
        {"g_LineTo", [](uint8_t n) { g_LineTo(n, 3, 3); }},
        {"g_ClearScreen", [](uint8_t n) { g_ClearScreen(n, 15); }},
        {"g_Scrn",
         [](uint8_t n) {
             EXPECT_EQ(g_Scrn(n, 1, 1), (t_RGBColor{255, 0, 0, 0}));
         }},
    };
    for (const auto& [name, op] : operations) {
        SCOPED_TRACE(name);
        const std::string notInitialized = std::string(name) + ": Graphic window #3 not initialized.";
        // Takes the runtime back to the state before t_InitMemory(). The first refusal must name
        // the window just as the later one does, although no window has been set up at all.
        zel::windows::ResetRuntimeForTests();
        log.clear();
        op(3);  // runtime not ready
        EXPECT_EQ(log.lines(), std::vector<std::string>{notInitialized});
        t_InitMemory();
        log.clear();
        op(3);  // window not initialised
        op(8);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{notInitialized, std::string(name) + ": Window is not a graphic window."}));
    }
    // Nothing was written.
    EXPECT_EQ(Memory[0xFFFFFF], 0xFF);
}

}  // namespace
