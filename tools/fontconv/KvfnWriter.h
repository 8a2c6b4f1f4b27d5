// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing "kvfn" font files.
#include "tools/fontconv/GlyphSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// LZW with 256 roots, no clear code, no end code, an ever-growing dictionary.
std::vector<uint32_t> lzwCompress(const std::vector<uint8_t>& bytes);
// Byte 0 is the code width (enough bits for the largest code, at least 8 so
// that the padding of the last byte can never form a code), then the codes
// most significant bit first.
std::vector<uint8_t> packCodes(const std::vector<uint32_t>& codes);

// The whole file: 16-byte header (Start 0, End 255), the extension bytes
// (which make the header longer), then the cells, as Format 2 or,
// compressed, Format 102.
std::vector<uint8_t> kvfnFile(const GlyphSet& glyphs, bool compress, const std::vector<uint8_t>& extension = {});

// A glyph page: the 256 characters from firstCodePoint, each `cells` cells
// wide (the cells' width is that of the glyph set), with the header extension
// render/GlyphPageLoader.h describes, which says which glyphs exist.
std::vector<uint8_t> kvfnPageFile(const GlyphSet& glyphs, uint32_t firstCodePoint, int cells,
                                  const std::array<bool, 256>& present, bool compress);
