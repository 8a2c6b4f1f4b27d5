// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte streams of native codes for the tests that print them: text, screen
// commands, renditions and code points as the decoders send them.
#include "runtime/text/NativeCodes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zel::nativebytes {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline Bytes command(uint8_t c, uint8_t argument) { return {kCtrlEscape, c, argument}; }
inline Bytes rendition(uint8_t r) { return command(kEscRendition, r); }
// A character as the decoders send it: high byte and flags, middle, low.
inline Bytes character(char32_t cp, uint8_t flags = 0) {
    return command(kEscCharHigh, static_cast<uint8_t>(cp >> 16 | flags)) +
           command(kEscCharMid, static_cast<uint8_t>(cp >> 8)) + command(kEscCharLow, static_cast<uint8_t>(cp));
}

}  // namespace zel::nativebytes
