// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph store with pages made in code: which pages it takes, and many
// threads asking at once while pages come and go.
#include "runtime/windows/GlyphStore.h"

#include "platform/Log.h"
#include "runtime/windows/CellCodes.h"
#include "support/TestFonts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using zel::windows::GlyphPage;
using zel::windows::InstallGlyphPageLoader;

namespace {

using zel::windows::Face;
using zel::windows::Glyph;
using zel::windows::GlyphStore;

constexpr int64_t kW = 4, kH = 6;

// Every pixel of glyph i of a page shows which page and glyph it is.
uint8_t stamp(uint32_t page, int i, int cells) { return static_cast<uint8_t>(page * 7 + i * 3 + cells); }

GlyphPage makePage(uint32_t page, int cells, int64_t width = kW, int64_t height = kH) {
    GlyphPage p;
    p.FirstCodePoint = page << 8;
    p.Cells = cells;
    p.Width = cells * width;
    p.Height = height;
    p.Present.fill(0xFF);
    p.Present[0] = 0x7F;  // glyph 0 missing
    p.Data.resize(static_cast<size_t>(256 * p.Width * p.Height));
    for (int i = 0; i < 256; ++i)
        std::fill_n(p.Data.begin() + i * p.Width * p.Height, p.Width * p.Height, stamp(page, i, cells));
    return p;
}

// Pages 1..0xFF of every face exist, regular ones only for 0x4E wide.
std::optional<GlyphPage> loadMade(const std::string& name) {
    unsigned page = 0;
    char face[32] = {};
    if (std::sscanf(name.c_str(), "%31s 4x6 U+%x", face, &page) != 2) return std::nullopt;
    const bool wide = name.find(" wide") != std::string::npos;
    if (wide && (page != 0x4E || std::string(face) != "MenloRegular")) return std::nullopt;
    return makePage(page, wide ? 2 : 1);
}

t_Font windowFont() {
    return zel::testfonts::greyFont(kW, kH, zel::testfonts::kAllCodes, [](size_t i) { return i; });
}

TEST(GlyphStorePagesTest, NamesFollowTheFaceTheCellSizeAndThePage) {
    EXPECT_EQ(GlyphStore::pageFileName(Face::Bold, 16, 32, 0, false), "MenloBold 16x32.font");
    EXPECT_EQ(GlyphStore::pageFileName(Face::Regular, 16, 32, 0x25, false), "MenloRegular 16x32 U+25.font");
    EXPECT_EQ(GlyphStore::pageFileName(Face::BoldItalic, 8, 16, 0x1, false), "MenloBoldItalic 8x16 U+01.font");
    EXPECT_EQ(GlyphStore::pageFileName(Face::Italic, 16, 32, 0x4E, true), "MenloItalic 16x32 U+4E wide.font");
    EXPECT_EQ(GlyphStore::pageFileName(Face::Regular, 16, 32, 0x1F6, true), "MenloRegular 16x32 U+1F6 wide.font");
}

TEST(GlyphStorePagesTest, APageThatDoesNotFitTheFontIsRefusedOnce) {
    zel::LogCapture log(true);
    struct Case {
        const char* what;
        GlyphPage page;
    } cases[] = {
        {"another cell size", makePage(0x03, 1, kW + 1)},
        {"another height", makePage(0x03, 1, kW, kH - 1)},
        {"another page", makePage(0x04, 1)},
        {"two cells where one is asked", makePage(0x03, 2)},
    };
    const t_Font font = windowFont();
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        int asked = 0;
        GlyphStore store([&](const std::string&) {
            ++asked;
            return c.page;
        });
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(store.glyph(font, Face::Regular, U'\u0301', false).replacement);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(store.stats().pagesHeld, 0u);
    }
}

TEST(GlyphStorePagesTest, WithoutALoaderNothingIsFoundAndNothingForgotten) {
    const t_Font font = windowFont();
    GlyphStore store;  // uses the installed loader
    InstallGlyphPageLoader(nullptr);
    EXPECT_TRUE(store.glyph(font, Face::Regular, U'\u0301', false).replacement);
    InstallGlyphPageLoader(loadMade);
    const Glyph g = store.glyph(font, Face::Regular, U'\u0301', false);
    InstallGlyphPageLoader(nullptr);
    EXPECT_FALSE(g.replacement);
    EXPECT_EQ(g.coverage[0], stamp(0x03, 1, 1));
}

TEST(GlyphStorePagesTest, ThreadsAskingAtOnceAlwaysGetTheirGlyph) {
    const t_Font font = windowFont();
    // Two pages' room for a dozen pages: pages are given back and read again all the time.
    GlyphStore store(loadMade, 2 * 256 * kW * kH);
    std::atomic<int> wrong{0};
    auto ask = [&](int seed) {
        for (int n = 0; n < 3000; ++n) {
            const uint32_t page = 1 + static_cast<uint32_t>((n * 7 + seed) % 12);
            const int i = 1 + (n * 13 + seed) % 255;
            const bool wide = n % 5 == 0;
            const char32_t cp = wide ? 0x4E00 + static_cast<char32_t>(i) : page << 8 | static_cast<char32_t>(i);
            const Face face = static_cast<Face>(n % 4);
            const Glyph g = store.glyph(font, face, cp, wide);
            const uint8_t expected = stamp(cp >> 8, i, wide ? 2 : 1);
            if (g.replacement || g.width != (wide ? 2 : 1) * kW || g.coverage[0] != expected ||
                g.coverage[g.width * g.height - 1] != expected)
                ++wrong;
        }
    };
    std::thread other(ask, 1);
    ask(2);
    other.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(store.stats().bytesHeld, size_t{2 * 256 * kW * kH} + 256 * 2 * kW * kH);
}

TEST(GlyphStorePagesTest, MissingGlyphsOfAFaceFallBackAndThenToTheWindowFontsCells) {
    const t_Font font = windowFont();
    GlyphStore store(loadMade);
    // Glyph 0 of each page is missing: U+0300 has no glyph in any face.
    const Glyph missing = store.glyph(font, Face::Bold, U'\u0300', false);
    EXPECT_TRUE(missing.replacement);
    // The 256 cells of the bold face have no file: the window font's own cells stand in.
    const Glyph shade = store.glyph(font, Face::Bold, U'\u2592', false);
    EXPECT_EQ(shade.face, Face::Regular);
    EXPECT_EQ(shade.coverage, font.Data.data() + kCellMediumShade * kW * kH);
    // A character the 256 cells show only nearly (╔ as ┏) still has its page.
    EXPECT_EQ(store.glyph(font, Face::Regular, U'\u2554', false).coverage[0], stamp(0x25, 0x54, 1));
}

}  // namespace
