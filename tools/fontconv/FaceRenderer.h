#pragma once
// Draws the text characters of a FreeType face into glyph cells: the
// printable ASCII and Latin-1 characters at the largest size whose glyphs
// all fit the cell, and the control codes as small two-letter pictures.
#include "tools/fontconv/GlyphSet.h"

#include <memory>
#include <string>

class FaceRenderer {
public:
    explicit FaceRenderer(const std::string& facePath);  // throws std::runtime_error
    ~FaceRenderer();
    FaceRenderer(const FaceRenderer&) = delete;
    FaceRenderer& operator=(const FaceRenderer&) = delete;

    // Fits the face to the cell and draws codes 32..126 and 161..255.
    // Returns the baseline row.
    int drawText(GlyphSet& glyphs);
    // Draws codes 0..31 as abbreviations of their names.
    void drawControlPictures(GlyphSet& glyphs);

    double pixelSize() const { return size26_6_ / 64.0; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    long size26_6_ = 0;
};
