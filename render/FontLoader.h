// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Font resource files ("kvfn") and the font form of window initialisation.
//
// File layout, all numbers unsigned big-endian:
//   0 HeaderSize (offset of the data)  1..4 "kvfn"  5 Format  6..9 Size
//   10 Start  11 End  12 Width  13 Height  14..15 Reserved  HeaderSize.. Data
// Formats 100 and 102 hold LZW data: byte 0 is the code width w, then w-bit
// codes, most significant bit first, 256 roots, no clear or end code.
#include "runtime/windows/Font.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Loads a font by file name from the resource folder. A font that fails to
// load comes back with empty Data after a log line.
[[nodiscard]] t_Font t_LoadFontResource(const std::string& name);

namespace zel::render {
// The same from the file's bytes (name is only used in the log line).
[[nodiscard]] t_Font ParseFont(const std::string& name, std::span<const uint8_t> bytes);
}  // namespace zel::render

// Expands Formats 100 and 102 to 0 and 2; other fonts are returned unchanged.
// An invalid stream leaves Data empty.
[[nodiscard]] t_Font t_DecompressFont(t_Font font);

// Cuts the bit stream into width-bit codes; a width of 0 yields none.
[[nodiscard]] std::vector<int64_t> unpackcodes(std::span<const uint8_t> bytes, int64_t width);
// Decodes LZW codes; an invalid stream (or one expanding beyond
// kMaxFontDataBytes) gives an empty array.
[[nodiscard]] std::vector<uint8_t> lzwdecompress(std::span<const int64_t> codes);

// No font needs more than 256 cells of 255 x 255 bytes; expanded data is
// refused well above that so that a hostile file cannot exhaust memory.
inline constexpr size_t kMaxFontDataBytes = size_t{1} << 25;

// Opens window n with a graphic area of columns x rows cells of the named font.
void t_InitWindow(uint8_t n, int64_t bitDepth, int64_t columns, int64_t rows, int64_t border,
                  const std::string& fontName);
