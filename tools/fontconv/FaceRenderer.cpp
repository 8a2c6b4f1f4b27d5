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

constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

bool fromFace(int code) { return (code >= 32 && code <= 126) || (code >= 161 && code <= 255); }

// Cells of the graphics range that show a character of the face.
struct FaceCell {
    int code;
    FT_ULong codePoint;
};
constexpr FaceCell kFaceCells[] = {{kCellEuro, 0x20AC}, {kCellReplacement, 0xFFFD}};

constexpr std::array<const char*, 32> kControlNames = {
    "NU", "SH", "SX", "EX", "ET", "EQ", "AK", "BL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI",
    "DL", "D1", "D2", "D3", "D4", "NK", "SY", "EB", "CN", "EM", "SB", "EC", "FS", "GS", "RS", "US",
};

}  // namespace

struct FaceRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void setSize(long size26_6) {
        if (FT_Set_Char_Size(face, 0, size26_6, 72, 72) != 0) throw std::runtime_error("cannot size the face");
    }

    // Renders a character; false when the face has no glyph for it.
    bool load(FT_ULong codePoint) {
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        return index != 0 && FT_Load_Glyph(face, index, kLoadFlags) == 0;
    }

    // Copies the rendered glyph with its origin at (penX, baseline).
    void blit(GlyphSet& glyphs, int code, int penX, int baseline) const {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                glyphs.ink(code, penX + slot->bitmap_left + static_cast<int>(col),
                           baseline - slot->bitmap_top + static_cast<int>(row),
                           bitmap.buffer[static_cast<long>(row) * bitmap.pitch + col]);
    }
};

FaceRenderer::FaceRenderer(const std::string& facePath) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(impl_->library, facePath.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open the face " + facePath);
}

FaceRenderer::~FaceRenderer() = default;

int FaceRenderer::drawText(GlyphSet& glyphs) {
    // Largest size (in steps of 1/8 pixel) at which every glyph's advance fits
    // the cell width and all glyphs together, accents and descenders alike,
    // fit its height on one common baseline.
    int top = 0, bottom = 0, advance = 0;
    bool fits = false;
    for (long size = 64L * glyphs.height; size >= 64 && !fits; size -= 8) {
        impl_->setSize(size);
        top = INT_MIN;
        bottom = INT_MAX;
        advance = 0;
        for (int code = 0; code < 256; ++code) {
            if (!fromFace(code) || !impl_->load(static_cast<FT_ULong>(code))) continue;
            const FT_GlyphSlot slot = impl_->face->glyph;
            // The unhinted advance (16.16), rounded up: the face's own spacing must fit.
            advance = std::max(advance, static_cast<int>((slot->linearHoriAdvance + 0xFFFF) >> 16));
            if (slot->bitmap.rows == 0) continue;
            top = std::max(top, slot->bitmap_top);
            bottom = std::min(bottom, slot->bitmap_top - static_cast<int>(slot->bitmap.rows));
        }
        fits = advance <= glyphs.width && top - bottom <= glyphs.height;
        size26_6_ = size;
    }
    if (!fits) throw std::runtime_error("the face does not fit the cell");

    const int baseline = top + (glyphs.height - (top - bottom)) / 2;
    const int penX = (glyphs.width - advance) / 2;
    for (int code = 0; code < 256; ++code) {
        if (!fromFace(code)) continue;
        // A character the face lacks (or draws empty, like the soft hyphen) gets a
        // stand-in, so that nothing printable is invisible.
        const FT_ULong codePoint = code == 0xAD ? '-' : static_cast<FT_ULong>(code);
        if (!impl_->load(codePoint) && !impl_->load('?')) continue;
        impl_->blit(glyphs, code, penX, baseline);
    }
    for (const FaceCell& cell : kFaceCells)
        if (impl_->load(cell.codePoint) || impl_->load('?')) impl_->blit(glyphs, cell.code, penX, baseline);
    return baseline;
}

void FaceRenderer::drawControlPictures(GlyphSet& glyphs) {
    // Two small capitals on a diagonal: the first in the upper left, the second
    // in the lower right.
    const long size = std::max(64L, std::lround(64.0 * glyphs.height * 0.42));
    impl_->setSize(size);
    const int half = glyphs.width / 2;
    const int capHeight = static_cast<int>(std::lround(size / 64.0 * 0.73));
    const int firstBaseline = std::max(capHeight, glyphs.height / 2 - 1);
    const int secondBaseline = std::min(glyphs.height - 1, firstBaseline + capHeight + 1);
    for (int code = 0; code < 32; ++code) {
        const char* name = kControlNames[code];
        if (impl_->load(static_cast<unsigned char>(name[0]))) impl_->blit(glyphs, code, 0, firstBaseline);
        if (impl_->load(static_cast<unsigned char>(name[1]))) impl_->blit(glyphs, code, half, secondBaseline);
    }
}
