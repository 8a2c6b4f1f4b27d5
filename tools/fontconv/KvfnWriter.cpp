// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fontconv/KvfnWriter.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

// Turns a GlyphSet into the bytes of a kvfn font file. The coverage bytes are either stored as
// they are or pass through lzwCompress, which replaces repeated runs by codes, and packCodes,
// which writes those codes at one fixed bit width. kvfnFile puts the header in front, and
// kvfnPageFile adds an extension saying which characters the cells hold.
std::vector<uint32_t> lzwCompress(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> codes;
    if (bytes.empty()) return codes;
    // (prefix code << 8 | next byte) -> code
    std::unordered_map<uint64_t, uint32_t> dictionary;
    // Codes below 256 stand for the single bytes themselves.
    uint32_t nextFree = 256;
    uint32_t current = bytes[0];
    for (size_t i = 1; i < bytes.size(); ++i) {
        const uint64_t key = (uint64_t{current} << 8) | bytes[i];
        if (auto it = dictionary.find(key); it != dictionary.end()) {
            current = it->second;
            continue;
        }
        // The run ends here: its code is emitted, and the run plus this byte becomes a new entry.
        // Four zero bytes give the codes 0, 256, 0.
        codes.push_back(current);
        dictionary.emplace(key, nextFree++);
        current = bytes[i];
    }
    // The last run is still pending when the input ends.
    codes.push_back(current);
    return codes;
}

std::vector<uint8_t> packCodes(const std::vector<uint32_t>& codes) {
    uint32_t highest = 0;
    for (uint32_t c : codes) highest = std::max(highest, c);
    // The largest code sets the width for all, and the first output byte records it: a highest
    // code of 256 needs 9 bits.
    const int width = std::max(8, static_cast<int>(std::bit_width(highest)));
    if (width > 255) throw std::runtime_error("code width does not fit a byte");
    std::vector<uint8_t> out{static_cast<uint8_t>(width)};
    uint64_t accumulator = 0;
    int bits = 0;
    for (uint32_t c : codes) {
        accumulator = (accumulator << width) | c;
        bits += width;
        while (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(accumulator >> bits));
        }
        // Keeps only the bits not yet written, at most 7, so the next shift cannot overflow.
        accumulator &= (uint64_t{1} << bits) - 1;
    }
    // Pads the last byte with zeros on the right: three 9-bit codes make 27 bits, hence four bytes
    // with 5 bits of padding.
    if (bits > 0) out.push_back(static_cast<uint8_t>(accumulator << (8 - bits)));
    return out;
}

std::vector<uint8_t> kvfnFile(const GlyphSet& glyphs, bool compress, const std::vector<uint8_t>& extension) {
    const std::vector<uint8_t> data = compress ? packCodes(lzwCompress(glyphs.data)) : glyphs.data;
    const auto size = static_cast<uint32_t>(glyphs.data.size());  // the expanded size, for the curious
    const size_t headerSize = 16 + extension.size();
    // The header's first byte holds its whole length, which limits the extension to 239 bytes.
    if (headerSize > 255) throw std::runtime_error("header too long");
    const uint8_t header[16] = {
        static_cast<uint8_t>(headerSize),
        'k',
        'v',
        'f',
        'n',
        static_cast<uint8_t>(compress ? 102 : 2),
        static_cast<uint8_t>(size >> 24),
        static_cast<uint8_t>(size >> 16),
        static_cast<uint8_t>(size >> 8),
        static_cast<uint8_t>(size),
        0,
        255,
        static_cast<uint8_t>(glyphs.width),
        static_cast<uint8_t>(glyphs.height),
        0,
        0,
    };
    std::vector<uint8_t> file(std::begin(header), std::end(header));
    file.insert(file.end(), extension.begin(), extension.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::vector<uint8_t> kvfnPageFile(const GlyphSet& glyphs, uint32_t firstCodePoint, int cells,
                                  const std::array<bool, 256>& present, bool compress) {
    std::vector<uint8_t> extension = {'p',
                                      'a',
                                      'g',
                                      'e',
                                      static_cast<uint8_t>(firstCodePoint >> 16),
                                      static_cast<uint8_t>(firstCodePoint >> 8),
                                      static_cast<uint8_t>(firstCodePoint),
                                      static_cast<uint8_t>(cells)};
    // Room for 256 presence bits, zeroed because the loop only sets bits. With it the extension is
    // 40 bytes and the header 56.
    extension.resize(extension.size() + 32, 0);
    // The highest bit of each byte is the lowest cell: cell 10 sets 0x20 in extension[9].
    for (int i = 0; i < 256; ++i)
        if (present[i]) extension[8 + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return kvfnFile(glyphs, compress, extension);
}
