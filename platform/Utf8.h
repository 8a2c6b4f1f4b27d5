// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8, in one place. Every byte sequence the program builds or reads as
// UTF-8 goes through these functions.
//
// Malformed input is never an error: a byte that does not start a well-formed
// sequence (a stray continuation byte, a sequence cut short, an overlong form,
// an encoded surrogate, anything above U+10FFFF) decodes as U+FFFD on its own,
// and decoding resumes at the next byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

constexpr bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
// True for the code points that UTF-8 can carry.
constexpr bool isScalar(char32_t cp) { return cp <= kMaxCodePoint && !isSurrogate(cp); }

// Appends cp; a surrogate or a value above U+10FFFF is appended as U+FFFD.
inline void appendCodePoint(std::string& out, char32_t cp) {
    if (!isScalar(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Appends the Latin-1 character of a byte (the code point of the same value).
inline void appendLatin1(std::string& out, uint8_t byte) { appendCodePoint(out, byte); }

inline std::string encode(char32_t cp) {
    std::string out;
    appendCodePoint(out, cp);
    return out;
}

struct Decoded {
    char32_t codePoint;  // U+FFFD for a malformed byte
    size_t length;       // bytes consumed, at least 1
    bool valid;          // false when the byte was malformed
};

// Decodes the code point that starts at s[at]; at must lie inside s.
inline Decoded decode(std::string_view s, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    constexpr Decoded kMalformed{kReplacement, 1, false};
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || s.size() - at < length) return kMalformed;
    char32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(at + k);
        if ((next & 0xC0) != 0x80) return kMalformed;
        cp = cp << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || !isScalar(cp)) return kMalformed;
    return {cp, length, true};
}

// True when every byte belongs to a well-formed sequence.
bool isValid(std::string_view s);

}  // namespace zel::utf8
