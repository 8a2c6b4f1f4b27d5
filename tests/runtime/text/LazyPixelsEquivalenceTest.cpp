// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures that lag behind their text must look exactly like pictures drawn
// at once wherever anyone can look: random mixes of text, graphics, memory
// and picture operations run both ways leave byte-identical memory.
#include "runtime/text/NativeCodes.h"
#include "runtime/windows/WindowChanges.h"
#include "support/LazyPixelsScenario.h"
#include "support/RuntimeFixture.h"

#include <random>
#include <span>
#include <string>
#include <vector>

using zel::text::ColorByte;
using zel::windows::WindowChangeCount;

namespace {

using namespace zel::lazytest;

struct EquivalenceCase {
    uint32_t seed;
    int depthIndex;  // into kDepths
    bool imagesFromAnotherThread;
};

class LazyPixelsEquivalenceTest : public RuntimeFixture, public ::testing::WithParamInterface<EquivalenceCase> {};

std::vector<uint8_t> scenarioBytes(const EquivalenceCase& c, size_t size) {
    std::mt19937 random(c.seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    bytes[0] = static_cast<uint8_t>(c.depthIndex);
    return bytes;
}

TEST_P(LazyPixelsEquivalenceTest, LaggingAndImmediatePicturesAgreeAtEveryLook) {
    const EquivalenceCase& c = GetParam();
    const std::vector<uint8_t> bytes = scenarioBytes(c, 6000);
    const Looks lagging = Scenario(true).run(bytes, c.imagesFromAnotherThread);
    const Looks immediate = Scenario(false).run(bytes, false);
    ASSERT_GT(lagging.looks.size(), 20u);
    const int64_t at = firstDifference(lagging, immediate);
    EXPECT_EQ(at, -1) << "first difference after step \"" << (at >= 0 ? lagging.ops[at] : "") << "\" (look " << at
                      << " of " << lagging.looks.size() << ")";
}

std::vector<EquivalenceCase> cases() {
    std::vector<EquivalenceCase> all;
    for (uint32_t seed = 1; seed <= 8; ++seed)
        for (int depth = 0; depth < 6; ++depth) all.push_back({seed * 7919 + depth, depth, seed % 2 == 0});
    return all;
}

INSTANTIATE_TEST_SUITE_P(SeedsAndDepths, LazyPixelsEquivalenceTest, ::testing::ValuesIn(cases()), [](const auto& info) {
    return "seed" + std::to_string(info.param.seed) + "_depth" + std::to_string(kDepths[info.param.depthIndex]) +
           (info.param.imagesFromAnotherThread ? "_looker" : "");
});

class LazyPixelsTest : public RuntimeFixture {
protected:
    // Runs `steps` on fresh start-up windows at `depth`, picture lagging or
    // not; gives the memory of every window at each of their looks and at the end.
    template <class Steps>
    std::vector<uint8_t> looksAt(bool lag, int64_t depth, Steps steps) {
        start();
        t_InitWindow(0, depth, false, 160, 96, 0, 0, zel::lazytest::greyFont(16, 16, false, 3), true);
        {
            RuntimeGuard guard;
            WindowTable[0].LazyPixels = lag;
        }
        std::vector<uint8_t> seen;
        const auto check = [&seen] {
            look();
            seen.insert(seen.end(), Memory + HighMemory + 1, Memory + kTopOfMemory + 1);
        };
        steps(check);
        check();
        return seen;
    }
    static void region(int64_t first, int64_t last) {
        RuntimeGuard guard(kTextOperation);  // as the text runtime's callers edit it, picture lagging
        WindowTable[0].TextFirstLine = first;
        WindowTable[0].TextLastLine = last;
    }
};

// Lines that were drawn before the picture began to lag move with the scrolls;
// a scroll region changed between scrolls moves other lines than before.
TEST_F(LazyPixelsTest, ScrollsOfChangingRegionsMoveTheLinesDrawnBefore) {
    const auto steps = [](auto check) {
        for (int l = 1; l <= 6; ++l) {
            t_Color(0, ColorByte{static_cast<uint8_t>(l * 0x23)});
            t_Vtab(0, l);
            t_Htab(0, 1);
            t_Print(0, std::string(9, static_cast<char>('A' + l)));  // no wrap, no scroll
        }
        t_Color(0, ColorByte{0x71});  // blanks unlike every line
        check();
        region(2, 5);
        t_ScrollUp(0);
        t_ScrollUp(0);
        region(1, 6);
        t_ScrollUp(0);
        region(3, 4);
        t_ScrollDown(0);
        t_ScrollUp(0);
        check();
        region(1, 6);
        for (int k = 0; k < 8; ++k) t_ScrollUp(0);  // more than the screen
    };
    for (int64_t depth : kDepths) {
        SCOPED_TRACE(depth);
        EXPECT_TRUE(looksAt(true, depth, steps) == looksAt(false, depth, steps));
    }
}

// A flood of lines counts as one change of the window per scroll, not one per glyph,
// and a look shows the last lines exactly as drawing them at once would.
TEST_F(LazyPixelsTest, AFloodOfLinesIsOneChangePerScrollNotPerGlyph) {
    openStartupWindows();
    std::string lines;
    for (int k = 0; k < 300; ++k) lines += "line " + std::to_string(k) + " of a flood\r\n";
    const uint64_t before = WindowChangeCount(0);
    t_Print(0, lines);
    EXPECT_LE(WindowChangeCount(0) - before, 601u);  // CR and LF each move down a line
    look();
    const std::vector<uint8_t> lagged(Memory + HighMemory + 1, Memory + kTopOfMemory + 1);

    start();
    openStartupWindows();
    {
        RuntimeGuard guard;
        WindowTable[0].LazyPixels = false;
    }
    const uint64_t plainBefore = WindowChangeCount(0);
    t_Print(0, lines);
    EXPECT_GT(WindowChangeCount(0) - plainBefore, 3000u);
    EXPECT_TRUE(std::vector<uint8_t>(Memory + HighMemory + 1, Memory + kTopOfMemory + 1) == lagged);
}

// Scrolling down lags as scrolling up does: reverse line feeds at the top
// line, a region scrolled down and lines inserted count one change of the
// window per line, and a look shows what drawing at once shows, after
// scrolls either way, past the window and within it.
TEST_F(LazyPixelsTest, ScrollingDownIsOneChangePerLineLikeScrollingUp) {
    std::string lines;
    for (int k = 0; k < 25; ++k) lines += "line " + std::to_string(k) + " before\r\n";
    std::vector<uint8_t> down(200, kCtrlUp);
    down.insert(down.begin(), kCtrlHome);
    const uint8_t regionAndInsert[] = {kCtrlEscape, kEscScrollRegionDown, 30, kCtrlEscape, kEscInsertLines, 5};
    down.insert(down.end(), std::begin(regionAndInsert), std::end(regionAndInsert));
    down.insert(down.end(), lines.begin(), lines.end());
    const std::vector<uint8_t> upAndDown = {kCtrlEscape, kEscScrollRegionUp, 3, kCtrlEscape, kEscScrollRegionDown, 2,
                                            kCtrlUp};
    for (int64_t depth : {24, 32, 16}) {
        SCOPED_TRACE(depth);
        std::vector<uint8_t> pictures[2];
        for (bool lag : {true, false}) {
            start();
            t_InitWindow(0, depth, true, 1280, 800, 16, 16, testFont(16, 32), true);
            t_Print(0, lines);
            {
                RuntimeGuard guard;
                const t_Window& w = WindowTable[0];
                WindowTable[0].LazyPixels = lag;
                // Lines unlike each other where no glyph reaches (alpha bytes, the 16-bit first byte).
                for (int64_t a = w.MemoryStart; a <= w.MemoryEnd; ++a) Memory[a] ^= static_cast<uint8_t>(a / 5119);
            }
            const uint64_t before = WindowChangeCount(0);
            t_Print(0, std::span<const uint8_t>(down));
            if (lag) {
                EXPECT_LE(WindowChangeCount(0) - before, 200u + 25u + 5u + 2u * 25u + 1u);
            }
            look();
            t_Print(0, std::span<const uint8_t>(upAndDown));
            look();
            pictures[lag].assign(Memory + HighMemory + 1, Memory + kTopOfMemory + 1);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

}  // namespace
