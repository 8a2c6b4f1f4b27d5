// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window 0 with an inked 16 x 32 font (the start-up geometry unless a test
// asks for another), and read-back helpers for its cells and pixels.
#include "runtime/text/Text.h"
#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"
#include "support/TestFonts.h"

#include <string>

class TextFixture : public RuntimeFixture {
protected:
    static constexpr int kGlyphWidth = 16, kGlyphHeight = 32;

    void SetUp() override {
        RuntimeFixture::SetUp();
        openWindow(24);
        log.clear();
    }

    // Coverage of pixel i of glyph c in inkFont().
    static uint8_t ink(int c, int i) { return static_cast<uint8_t>(c * 3 + i); }
    static t_Font inkFont() {
        return zel::testfonts::greyFont(kGlyphWidth, kGlyphHeight, zel::testfonts::kAllCodes, [](size_t k) {
            return ink(static_cast<int>(k / (kGlyphWidth * kGlyphHeight)),
                       static_cast<int>(k % (kGlyphWidth * kGlyphHeight)));
        });
    }

    void openWindow(int depth, int width = 1280, int height = 800, const t_Font& font = inkFont()) {
        t_InitWindow(0, depth, true, width, height, 16, 16, font, true);
    }

    static t_Window& w0() { return WindowTable[0]; }
    static int64_t cellIndex(int64_t column, int64_t line) { return (line - 1) * w0().TextWidth + column - 1; }
    static uint8_t charAt(int64_t column, int64_t line) {
        return Memory[w0().TextMemoryStart + cellIndex(column, line)];
    }
    static uint8_t colourAt(int64_t column, int64_t line) {
        return Memory[w0().colourPlaneStart() + cellIndex(column, line)];
    }
    // The characters of text line l from column 1 to `count`.
    static std::string lineText(int64_t line, int64_t count) {
        std::string s;
        for (int64_t c = 1; c <= count; ++c) s += static_cast<char>(charAt(c, line));
        return s;
    }
    // First byte of pixel (x, y) at depths 8 and up.
    static uint8_t* pixel(int64_t x, int64_t y) {
        look();
        return Memory + w0().MemoryStart + (y * w0().Width + x) * w0().BitDepth / 8;
    }
    static void setCursor(int64_t column, int64_t line) {
        w0().TextHpos = column;
        w0().TextVpos = line;
    }
    static std::pair<int64_t, int64_t> cursor() { return {w0().TextHpos, w0().TextVpos}; }
};
