// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character set of a port, both ways: received bytes become characters
// (Characters.h: the cell that shows each, and the code point where a cell
// cannot hold it), typed characters become bytes.
#include "emulation/Characters.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zel::emulation {
enum class Charset : uint8_t { Latin1, Utf8, Cp437 };
}  // namespace zel::emulation

// The names a port's `charset` takes, in Charset order.
inline constexpr std::array<std::string_view, 3> AvailableCharsets = {"Latin-1", "UTF-8", "CP437"};

// The set an emulation uses when its port names none: UTF-8 for the
// emulations of today's machines, Latin-1 for the vintage ones.
zel::emulation::Charset DefaultCharsetOf(std::string_view emulation);

// A port's `charset` ("Latin-1", "UTF-8", "CP437"; anything else: the emulation's own).
zel::emulation::Charset EffectiveCharset(std::string_view charset, std::string_view emulation);

std::string_view CharsetName(zel::emulation::Charset charset);

// The bytes that send code point cp, nothing when the set has no such
// character (Latin-1 beyond U+00FF, CP437 beyond its 256, or no Unicode
// scalar value).
std::optional<std::string> EncodeCharacter(zel::emulation::Charset charset, char32_t cp);

namespace zel::emulation {

// The bytes of a UTF-8 sequence that a chunk ended in the middle of.
struct PartialUtf8 {
    std::array<uint8_t, 3> Bytes{};
    uint8_t Count = 0;
};

enum class Utf8Progress : uint8_t {
    Pending,   // the byte waits in carry for the rest of its sequence
    Complete,  // cp is a character: a whole sequence, or U+FFFD for a byte that starts none
    Cut,       // the carried bytes make no character: each is one U+FFFD; the byte is read again
};

// One byte of UTF-8: any byte while carry holds some, else one from 0x80 on.
// A malformed sequence (cut short, overlong, a surrogate, past U+10FFFF)
// gives U+FFFD for each of its bytes, so that the character after it is
// never lost. After Cut the caller counts carry.Count replacements and
// clears carry.
Utf8Progress Utf8Step(PartialUtf8& carry, uint8_t byte, char32_t& cp);

// Code page 437 as a port's set: ASCII and the controls below 0x80, the
// PC's letters, lines and symbols above.
char32_t Cp437Character(uint8_t byte);
// The glyph the PC's font has at a byte: also the pictures of the control
// range and the house at 127.
char32_t Cp437Glyph(uint8_t byte);

// The VT52's graphics set (ESC F): what "^" .. "~" show; others stay themselves.
char32_t Vt52GraphicsCharacter(uint8_t byte);

// A byte of a one-byte set: Latin-1 bytes are their own cells, CP437 bytes
// the characters of their code points.
Character ByteCharacter(Charset charset, uint8_t byte);

// The characters of a received chunk in the port's set, in order: each run of
// bytes that are their own cells (every byte in Latin-1, ASCII and controls
// in the others) to sink.cells(run), each other character to
// sink.character(c). A UTF-8 sequence cut by the chunk's end waits in carry
// for the next chunk, so that any split of the bytes gives the same
// characters; bytes a one-byte set finds in carry (the set changed) go first,
// as bytes of that set.
template <class Sink>
void ForEachCharacter(Charset charset, std::string_view chunk, PartialUtf8& carry, Sink& sink) {
    if (charset != Charset::Utf8 && carry.Count > 0) {
        const PartialUtf8 carried = std::exchange(carry, {});
        const std::string_view bytes(reinterpret_cast<const char*>(carried.Bytes.data()), carried.Count);
        ForEachCharacter(charset, bytes, carry, sink);
    }
    if (charset == Charset::Latin1) {
        if (!chunk.empty()) sink.cells(chunk);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    size_t i = 0;
    while (i < chunk.size()) {
        if (carry.Count == 0) {
            size_t end = i;
            while (end < chunk.size() && bytes[end] < 0x80) ++end;
            if (end > i) {
                sink.cells(chunk.substr(i, end - i));
                i = end;
                continue;
            }
        }
        if (charset == Charset::Cp437) {
            sink.character(ByteCharacter(charset, bytes[i++]));
            continue;
        }
        char32_t cp = 0;
        switch (Utf8Step(carry, bytes[i], cp)) {
        case Utf8Progress::Pending: ++i; break;
        case Utf8Progress::Complete:
            ++i;
            sink.character(CharacterOf(cp));
            break;
        case Utf8Progress::Cut:
            for (uint8_t k = 0; k < carry.Count; ++k) sink.character(CharacterOf(0xFFFD));
            carry = {};
            break;
        }
    }
}

}  // namespace zel::emulation
