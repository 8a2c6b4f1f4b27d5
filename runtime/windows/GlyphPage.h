// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A glyph page: the glyphs of one block of 256 code points (the page is the
// code point >> 8) in one face, each one or two cells wide, and which of
// them exist, so that a missing glyph can be told from a blank one. The
// files are read above this layer (render/GlyphPageLoader.h describes them)
// and handed in through the loader hook.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel::windows {
struct GlyphPage {
    uint32_t FirstCodePoint = 0;    // page << 8
    int Cells = 1;                  // each glyph's width in cells: 1 or 2
    int64_t Width = 0, Height = 0;  // of one glyph, in pixels
    // Bit 0x80 >> (i % 8) of byte i / 8: glyph i exists.
    std::array<uint8_t, 32> Present{};
    std::vector<uint8_t> Data;  // 256 glyphs of Width x Height grey levels, row by row

    bool has(uint8_t i) const { return (Present[i / 8] & (0x80 >> (i % 8))) != 0; }
    const uint8_t* glyph(uint8_t i) const { return Data.data() + static_cast<size_t>(i) * Width * Height; }
};

// Reads a page file by name from the resource folder; nothing (and no log
// line) when there is no such file.
using GlyphPageLoader = std::optional<GlyphPage> (*)(const std::string& fileName);

// Installed by the font loader when a window first opens with a font file;
// until then no page is found. Any thread.
void InstallGlyphPageLoader(GlyphPageLoader loader);
GlyphPageLoader InstalledGlyphPageLoader();
}  // namespace zel::windows
