#pragma once
// Writing "kvfn" font files.
#include "tools/fontconv/GlyphSet.h"

#include <cstdint>
#include <string>
#include <vector>

// LZW with 256 roots, no clear code, no end code, an ever-growing dictionary.
std::vector<uint32_t> lzwCompress(const std::vector<uint8_t>& bytes);
// Byte 0 is the code width (enough bits for the largest code, at least 8 so
// that the padding of the last byte can never form a code), then the codes
// most significant bit first.
std::vector<uint8_t> packCodes(const std::vector<uint32_t>& codes);

// The whole file: 16-byte header (Start 0, End 255), then the cells, as
// Format 2 or, compressed, Format 102.
std::vector<uint8_t> kvfnFile(const GlyphSet& glyphs, bool compress);
