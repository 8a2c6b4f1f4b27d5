// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the characters of a FreeType face into glyph cells: the printable
// ASCII and Latin-1 characters at the largest size whose glyphs all fit the
// cell, any other character at that size, and the control codes as small
// two-letter pictures.
#include "tools/fontconv/GlyphSet.h"

#include <memory>
#include <string>

// A size and where the glyphs sit: the pen's column and the baseline row of
// a cell.
struct FaceMetrics {
    long size26_6 = 0;
    int penX = 0;
    int baseline = 0;

    double pixelSize() const { return size26_6 / 64.0; }
};

class FaceRenderer {
public:
    explicit FaceRenderer(const std::string& facePath);  // throws std::runtime_error
    ~FaceRenderer();
    FaceRenderer(const FaceRenderer&) = delete;
    FaceRenderer& operator=(const FaceRenderer&) = delete;

    // The largest size (in steps of 1/8 pixel) at which every printable
    // Latin-1 glyph's advance fits the cell width and all of them together
    // fit its height on one common baseline. Throws when none does.
    FaceMetrics fitLatin(int width, int height);
    // For a face of ideographs: at most maxSize26_6, small enough that its
    // ideographs, kana and hangul fit a box two cells wide, centred in it.
    FaceMetrics fitWide(int width, int height, long maxSize26_6);

    // Draws codes 32..126 and 161..255, the euro and the replacement shape.
    void drawText(GlyphSet& glyphs, const FaceMetrics& metrics);
    // Draws codes 0..31 as abbreviations of their names.
    void drawControlPictures(GlyphSet& glyphs);
    // Draws a two-letter picture into one cell.
    void drawPicture(GlyphSet& glyphs, int code, const char* name);

    bool has(char32_t codePoint);
    // Draws one character into cell `code` with its origin at (penX, the
    // baseline); false (nothing drawn) when the face lacks it.
    bool draw(GlyphSet& glyphs, int code, char32_t codePoint, const FaceMetrics& metrics, int penX);
    // The same, its advance centred in the cell.
    bool drawCentred(GlyphSet& glyphs, int code, char32_t codePoint, const FaceMetrics& metrics);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
