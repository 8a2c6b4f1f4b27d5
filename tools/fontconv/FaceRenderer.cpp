// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fontconv/FaceRenderer.h"

#include "runtime/windows/CellCodes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

// Renders characters of one FreeType face into the cells of a GlyphSet. A fit method searches for
// a size and returns it with the pen column and baseline as a FaceMetrics, which the caller passes
// back to the text drawing methods. They all go through Impl, which holds the face's current size
// and its single glyph slot: set the size, load a character, then measure or copy what the slot
// holds. The load flags make FreeType render as it loads, so extent and blit find a grey bitmap,
// one byte per pixel.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

// Leaves out 0..31, drawn as control pictures, and 127..160, the graphics range.
bool fromFace(int code) { return (code >= 32 && code <= 126) || (code >= 161 && code <= 255); }

// Cells of the graphics range that show a character of the face.
struct FaceCell {
    int code;
    FT_ULong codePoint;
};
constexpr FaceCell kFaceCells[] = {{kCellEuro, 0x20AC}, {kCellReplacement, 0xFFFD}};

// Indexed by the control code itself; drawPicture reads exactly two letters of each name.
constexpr std::array<const char*, 32> kControlNames = {
    "NU", "SH", "SX", "EX", "ET", "EQ", "AK", "BL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI",
    "DL", "D1", "D2", "D3", "D4", "NK", "SY", "EB", "CN", "EM", "SB", "EC", "FS", "GS", "RS", "US",
};

// What a face of ideographs is sized by: one, country, middle, dragon, the
// kana a, the hangul ga and a fullwidth W.
constexpr FT_ULong kWideSample[] = {0x4E00, 0x56FD, 0x4E2D, 0x9F8D, 0x3042, 0x30A2, 0xAC00, 0xFF37};

}  // namespace

// Each successful load replaces the glyph in the face's slot, so advance, extent and blit are
// valid only after a load that returned true. A size of 0 means that none has been set.
struct FaceRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    long size = 0;

    // The face goes first because closing the library also destroys its faces. Either handle may
    // still be null when the FaceRenderer constructor throws halfway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void setSize(long size26_6) {
        if (size26_6 == size) return;
        // At 72 dpi a point is a pixel, so 64 units are one pixel of height; width 0 means the
        // same as the height.
        if (FT_Set_Char_Size(face, 0, size26_6, 72, 72) != 0) throw std::runtime_error("cannot size the face");
        size = size26_6;
    }

    // Renders a character; false when the face has no glyph for it.
    bool load(FT_ULong codePoint) {
        // Index 0 is the face's missing-glyph shape, refused here so that callers can choose a
        // substitute.
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        return index != 0 && FT_Load_Glyph(face, index, kLoadFlags) == 0;
    }

    // The loaded glyph's unhinted advance (16.16), rounded up.
    int advance() const { return static_cast<int>((face->glyph->linearHoriAdvance + 0xFFFF) >> 16); }

    // Copies the rendered glyph with its origin at (penX, baseline).
    void blit(GlyphSet& glyphs, int code, int penX, int baseline) const {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // bitmap_top counts upward from the baseline while cell rows count downward: with baseline
        // 24 and bitmap_top 20 the first bitmap row lands in row 4. Rows are pitch bytes apart,
        // which can be more than the bitmap's width.
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                glyphs.ink(code, penX + slot->bitmap_left + static_cast<int>(col),
                           baseline - slot->bitmap_top + static_cast<int>(row),
                           bitmap.buffer[static_cast<long>(row) * bitmap.pitch + col]);
    }

    // The rows the loaded glyph's ink spans above the baseline, widened into top/bottom.
    void extent(int& top, int& bottom) const {
        const FT_GlyphSlot slot = face->glyph;
        // A blank glyph such as the space has no ink and must not affect the extent.
        if (slot->bitmap.rows == 0) return;
        top = std::max(top, slot->bitmap_top);
        // Negative for ink below the baseline: bitmap_top 5 with 7 rows gives -2.
        bottom = std::min(bottom, slot->bitmap_top - static_cast<int>(slot->bitmap.rows));
    }
};

FaceRenderer::FaceRenderer(const std::string& facePath) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(impl_->library, facePath.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open the face " + facePath);
}

// Defined here, where Impl is complete, as unique_ptr needs for deleting it.
FaceRenderer::~FaceRenderer() = default;

FaceMetrics FaceRenderer::fitLatin(int width, int height) {
    int top = 0, bottom = 0, advance = 0;
    // Goes down from the full cell height, so the first size that fits is the largest. Each size
    // is rendered anew because hinting rounds the extents to whole pixels.
    for (long size = 64L * height; size >= 64; size -= 8) {
        impl_->setSize(size);
        // Start afresh for each size; extents left from a larger one would keep every smaller one
        // from fitting.
        top = INT_MIN;
        bottom = INT_MAX;
        advance = 0;
        for (int code = 0; code < 256; ++code) {
            if (!fromFace(code) || !impl_->load(static_cast<FT_ULong>(code))) continue;
            // The face's own spacing must fit.
            advance = std::max(advance, impl_->advance());
            impl_->extent(top, bottom);
        }
        // Spare room is halved, the odd pixel going right and below. For a 16 x 32 cell with
        // advance 15, top 22 and bottom -7, the ink takes 29 rows, penX is 0 and the baseline 22 +
        // 3 / 2 = 23.
        if (advance <= width && top - bottom <= height)
            return {size, (width - advance) / 2, top + (height - (top - bottom)) / 2};
    }
    throw std::runtime_error("the face does not fit the cell");
}

FaceMetrics FaceRenderer::fitWide(int width, int height, long maxSize26_6) {
    const int boxWidth = 2 * width;
    for (long size = maxSize26_6; size >= 64; size -= 8) {
        impl_->setSize(size);
        int top = INT_MIN, bottom = INT_MAX, advance = 0;
        for (FT_ULong cp : kWideSample) {
            if (!impl_->load(cp)) continue;
            advance = std::max(advance, impl_->advance());
            impl_->extent(top, bottom);
        }
        // Samples the face lacks are skipped; only when none loaded is the advance still 0, and
        // top and bottom then hold no usable extent.
        if (advance == 0) throw std::runtime_error("the face has no ideographs");
        // penX counts from the left edge of the double box: width 16 and advance 28 give (32 - 28)
        // / 2 = 2.
        if (advance <= boxWidth && top - bottom <= height)
            return {size, (boxWidth - advance) / 2, top + (height - (top - bottom)) / 2};
    }
    throw std::runtime_error("the face does not fit two cells");
}

void FaceRenderer::drawText(GlyphSet& glyphs, const FaceMetrics& m) {
    impl_->setSize(m.size26_6);
    for (int code = 0; code < 256; ++code) {
        if (!fromFace(code)) continue;
        // A character the face lacks (or draws empty, like the soft hyphen) gets a
        // stand-in, so that nothing printable is invisible.
        const FT_ULong codePoint = code == 0xAD ? '-' : static_cast<FT_ULong>(code);
        // If the face has no question mark either, the cell is left as it was.
        if (!impl_->load(codePoint) && !impl_->load('?')) continue;
        impl_->blit(glyphs, code, m.penX, m.baseline);
    }
    for (const FaceCell& cell : kFaceCells)
        if (impl_->load(cell.codePoint) || impl_->load('?')) impl_->blit(glyphs, cell.code, m.penX, m.baseline);
}

void FaceRenderer::drawControlPictures(GlyphSet& glyphs) {
    for (int code = 0; code < 32; ++code) drawPicture(glyphs, code, kControlNames[code]);
}

void FaceRenderer::drawPicture(GlyphSet& glyphs, int code, const char* name) {
    // Two small capitals on a diagonal: the first in the upper left, the second
    // in the lower right.
    const long size = std::max(64L, std::lround(64.0 * glyphs.height * 0.42));
    // Replaces the size used for text; the other drawing methods set theirs again from their
    // metrics.
    impl_->setSize(size);
    const int half = glyphs.width / 2;
    const int capHeight = static_cast<int>(std::lround(size / 64.0 * 0.73));
    // Keeps the first capital's top inside the cell. At 16 x 32 the size is 860, capHeight 10 and
    // the baselines 15 and 26, which leaves one blank row between the letters.
    const int firstBaseline = std::max(capHeight, glyphs.height / 2 - 1);
    const int secondBaseline = std::min(glyphs.height - 1, firstBaseline + capHeight + 1);
    if (impl_->load(static_cast<unsigned char>(name[0]))) impl_->blit(glyphs, code, 0, firstBaseline);
    if (impl_->load(static_cast<unsigned char>(name[1]))) impl_->blit(glyphs, code, half, secondBaseline);
}

bool FaceRenderer::has(char32_t codePoint) { return FT_Get_Char_Index(impl_->face, codePoint) != 0; }

// Takes the size and baseline from the metrics but the column from penX, so the same glyph can be
// placed in a wider cell.
bool FaceRenderer::draw(GlyphSet& glyphs, int code, char32_t codePoint, const FaceMetrics& m, int penX) {
    impl_->setSize(m.size26_6);
    if (!impl_->load(codePoint)) return false;
    impl_->blit(glyphs, code, penX, m.baseline);
    return true;
}

bool FaceRenderer::drawCentred(GlyphSet& glyphs, int code, char32_t codePoint, const FaceMetrics& m) {
    impl_->setSize(m.size26_6);
    if (!impl_->load(codePoint)) return false;
    // The advance is known only once the glyph is loaded; m.penX is not used.
    impl_->blit(glyphs, code, (glyphs.width - impl_->advance()) / 2, m.baseline);
    return true;
}
