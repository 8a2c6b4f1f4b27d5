// SPDX-License-Identifier: GPL-3.0-or-later
// The font converter's glyphs in their cells: a glyph whose ink reaches out
// of the cell (the oblique faces lean out of it) keeps every column.
#include "tools/fontconv/FaceRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InkColumns {
    int first = -1, last = -1;  // -1: no ink
    long sum = 0;
    int count() const { return first < 0 ? 0 : last - first + 1; }
};

InkColumns inkOf(GlyphSet& set, int code) {
    InkColumns ink;
    const uint8_t* g = set.cell(code);
    for (int x = 0; x < set.width; ++x)
        for (int y = 0; y < set.height; ++y)
            if (const uint8_t v = g[y * set.width + x]; v > 0) {
                if (ink.first < 0) ink.first = x;
                ink.last = x;
                ink.sum += v;
            }
    return ink;
}

// Each letter of every face drawn into its cell and, as a reference, into a
// canvas three cells wide where it reaches no edge: in the cell it is the
// reference moved sideways when its ink fits, else narrowed to (about) the
// cell's width with its ink in proportion.
TEST(FaceRendererTest, AGlyphReachingOutOfItsCellIsMovedOrNarrowedNotCut) {
    const char* faces[] = {ZEL_TEST_FACE_REGULAR, ZEL_TEST_FACE_BOLD, ZEL_TEST_FACE_ITALIC, ZEL_TEST_FACE_BOLD_ITALIC};
    struct Size {
        int width, height;
    };
    int narrowed = 0;
    for (const Size size : {Size{16, 32}, Size{8, 16}})
        for (const char* path : faces) {
            const FaceMetrics m = FaceRenderer(ZEL_TEST_FACE_REGULAR).fitLatin(size.width, size.height);
            FaceRenderer face(path);
            GlyphSet cell(size.width, size.height), canvas(3 * size.width, size.height);
            for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"})
                for (const char* l = letters; *l; ++l) {
                    const int code = static_cast<unsigned char>(*l);
                    SCOPED_TRACE(std::string(path) + " " + std::to_string(size.width) + " " + *l);
                    ASSERT_TRUE(face.draw(cell, code, static_cast<char32_t>(code), m, m.penX));
                    ASSERT_TRUE(face.draw(canvas, code, static_cast<char32_t>(code), m, m.penX + size.width));
                    const InkColumns in = inkOf(cell, code), whole = inkOf(canvas, code);
                    ASSERT_GT(whole.first, 0);
                    ASSERT_LT(whole.last, canvas.width - 1);
                    if (whole.count() <= size.width) {
                        ASSERT_EQ(in.count(), whole.count());
                        for (int y = 0; y < size.height; ++y)
                            for (int x = 0; x < whole.count(); ++x)
                                ASSERT_EQ(cell.cell(code)[y * cell.width + in.first + x],
                                          canvas.cell(code)[y * canvas.width + whole.first + x])
                                    << x << "," << y;
                    } else {
                        ++narrowed;
                        EXPECT_GE(in.count(), size.width - 1);  // a column may round away
                        EXPECT_GE(in.sum * whole.count(), whole.sum * size.width * 8 / 10);
                    }
                }
        }
    EXPECT_GT(narrowed, 0) << "the oblique M and W are wider than their cell";
}

}  // namespace
