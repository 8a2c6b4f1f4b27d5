// SPDX-License-Identifier: GPL-3.0-or-later
// Every public operation that takes 64-bit numbers, called with the values
// that break bounds checks: the ends of the range, values whose product with
// a cell or pixel size wraps back into range, and the first values outside.
// Each call must refuse or clip: no write outside the window's blocks, no
// undefined behaviour (run under UBSan), no long loop holding the lock.
#include "render/FontLoader.h"
#include "render/Graphics.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using enum zel::windows::WindowPosCode;

namespace {

// Each row of a test's table holds typical arguments, the first values past their ranges and a
// callback. callWithEveryExtreme puts one extreme at a time into the typical arguments, then sets
// all of them to kMin and to kMax, and runs a check after each call. For most tables that check is
// expectNothingOutside, which compares stretches of Memory recorded by SetUp with 0xFF and then
// looks at window 0's cursor. Windows 0 and 1 must be open before those stretches can be worked
// out. The initialisation test moves blocks, so it passes a check of its own.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The values next to a power of two look harmless once multiplied: (2^62 + 1) * 4 is 2^64 + 4,
// which leaves 4 in 64 bits, and (2^60 + 1) * 16 leaves 16. A bounds check made after such a
// product would let them through. firstOutside and its successor catch a limit that is off by one.
std::vector<int64_t> extremes(int64_t firstOutside) {
    return {kMin,
            kMin + 1,
            -(int64_t{1} << 62) - 1,
            -(int64_t{1} << 60) - 1,
            -2,
            -1,
            0,
            firstOutside,
            firstOutside + 1,
            (int64_t{1} << 56) + 1,
            (int64_t{1} << 60) + 1,
            (int64_t{1} << 62) + 1,
            kMax - 1,
            kMax};
}

using Args = std::vector<int64_t>;

// typical and firstOutside must have the same length, because callWithEveryExtreme walks typical
// and uses the same index in firstOutside. The callback may read only that many entries of its
// Args.
struct Operation {
    const char* name;
    Args typical;       // arguments inside their ranges
    Args firstOutside;  // per argument, the first value past its range
    std::function<void(const Args&)> call;
};

// Runs op once per argument and extreme value, the other arguments typical.
template <class Check>
void callWithEveryExtreme(const Operation& op, Check check) {
    for (size_t i = 0; i < op.typical.size(); ++i)
        for (int64_t v : extremes(op.firstOutside[i])) {
            // A fresh copy for each value keeps the previous extreme from staying in place, so a
            // failure points to one argument. Two arguments give 2 * 14 calls here and two more
            // below.
            Args args = op.typical;
            args[i] = v;
            // The number counts entries of Args from 1, not parameters of the function called:
            // argument 1 of t_PrintSymbol is a[0], its fourth parameter.
            SCOPED_TRACE(std::string(op.name) + " argument " + std::to_string(i + 1) + " = " + std::to_string(v));
            op.call(args);
            check();
        }
    SCOPED_TRACE(std::string(op.name) + " all arguments at both ends");
    // Sums and differences of two extremes, such as the length of a line from kMin to kMax, cannot
    // come up while the other arguments are typical.
    for (int64_t v : {kMin, kMax}) {
        op.call(Args(op.typical.size(), v));
        check();
    }
}

// Bytes that belong to no picture or text screen and must keep their 0xFF.
struct Untouched {
    int64_t from, to;  // inclusive
};

class OutOfRangeArgumentsTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        openStartupWindows();
        const t_Window& w0 = WindowTable[0];
        const t_Window& w1 = WindowTable[1];
        const int64_t cells = w0.TextWidth * w0.TextHeight;
        // The startup text screen has 80 * 25 = 2000 cells in planes of 2048 bytes, so 48 bytes
        // stay unused at the end of each plane. Window 1 packs two pixels into a byte: 640 * 400 /
        // 2 = 128000 bytes of a block of 130048, which leaves 2048. Window 0's picture fills its
        // block exactly and has no such tail.
        untouched = {
            {0, HighMemory},                                            // free memory
            {w0.TextMemoryStart + cells, w0.colourPlaneStart() - 1},    // end of the character plane
            {w0.colourPlaneStart() + cells, w0.TextMemoryEnd},          // end of the colour plane
            {w1.MemoryStart + w1.Width * w1.Height / 2, w1.MemoryEnd},  // end of window 1's block
        };
        log.clear();
    }

    void expectNothingOutside() {
        // Built once and shared, since this check runs after every call of a table and free memory
        // alone is about 13 MB to compare.
        static const std::vector<uint8_t> ff(65536, 0xFF);
        for (const Untouched& u : untouched)
            for (int64_t a = u.from; a <= u.to; a += 65536) {
                // The last piece is cut to the range, whose end is inclusive: a 48-byte tail gives
                // min(65536, 48) = 48. Without the cut the comparison would run into a
                // neighbouring block that is in use.
                const size_t n = static_cast<size_t>(std::min<int64_t>(65536, u.to - a + 1));
                if (std::memcmp(Memory + a, ff.data(), n) != 0) {
                    // The address is the start of the 64 KiB piece that differs, not of the
                    // changed byte itself.
                    ADD_FAILURE() << "memory changed near $" << std::hex << a;
                    return;
                }
            }
        const t_Window& w = WindowTable[0];
        // Columns and lines count from 1, so 80 and 25 are still inside, and 0 is not.
        EXPECT_TRUE(w.TextHpos >= 1 && w.TextHpos <= w.TextWidth) << w.TextHpos;
        EXPECT_TRUE(w.TextVpos >= 1 && w.TextVpos <= w.TextHeight) << w.TextVpos;
    }

    std::vector<Untouched> untouched;
};

TEST_F(OutOfRangeArgumentsTest, TextOperations) {
    const Operation ops[] = {
        {"t_PrintSymbol", {1, 1}, {81, 26}, [](const Args& a) { t_PrintSymbol(0, 'A', 0xC0, a[0], a[1]); }},
        {"t_Htab",
         {1},
         {81},
         [](const Args& a) {
             // Setting the column writes no cell by itself. The character printed next uses the
             // stored position, so a bad column that was accepted would show up as a stray write.
             t_Htab(0, a[0]);
             t_PrintChar(0, 'h');
         }},
        {"t_Vtab",
         {1},
         {26},
         [](const Args& a) {
             t_Vtab(0, a[0]);
             t_PrintChar(0, 'v');
         }},
        {"t_PrintTab", {10}, {82}, [](const Args& a) { t_PrintTab(0, a[0], 'x'); }},
        {"t_InvertRect",
         {1, 1, 2, 2},
         {81, 26, 81, 26},
         [](const Args& a) { t_InvertRect(0, a[0], a[1], a[2], a[3]); }},
        {"t_Color",
         {1},
         {16},
         [](const Args& a) {
             t_Color(0, a[0]);
             t_PrintChar(0, 'c');
         }},
        {"t_Color with background",
         {1, 0},
         {16, 16},
         [](const Args& a) {
             t_Color(0, a[0], a[1]);
             t_PrintChar(0, 'c');
         }},
        {"t_ColorBorder", {5}, {16}, [](const Args& a) { t_ColorBorder(0, a[0]); }},
        {"t_DisplayMode",
         {0},
         {100},
         [](const Args& a) {
             t_DisplayMode(0, a[0]);
             // The literal is split because a hex escape takes all the hex digits that follow it:
             // in one piece, the e would become part of \x1b.
             t_Print(0, std::string_view("A\x01\x1b"
                                         "e"));
             // Back to the typical mode, so that the next extreme does not start from what this
             // one left behind.
             t_DisplayMode(0, 0);
         }},
        {"t_RedirectOutput",
         {1},
         {3},
         [](const Args& a) {
             t_RedirectOutput(0, a[0]);
             t_Print(0, std::string_view("r\r"));
             t_RedirectOutput(0, 1);
         }},
    };
    for (const Operation& op : ops) callWithEveryExtreme(op, [&] { expectNothingOutside(); });
}

TEST_F(OutOfRangeArgumentsTest, GraphicsOperations) {
    // Pixels count from 0, so the first value outside is the width or height itself, 640 or 400 in
    // window 1, where text positions have 81 and 26.
    const Operation ops[] = {
        {"g_Plot", {5, 5}, {640, 400}, [](const Args& a) { g_Plot(1, a[0], a[1]); }},
        {"g_Line", {0, 0, 10, 10}, {640, 400, 640, 400}, [](const Args& a) { g_Line(1, a[0], a[1], a[2], a[3]); }},
        {"g_Line at 24 bits",
         {0, 0, 10, 10},
         {1280, 800, 1280, 800},
         [](const Args& a) { g_Line(0, a[0], a[1], a[2], a[3]); }},
        {"g_LineTo", {5, 5}, {640, 400}, [](const Args& a) { g_LineTo(1, a[0], a[1]); }},
        {"g_ClearScreen", {3, 10}, {16, 401}, [](const Args& a) { g_ClearScreen(1, a[0], a[1]); }},
        {"g_Scrn",
         {5, 5},
         {640, 400},
         [](const Args& a) {
             const t_RGBColor c = g_Scrn(1, a[0], a[1]);
             EXPECT_EQ(c.Alpha, 255);
         }},
    };
    for (const Operation& op : ops) callWithEveryExtreme(op, [&] { expectNothingOutside(); });
}

TEST_F(OutOfRangeArgumentsTest, GeometryAndMemoryOperations) {
    auto allCodes = [](uint8_t n) {
        // Only the calculations matter here, so the answers are dropped. The loop also asks for
        // one code below the range and one above it.
        for (int64_t code = -1; code <= kWindowPosOriginY + 1; ++code) (void)t_WindowPos(n, code);
    };
    // The typical copy of 100 bytes to block + 10 ends at block + 109, well inside window 1's
    // picture, so it changes none of the recorded stretches.
    const int64_t block = WindowTable[1].MemoryStart;
    const Operation ops[] = {
        {"t_WindowPos", {0}, {21}, [](const Args& a) { (void)t_WindowPos(0, a[0]); }},
        {"t_WindowSize",
         {10, 10, 1280, 800},
         {100000, 100000, 100000, 100000},
         [&](const Args& a) {
             // The codes are asked for while the extreme size may still be stored, because adding
             // up borders and positions could overflow only then. The typical size comes back
             // afterwards.
             t_WindowSize(0, a[0], a[1], a[2], a[3]);
             allCodes(0);
             t_WindowSize(0, 10, 10, 1280, 800);
         }},
        {"t_WindowSize of an auxiliary window",
         {10, 10, 300, 200},
         {100000, 100000, 100000, 100000},
         [&](const Args& a) {
             t_WindowSize(8, a[0], a[1], a[2], a[3]);
             allCodes(8);
             t_WindowSize(8, 10, 10, 300, 200);
         }},
        {"t_MoveMemory",
         {block, block + 10, 100},
         {kMemorySize, kMemorySize, kMemorySize + 1},
         [](const Args& a) {
             t_MoveMemory(a[0], a[1], a[2]);
             std::memset(Memory, 0xFF, 100);  // destination 0 is inside memory: undo that copy
         }},
    };
    for (const Operation& op : ops) callWithEveryExtreme(op, [&] { expectNothingOutside(); });
}

// Initialisation moves blocks around, so only the window's own answers are checked here.
TEST_F(OutOfRangeArgumentsTest, WindowInitialisation) {
    auto sane = [] {
        EXPECT_GE(HighMemory, 0);
        for (int64_t code = 0; code <= kWindowPosOriginY; ++code) (void)t_WindowPos(2, code);
        t_WindowSize(2, -1, -1, -1, -1);
    };
    const Operation plain{"t_InitWindow", {8, 64, 64, 0, 0}, {33, 8193, 8193, 100000, 100000}, [](const Args& a) {
                              t_InitWindow(2, a[0], true, a[1], a[2], a[3], a[4], testFont(8, 16), true);
                          }};
    callWithEveryExtreme(plain, sane);

    const std::string font = "MenloRegular 8x16.font";
    // Skipping returns from the test body, so this form comes last, after the plain one has run in
    // full.
    if (!std::filesystem::exists(zel::platform().resourceFolder() + "/" + font)) GTEST_SKIP() << "no " << font;
    // The limits here are in characters: 1024 columns of 8 pixels and 512 lines of 16 both make
    // 8192 pixels, the largest size the plain form's table counts as inside.
    const Operation fontForm{"t_InitWindow with a font", {8, 10, 5, 0}, {33, 1025, 513, 100000}, [&](const Args& a) {
                                 t_InitWindow(3, a[0], a[1], a[2], a[3], font);
                             }};
    callWithEveryExtreme(fontForm, sane);
}

}  // namespace
