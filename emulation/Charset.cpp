// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/Charset.h"

#include "emulation/EmulationRegistry.h"
#include "platform/Utf8.h"

#include <algorithm>

using zel::emulation::Charset;

namespace {

constexpr uint8_t kFirstHigh = 0x80;
constexpr uint8_t kDelete = 0x7F;
constexpr char32_t kLastLatin1 = 0xFF;

// Code page 437 from 0x80 on: letters, lines single and double, blocks, Greek and mathematics.
constexpr std::array<char32_t, 128> kCp437High = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',       // 0x80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',       // 0x90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',       // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',       // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',       // 0xC0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',       // 0xD0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',       // 0xE0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 0xF0
};

// The pictures the PC's font has at the control codes (0: blank).
constexpr std::array<char32_t, 32> kCp437Low = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 0x00
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 0x10
};
constexpr char32_t kCp437House = U'⌂';

// The VT52's graphics set from "^" on. Its numerators 1/ 3/ 5/ 7/ (put
// before a subscript digit: 3/ ₈) have no characters of their own; the
// superscript digits read the same way. Its eight scan lines, top to bottom,
// take the nearest of the five that Unicode has.
constexpr uint8_t kVt52GraphicsFirst = '^';
constexpr std::array<char32_t, 33> kVt52Graphics = {
    U' ', U' ', U' ',                                                  // ^ _ `: blank
    U'█', U'¹', U'³', U'⁵', U'⁷', U'°', U'±', U'→', U'…', U'÷', U'↓',  // a .. k
    U'⎺', U'⎻', U'⎻', U'─', U'─', U'⎼', U'⎼', U'⎽',                    // l .. s: scan lines 0 .. 7
    U'₀', U'₁', U'₂', U'₃', U'₄', U'₅', U'₆', U'₇', U'₈', U'₉',        // t .. }
    U'¶',                                                              // ~
};

// The length a lead byte announces; 0 for a byte that starts nothing.
size_t announcedLength(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

Charset DefaultCharsetOf(std::string_view emulation) {
    const EmulationEntry* entry = EntryNamed(emulation);
    return entry ? entry->defaultCharset : Charset::Latin1;
}

Charset EffectiveCharset(std::string_view charset, std::string_view emulation) {
    for (size_t i = 0; i < AvailableCharsets.size(); ++i)
        if (AvailableCharsets[i] == charset) return static_cast<Charset>(i);
    return DefaultCharsetOf(emulation);
}

std::string_view CharsetName(Charset charset) { return AvailableCharsets[static_cast<size_t>(charset)]; }

std::optional<std::string> EncodeCharacter(Charset charset, char32_t cp) {
    if (!zel::utf8::isScalar(cp)) return std::nullopt;
    switch (charset) {
    case Charset::Utf8: return zel::utf8::encode(cp);
    case Charset::Latin1:
        if (cp > kLastLatin1) return std::nullopt;
        return std::string(1, static_cast<char>(cp));
    case Charset::Cp437: {
        if (cp < kFirstHigh) return std::string(1, static_cast<char>(cp));
        const auto* found = std::find(kCp437High.begin(), kCp437High.end(), cp);
        if (found == kCp437High.end()) return std::nullopt;
        return std::string(1, static_cast<char>(kFirstHigh + (found - kCp437High.begin())));
    }
    }
    return std::nullopt;
}

namespace zel::emulation {

Utf8Progress Utf8Step(PartialUtf8& carry, uint8_t byte, char32_t& cp) {
    if (carry.Count == 0) {
        if (announcedLength(byte) == 0) {
            cp = byte < kFirstHigh ? byte : zel::utf8::kReplacement;
            return Utf8Progress::Complete;
        }
        carry.Bytes[0] = byte;
        carry.Count = 1;
        return Utf8Progress::Pending;
    }
    // The second byte's range shuts out overlong forms, surrogates and values past U+10FFFF.
    const uint8_t lead = carry.Bytes[0];
    uint8_t low = 0x80, high = 0xBF;
    if (carry.Count == 1) {
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    if (byte < low || byte > high) return Utf8Progress::Cut;
    const size_t length = announcedLength(lead);
    if (carry.Count + 1u < length) {
        carry.Bytes[carry.Count++] = byte;
        return Utf8Progress::Pending;
    }
    cp = lead & (0x7F >> length);
    for (uint8_t k = 1; k < carry.Count; ++k) cp = cp << 6 | (carry.Bytes[k] & 0x3F);
    cp = cp << 6 | (byte & 0x3F);
    carry = {};
    return Utf8Progress::Complete;
}

char32_t Cp437Character(uint8_t byte) { return byte < kFirstHigh ? byte : kCp437High[byte - kFirstHigh]; }

char32_t Cp437Glyph(uint8_t byte) {
    if (byte < kCp437Low.size()) return kCp437Low[byte];
    if (byte == kDelete) return kCp437House;
    return Cp437Character(byte);
}

char32_t Vt52GraphicsCharacter(uint8_t byte) {
    if (byte < kVt52GraphicsFirst || byte >= kVt52GraphicsFirst + kVt52Graphics.size()) return byte;
    return kVt52Graphics[byte - kVt52GraphicsFirst];
}

Character ByteCharacter(Charset charset, uint8_t byte) {
    if (charset == Charset::Cp437 && byte >= kFirstHigh) return CharacterOf(Cp437Character(byte));
    return CellCharacter(byte);
}

}  // namespace zel::emulation
