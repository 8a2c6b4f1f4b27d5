// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph store with the faces and glyph pages made at build time.
#include "runtime/windows/GlyphStore.h"

#include "render/FontLoader.h"
#include "render/GlyphPageLoader.h"
#include "runtime/windows/CellCodes.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <map>
#include <numeric>

namespace {

using zel::windows::Face;
using zel::windows::Glyph;
using zel::windows::GlyphStore;

// One page of one-cell glyphs: 256 characters of 16 x 32 pixels at one byte per pixel, 131072
// bytes. The budget test counts in this unit.
constexpr size_t kPageBytes = 256 * 16 * 32;

// Starts the runtime on the resources made at build time and loads the window font that the tests
// hand to the store. GoogleTest makes a new fixture for each test, so the load counts start from
// nothing.
class GlyphStoreTest : public RuntimeFixture {
protected:
    // The runtime gets its resource folder first, because the font is then asked for by its bare
    // file name. A fatal failure here skips the test body, so fontCell() does not index a font
    // that has no data.
    void SetUp() override {
        zel::HeadlessOptions options;
        options.resourceFolder = ZEL_TEST_RESOURCE_DIR;
        start(options);
        font = t_LoadFontResource("MenloRegular 16x32.font");
        ASSERT_TRUE(font.present()) << "build the default_font target first";
    }

    // A store that counts what it asks for.
    GlyphStore::Loader countingLoader() {
        // The lambda keeps the fixture pointer, so the store must not outlive the test. It counts
        // before loading, so a name without a file is counted too.
        return [this](const std::string& name) {
            ++asked[name];
            return zel::render::LoadGlyphPage(name);
        };
    }

    // Copies the coverage bytes, stored row by row without padding, so that they can be compared
    // after the store has let go of the page.
    static std::vector<uint8_t> pixels(const Glyph& g) {
        return {g.coverage, g.coverage + static_cast<std::ptrdiff_t>(g.width * g.height)};
    }
    // Total coverage, where a fully covered pixel adds 255. The start value 0L makes the sum a
    // long; a start value of the byte type would wrap.
    static long ink(const Glyph& g) {
        const std::vector<uint8_t> p = pixels(g);
        return std::accumulate(p.begin(), p.end(), 0L);
    }
    // Half coverage or more counts as ink, so the faint edges of smoothed strokes do not. The
    // point must lie inside the glyph, as nothing is checked here.
    static bool inked(const Glyph& g, int64_t x, int64_t y) { return g.coverage[y * g.width + x] >= 128; }
    // How many separate runs of ink a row (or, vertical, a column) has.
    static int runs(const Glyph& g, int64_t at, bool vertical) {
        // Counts the changes from blank to ink. The pixel before the first counts as blank, so a
        // stroke touching the edge is a run too: blank, ink, ink, blank, ink gives 2.
        int count = 0;
        bool previous = false;
        for (int64_t i = 0; i < (vertical ? g.height : g.width); ++i) {
            const bool now = vertical ? inked(g, at, i) : inked(g, i, at);
            count += now && !previous;
            previous = now;
        }
        return count;
    }
    // The cells lie one after another in the font data. At 16 x 32 a cell has 512 bytes, so code 2
    // is bytes 1024 to 1535.
    std::vector<uint8_t> fontCell(uint8_t code) const {
        const auto size = static_cast<std::ptrdiff_t>(font.Width * font.Height);
        return {font.Data.begin() + code * size, font.Data.begin() + (code + 1) * size};
    }

    t_Font font;
    // Loader calls by file name. A name that was not asked for has no entry, so comparing the
    // whole map also shows that no other file was wanted.
    std::map<std::string, int> asked;
};

// These characters have a cell in the window font itself, so the store must answer with exactly
// that cell and leave the loader alone.
TEST_F(GlyphStoreTest, WhatTheWindowFontShowsNeedsNoFile) {
    GlyphStore store(countingLoader());
    for (char32_t cp : {U'A', U'\u00E4', U'\u2500', U'\u253C', U'\u2588', U'\u20AC', U'\u25C6', U'\uFFFD'}) {
        const Glyph g = store.glyph(font, Face::Regular, cp, false);
        EXPECT_EQ(pixels(g), fontCell(CellCodeOf(cp))) << static_cast<uint32_t>(cp);
        EXPECT_FALSE(g.replacement);
    }
    EXPECT_TRUE(asked.empty());
}

// A page covers the 256 characters that share the upper part of their code, which the file name
// carries: 0x2554 >> 8 is 0x25.
TEST_F(GlyphStoreTest, APageIsReadOnFirstUseOnly) {
    GlyphStore store(countingLoader());
    store.glyph(font, Face::Regular, U'\u2554', false);  // ╔
    EXPECT_EQ(asked, (std::map<std::string, int>{{"MenloRegular 16x32 U+25.font", 1}}));
    // These four lie in page 25 as well, so the count for that file must stay at 1.
    for (char32_t cp : {U'\u2550', U'\u2557', U'\u25CF', U'\u2554'}) store.glyph(font, Face::Regular, cp, false);
    // The window font is the regular face, so even a plain A in bold needs a file. B then comes
    // from the same one.
    store.glyph(font, Face::Bold, U'A', false);
    store.glyph(font, Face::Bold, U'B', false);
    store.glyph(font, Face::Regular, U'\u03A9', false);
    store.glyph(font, Face::Regular, U'\u03C0', false);
    EXPECT_EQ(asked, (std::map<std::string, int>{{"MenloRegular 16x32 U+25.font", 1},
                                                 {"MenloBold 16x32.font", 1},
                                                 {"MenloRegular 16x32 U+03.font", 1}}));
    EXPECT_EQ(store.stats().pagesHeld, 3u);
}

// Each case must give a replacement of the size asked for, so that a missing character does not
// shift the cells after it.
TEST_F(GlyphStoreTest, ACharacterNoFaceHasShowsTheReplacementInItsCells) {
    GlyphStore store(countingLoader());
    struct Case {
        char32_t cp;
        bool wide;
        Face face;
    } cases[] = {
        {U'\uE000', false, Face::Regular},     // a page without a file
        {U'\u0378', false, Face::Regular},     // a page without this glyph
        {U'\u0378', false, Face::BoldItalic},  // nor in any plainer face
        {U'\u0085', false, Face::Regular},     // a C1 control
        {U'\uE000', true, Face::Regular},      // two cells
        {U'A', true, Face::Regular},           // two cells of a narrow character
        {U'\U0001F600', true, Face::Bold},     // beyond the pages made
        {U'\U0010FFFF', false, Face::Regular},
    };
    const std::vector<uint8_t> narrow = fontCell(kCellReplacement);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.cp));
        const Glyph g = store.glyph(font, c.face, c.cp, c.wide);
        EXPECT_TRUE(g.replacement);
        EXPECT_EQ(g.cells, c.wide ? 2 : 1);
        // Fatal, because the pixel loop below relies on these sizes when it indexes the coverage.
        ASSERT_EQ(g.width, c.wide ? 32 : 16);
        ASSERT_EQ(g.height, 32);
        // The narrow shape, across the middle of the cells (another face's
        // own replacement shape differs).
        if (c.face != Face::Regular && !c.wide) continue;
        for (int64_t y = 0; y < 32; ++y)
            for (int64_t x = 0; x < g.width; ++x) {
                // In a two-cell glyph the shape starts at (32 - 16) / 2 = 8, so columns 8 to 23
                // carry it and the others must be zero. In one cell the offset is 0.
                const int64_t inner = x - (g.width - 16) / 2;
                const uint8_t expected = inner >= 0 && inner < 16 ? narrow[y * 16 + inner] : 0;
                ASSERT_EQ(g.coverage[y * g.width + x], expected) << x << "," << y;
            }
    }
}

// The em space, the empty braille pattern and the ideographic space have glyphs without ink. The
// store must not take empty coverage as a sign that the glyph is missing.
TEST_F(GlyphStoreTest, BlankGlyphsAreNotMissingOnes) {
    GlyphStore store(countingLoader());
    for (char32_t cp : {U'\u2003', U'\u2800', U'\u3000'}) {
        const bool wide = cp == U'\u3000';
        // The wide pages exist only if a suitable face was there at build time, so this character
        // is left out without its file.
        if (wide && !std::filesystem::exists(ZEL_TEST_RESOURCE_DIR "/MenloRegular 16x32 U+30 wide.font")) continue;
        const Glyph g = store.glyph(font, Face::Regular, cp, wide);
        EXPECT_FALSE(g.replacement) << static_cast<uint32_t>(cp);
        EXPECT_EQ(ink(g), 0) << static_cast<uint32_t>(cp);
    }
}

TEST_F(GlyphStoreTest, FacesDiffer) {
    GlyphStore store(countingLoader());
    for (char32_t cp : {U'A', U'\u03A9', U'\u0416'}) {  // A, Ω, Ж
        SCOPED_TRACE(static_cast<uint32_t>(cp));
        const Glyph regular = store.glyph(font, Face::Regular, cp, false);
        const Glyph bold = store.glyph(font, Face::Bold, cp, false);
        const Glyph italic = store.glyph(font, Face::Italic, cp, false);
        const Glyph boldItalic = store.glyph(font, Face::BoldItalic, cp, false);
        EXPECT_EQ(bold.face, Face::Bold);
        EXPECT_EQ(italic.face, Face::Italic);
        EXPECT_EQ(boldItalic.face, Face::BoldItalic);
        // Bold must have over a tenth more ink, so that mere differences in edge smoothing do not
        // pass: 1000 for regular asks for more than 1100.
        EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
        EXPECT_GT(ink(boldItalic), ink(italic) * 11 / 10);
        EXPECT_NE(pixels(italic), pixels(regular));
        // Slanted: the upper half leans right of the lower.
        auto leanOf = [](const Glyph& g) {
            // Sums coverage weighted by its column for the two halves. Ink further right weighs
            // more, so a slant raises the upper sum against the lower.
            long upper = 0, lower = 0;
            for (int64_t y = 0; y < g.height; ++y)
                for (int64_t x = 0; x < g.width; ++x)
                    (y < g.height / 2 ? upper : lower) += x * g.coverage[y * g.width + x];
            // The lower sum is raised to at least 1, so an empty lower half does not divide by
            // zero.
            return upper * 1.0 / std::max(1L, lower);
        };
        // The quotient also depends on the letter's own shape, so it is compared with that of the
        // upright face and not with a fixed value.
        EXPECT_GT(leanOf(italic) - leanOf(regular), 0.05);
    }
}

TEST_F(GlyphStoreTest, AFaceWithoutTheCharacterGivesWayToAPlainerOne) {
    GlyphStore store(countingLoader());
    const char32_t star = U'\u2605';  // ★: in the upright faces only
    const Glyph regular = store.glyph(font, Face::Regular, star, false);
    const Glyph bold = store.glyph(font, Face::Bold, star, false);
    EXPECT_FALSE(regular.replacement);
    EXPECT_EQ(bold.face, Face::Bold);
    // The face field names the face that supplied the pixels, not the one asked for. That is how a
    // caller can tell that the slant was lost.
    EXPECT_EQ(store.glyph(font, Face::Italic, star, false).face, Face::Regular);
    EXPECT_EQ(pixels(store.glyph(font, Face::Italic, star, false)), pixels(regular));
    // Bold italic ends at bold and not at regular: the weight is kept where the slant cannot be.
    EXPECT_EQ(store.glyph(font, Face::BoldItalic, star, false).face, Face::Bold);
}

TEST_F(GlyphStoreTest, DoubleRoundedAndDashedLinesHaveTheirShapes) {
    GlyphStore store(countingLoader());
    auto box = [&](char32_t cp) { return store.glyph(font, Face::Regular, cp, false); };
    // The middle and the last column and row of a 16 x 32 cell. Neighbouring cells meet at columns
    // 0 and 15 and at rows 0 and 31.
    const int64_t cx = 8, cy = 16, right = 15, bottom = 31;

    // ═ ║: two strokes, reaching the edges on the same rows (columns) so that neighbours join.
    const Glyph horizontal = box(U'\u2550'), vertical = box(U'\u2551');
    EXPECT_EQ(runs(horizontal, cx, true), 2);
    for (int64_t y = 0; y < 32; ++y) EXPECT_EQ(inked(horizontal, 0, y), inked(horizontal, right, y)) << y;
    EXPECT_EQ(runs(vertical, cy, false), 2);
    for (int64_t x = 0; x < 16; ++x) EXPECT_EQ(inked(vertical, x, 0), inked(vertical, x, bottom)) << x;

    // ╔: both strokes leave right and down, nothing up or left; the inner
    // corner is open, the outer closed.
    const Glyph corner = box(U'\u2554');
    EXPECT_EQ(runs(corner, right, true), 2);
    EXPECT_EQ(runs(corner, bottom, false), 2);
    EXPECT_EQ(runs(corner, 0, true), 0);
    EXPECT_EQ(runs(corner, 0, false), 0);
    // Row 27, a little above the edge, shows that the two strokes run on into the cell and stay
    // apart.
    EXPECT_EQ(runs(corner, bottom - 4, false), 2);
    EXPECT_FALSE(inked(corner, cx, cy));

    // ╬: four corners, the channels cross in the middle.
    const Glyph cross = box(U'\u256C');
    for (auto [at, vertical] : {std::pair{int64_t{0}, true}, {right, true}, {int64_t{0}, false}, {bottom, false}})
        EXPECT_EQ(runs(cross, at, vertical), 2);
    // The middle row lies in the channel between the horizontal strokes and also crosses the open
    // vertical one, so it has no ink at all. Row 4 cuts the two upright strokes above it.
    EXPECT_EQ(runs(cross, cy, false), 0);
    EXPECT_EQ(runs(cross, 4, false), 2);

    // ╤: the single line hangs from the lower stroke; ╪: it crosses both.
    const Glyph tee = box(U'\u2564'), crossing = box(U'\u256A');
    EXPECT_FALSE(inked(tee, cx, cy));
    // Down the middle column the upper stroke is one run, and the lower stroke with the line
    // hanging from it is the second. In the crossing the line fills the gap, which leaves one.
    EXPECT_EQ(runs(tee, cx, true), 2);
    EXPECT_EQ(runs(crossing, cx, true), 1);

    // ╭ against ┌: the arc leaves the square corner empty but joins the same edges.
    const Glyph arc = box(U'\u256D'), square = box(U'\u250C');
    EXPECT_TRUE(inked(square, cx, cy));
    EXPECT_FALSE(inked(arc, cx, cy));
    for (int64_t y = 0; y < 32; ++y) EXPECT_EQ(inked(arc, right, y), inked(square, right, y)) << y;
    for (int64_t x = 0; x < 16; ++x) EXPECT_EQ(inked(arc, x, bottom), inked(square, x, bottom)) << x;
    EXPECT_EQ(runs(arc, 0, true) + runs(arc, 0, false), 0);

    // ┄ ┈ ╌ and ┊: three, four and two dashes.
    EXPECT_EQ(runs(box(U'\u2504'), cy, false), 3);
    EXPECT_EQ(runs(box(U'\u2508'), cy, false), 4);
    EXPECT_EQ(runs(box(U'\u254C'), cy, false), 2);
    EXPECT_EQ(runs(box(U'\u250A'), cx, true), 4);

    // The light and heavy lines are the window font's own cells.
    EXPECT_EQ(pixels(box(U'\u2503')), fontCell(kCellHeavyFirst + static_cast<int>(CellLine::Vertical)));
}

TEST_F(GlyphStoreTest, WideCharactersFillTwoCells) {
    GlyphStore store(countingLoader());
    const Glyph middle = store.glyph(font, Face::Regular, U'\u4E2D', true);  // 中
    EXPECT_EQ(middle.width, 32);
    EXPECT_EQ(middle.cells, 2);
    if (!std::filesystem::exists(ZEL_TEST_RESOURCE_DIR "/MenloRegular 16x32 U+4E wide.font")) {
        EXPECT_TRUE(middle.replacement) << "without a face of ideographs at build time";
        return;
    }
    EXPECT_FALSE(middle.replacement);
    long left = 0, rightHalf = 0;
    // Columns 0 to 15 are the first cell, 16 to 31 the second. Each must hold more ink than twenty
    // full pixels, so a narrow shape in one half would fail.
    for (int64_t y = 0; y < 32; ++y)
        for (int64_t x = 0; x < 32; ++x) (x < 16 ? left : rightHalf) += middle.coverage[y * 32 + x];
    EXPECT_GT(left, 20 * 255);
    EXPECT_GT(rightHalf, 20 * 255);
    // Asked for one cell it is not there: the one-cell replacement.
    const Glyph narrow = store.glyph(font, Face::Regular, U'\u4E2D', false);
    EXPECT_TRUE(narrow.replacement);
    EXPECT_EQ(narrow.width, 16);
    // The fullwidth A and the hangul syllable ga; bold falls back to the only face.
    for (char32_t cp : {U'\uFF21', U'\uAC00'}) {
        const Glyph g = store.glyph(font, Face::Bold, cp, true);
        EXPECT_FALSE(g.replacement) << static_cast<uint32_t>(cp);
        EXPECT_EQ(g.face, Face::Regular);
    }
}

// The characters come from eight different pages while the budget has room for three, so pages
// must be dropped on the way.
TEST_F(GlyphStoreTest, TheBudgetBoundsThePagesHeldAndAGlyphInUseKeepsItsPixels) {
    GlyphStore store(countingLoader(), 3 * kPageBytes);
    const Glyph first = store.glyph(font, Face::Regular, U'\u0141', false);  // Ł, page 01
    const std::vector<uint8_t> copy = pixels(first);
    for (char32_t cp : {U'\u0250', U'\u03A9', U'\u0416', U'\u2014', U'\u2192', U'\u2200', U'\u2554'}) {
        store.glyph(font, Face::Regular, cp, false);
        // Checked after each request, since the limit must hold during the run and not just at its
        // end.
        EXPECT_LE(store.stats().bytesHeld, 3 * kPageBytes);
    }
    EXPECT_EQ(store.stats().pagesHeld, 3u);
    EXPECT_EQ(pixels(first), copy);
    EXPECT_EQ(pixels(store.glyph(font, Face::Regular, U'\u0141', false)), copy);
    // Once at the start and once for the repeated request, which shows that page 01 had really
    // been dropped while the first glyph was still readable.
    EXPECT_EQ(asked["MenloRegular 16x32 U+01.font"], 2);
    // Clearing gives up the store's own hold on its pages. The glyph taken at the start must still
    // keep its pixels after that.
    store.clear();
    EXPECT_EQ(store.stats().bytesHeld, 0u);
    EXPECT_EQ(pixels(first), copy);
}

}  // namespace
