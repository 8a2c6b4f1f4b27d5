// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Glyph page files: a face's glyphs of one block of 256 code points (the
// page, code point >> 8), in the "kvfn" font format, Start 0 and End 255,
// grey (Format 2, or 102 compressed), the cell width times the glyphs' width
// in cells as Width. Their header is 56 bytes long; what follows the 16
// bytes every font has, ignored by t_LoadFontResource:
//   16..19 "page"  20..22 first code point (page << 8)  23 cells per glyph (1 or 2)
//   24..55 which glyphs exist: glyph i when bit 0x80 >> (i % 8) of byte 24 + i / 8 is set
// A missing glyph is blank in the data; the bit tells it from a space.
// A font file without "page" there (a face's 256 cells) reads as page 0 with
// every glyph present.
//
// Names (runtime/windows/GlyphStore.h, tools/fontconv): "MenloBold 16x32
// U+25.font", "MenloRegular 16x32 U+4E wide.font" for glyphs two cells wide.
#include "runtime/windows/GlyphPage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zel::render {
// From the file's bytes; nothing, after a log line, for a file that is not a
// valid page (name is only used in the log line).
[[nodiscard]] std::optional<windows::GlyphPage> ParseGlyphPage(const std::string& name, std::span<const uint8_t> bytes);
// By file name from the resource folder; nothing and no log line when there
// is no such file. The glyph store's loader (InstallGlyphPageLoader).
[[nodiscard]] std::optional<windows::GlyphPage> LoadGlyphPage(const std::string& fileName);
}  // namespace zel::render
