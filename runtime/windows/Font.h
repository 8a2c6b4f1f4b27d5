// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bitmap-font record. A font is present exactly when Data is not empty.
#include <array>
#include <cstdint>
#include <vector>

struct t_Font {
    int64_t HeaderSize = 16;
    std::array<uint8_t, 4> Identifier = {'k', 'v', 'f', 'n'};
    int64_t Format = 0;
    int64_t Size = 0;
    uint8_t Start = 0;
    uint8_t End = 0;
    int64_t Width = 0;
    int64_t Height = 0;
    int64_t Reserved = 0;
    std::vector<uint8_t> Data;

    bool present() const { return !Data.empty(); }
    bool operator==(const t_Font&) const = default;
};

// Format values.
enum : int64_t {
    kFontFormatRaw = 0,
    kFontFormatGrey = 2,
    kFontFormatRawCompressed = 100,
    kFontFormatGreyCompressed = 102,
};

inline const std::array<uint8_t, 4> FontIdentifier = {'k', 'v', 'f', 'n'};
inline const t_Font EmptyFont{};
