// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Grey fonts made in code for tests, benchmarks and fuzzers: glyph cells of
// width x height coverage bytes for the codes first..last. The data is indexed
// by code, as the glyph drawing reads it, so every listed code has a glyph.
#include "runtime/windows/Font.h"

#include <cstddef>
#include <cstdint>

namespace zel::testfonts {

struct Codes {
    uint8_t first = 0;
    uint8_t last = 255;
};
inline constexpr Codes kAllCodes{0, 255};
inline constexpr Codes kPrintable{32, 126};

// ink(i) is byte i of the data.
template <class Ink>
t_Font greyFont(int64_t width, int64_t height, Codes codes, Ink ink) {
    t_Font font;
    font.Format = kFontFormatGrey;
    font.Start = codes.first;
    font.End = codes.last;
    font.Width = width;
    font.Height = height;
    font.Data.resize(static_cast<size_t>((int64_t{codes.last} + 1) * width * height));
    for (size_t i = 0; i < font.Data.size(); ++i) font.Data[i] = static_cast<uint8_t>(ink(i));
    return font;
}

// Every code, every pixel the same coverage.
inline t_Font evenFont(int64_t width, int64_t height, uint8_t coverage) {
    return greyFont(width, height, kAllCodes, [coverage](size_t) { return coverage; });
}

}  // namespace zel::testfonts
