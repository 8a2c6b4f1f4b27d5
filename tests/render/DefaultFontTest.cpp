// SPDX-License-Identifier: GPL-3.0-or-later
// The default font made at build time by the font converter.
#include "render/FontLoader.h"
#include "render/GlyphPageLoader.h"
#include "runtime/windows/CellCodes.h"

#include "support/RuntimeFixture.h"

#include <set>

namespace {

// Checks a grey 16x32 font resource and its sibling faces for what drawing text needs: a cell for
// each code 0..255, ink in the printable ones, line pieces that touch the cell edges, and glyph
// pages stored beside each face. The fixture starts a headless runtime on the test resource folder
// and loads the font first, since loading by name needs that folder. The last test opens a window
// by the font's name and compares the font it holds with the fixture's copy.
constexpr const char* kDefaultFont = "MenloRegular 16x32.font";

class DefaultFontTest : public RuntimeFixture {
protected:
    void SetUp() override {
        zel::HeadlessOptions options;
        options.resourceFolder = ZEL_TEST_RESOURCE_DIR;
        start(options);
        font = t_LoadFontResource(kDefaultFont);
        // A fatal failure in SetUp keeps the test body from running, so cell() does not index into
        // missing data.
        ASSERT_FALSE(font.Data.empty()) << "build the default_font target first";
    }
    // Cells lie back to back, one byte per pixel, row by row: code 65 begins at 65 * 512 in a
    // 16x32 font. The code is the index itself, which is right only because Start is 0.
    std::vector<uint8_t> cell(int code) const {
        const auto size = static_cast<size_t>(font.Width * font.Height);
        return {font.Data.begin() + static_cast<std::ptrdiff_t>(code * size),
                font.Data.begin() + static_cast<std::ptrdiff_t>((code + 1) * size)};
    }
    static bool blank(const std::vector<uint8_t>& c) {
        return std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; });
    }
    t_Font font;
};

TEST_F(DefaultFontTest, IsAGreyFontOfSixteenByThirtyTwoCellsForAllCodes) {
    EXPECT_EQ(font.Format, kFontFormatGrey);
    EXPECT_EQ(font.Width, 16);
    EXPECT_EQ(font.Height, 32);
    EXPECT_EQ(font.Start, 0);
    EXPECT_EQ(font.End, 255);
    EXPECT_EQ(font.Data.size(), 256u * 16 * 32);
    // Anti-aliased: many grey levels, not just ink and paper.
    EXPECT_GE(std::set<uint8_t>(font.Data.begin(), font.Data.end()).size(), 32u);
}

TEST_F(DefaultFontTest, PrintableCharactersAreInkedAndDistinct) {
    EXPECT_TRUE(blank(cell(' ')));
    std::set<std::vector<uint8_t>> seen;
    for (int code = 33; code <= 126; ++code) {
        EXPECT_FALSE(blank(cell(code))) << "code " << code;
        seen.insert(cell(code));
    }
    // The set merges equal cells, so two codes sharing one picture would leave fewer than 126 - 33
    // + 1 = 94.
    EXPECT_EQ(seen.size(), 94u);
    for (int code : {0, 13, 27, 128, 138, 140, 146, 160, 196, 220, 228, 246, 252, 255})
        EXPECT_FALSE(blank(cell(code))) << "code " << code;
}

TEST_F(DefaultFontTest, LinesReachTheCellEdgesSoThatNeighboursJoin) {
    for (int first : {int{kCellLightFirst}, int{kCellHeavyFirst}}) {
        SCOPED_TRACE(first);
        const auto horizontal = cell(first + static_cast<int>(CellLine::Horizontal));
        const auto vertical = cell(first + static_cast<int>(CellLine::Vertical));
        // Full ink from x = 0 to x = 15 in row 16 leaves no gap where two cells meet.
        for (int x = 0; x < 16; ++x) EXPECT_EQ(horizontal[16 * 16 + x], 255) << x;
        for (int y = 0; y < 32; ++y) EXPECT_EQ(vertical[y * 16 + 8], 255) << y;
    }
}

TEST_F(DefaultFontTest, EveryFaceHasTheCellsOfTheRegularOneAndItsPages) {
    for (const char* size : {"16x32", "8x16"}) {
        const t_Font regular = t_LoadFontResource(std::string("MenloRegular ") + size + ".font");
        for (const char* face : {"MenloRegular", "MenloBold", "MenloItalic", "MenloBoldItalic"}) {
            const std::string name = std::string(face) + " " + size;
            SCOPED_TRACE(name);
            const t_Font f = t_LoadFontResource(name + ".font");
            EXPECT_EQ(f.Format, kFontFormatGrey);
            EXPECT_EQ(f.Width, regular.Width);
            EXPECT_EQ(f.Height, regular.Height);
            EXPECT_EQ(f.Data.size(), regular.Data.size());
            for (const char* page : {"U+01", "U+03", "U+04", "U+20", "U+25", "U+27"})
                EXPECT_TRUE(zel::render::LoadGlyphPage(name + " " + page + ".font")) << page;
        }
    }
}

TEST_F(DefaultFontTest, OpensTheTerminalWindow) {
    log.clear();
    // 80 columns of 16 pixels make the width of 1280, 25 rows of 32 the height of 800.
    t_InitWindow(0, 24, 80, 25, 16, kDefaultFont);
    RuntimeGuard guard;
    const t_Window& w = WindowTable[0];
    EXPECT_TRUE(w.Initialized);
    EXPECT_EQ(w.Width, 1280);
    EXPECT_EQ(w.Height, 800);
    EXPECT_EQ(w.TextWidth, 80);
    EXPECT_EQ(w.TextHeight, 25);
    EXPECT_EQ(w.BitDepth, 24);
    EXPECT_EQ(w.Font, font);
}

}  // namespace
