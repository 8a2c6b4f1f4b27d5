#include "emulation/Charset.h"

#include "emulation/EmulationRegistry.h"
#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"

#include <algorithm>

using zel::emulation::Charset;
using zel::emulation::PartialUtf8;

namespace {

constexpr uint8_t kFirstNonAscii = 0x80;
constexpr char32_t kLastLatin1 = 0xFF;

// The length a lead byte announces; 0 for a byte that starts nothing.
size_t announcedLength(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

size_t firstNonAscii(std::string_view s, size_t from) {
    while (from < s.size() && static_cast<uint8_t>(s[from]) < kFirstNonAscii) ++from;
    return from;
}

// Decodes s into cells; a sequence cut at the end of s goes to carry.
void decodeUtf8(std::string_view s, PartialUtf8& carry, std::string& out) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t ascii = firstNonAscii(s, i);
        out.append(s.data() + i, ascii - i);
        i = ascii;
        if (i == s.size()) break;
        const size_t length = announcedLength(static_cast<uint8_t>(s[i]));
        if (length > s.size() - i) {
            // Cut short here: complete only if every byte so far continues it.
            const bool continues = std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.end(),
                                               [](char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; });
            if (continues) {
                carry.Count = static_cast<uint8_t>(s.size() - i);
                std::copy(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), carry.Bytes.begin());
                return;
            }
        }
        const zel::utf8::Decoded d = zel::utf8::decode(s, i);
        out += static_cast<char>(CellCodeOf(d.codePoint));
        i += d.length;
    }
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

std::string_view ReceivedCells(Charset charset, std::string_view chunk, PartialUtf8& carry, std::string& scratch) {
    if (carry.Count == 0 && (charset == Charset::Latin1 || firstNonAscii(chunk, 0) == chunk.size())) return chunk;
    scratch.clear();
    const std::string_view carried(reinterpret_cast<const char*>(carry.Bytes.data()), carry.Count);
    carry.Count = 0;
    if (charset == Charset::Latin1) {
        scratch.append(carried);
        scratch.append(chunk);
        return scratch;
    }
    scratch.reserve(chunk.size() + carried.size());
    if (carried.empty()) {
        decodeUtf8(chunk, carry, scratch);
    } else {
        // Joined, so that the sequence is decoded as if it had come in one.
        std::string joined(carried);
        joined.append(chunk);
        decodeUtf8(joined, carry, scratch);
    }
    return scratch;
}

std::optional<std::string> EncodeCharacter(Charset charset, char32_t cp) {
    if (!zel::utf8::isScalar(cp)) return std::nullopt;
    if (charset == Charset::Utf8) return zel::utf8::encode(cp);
    if (cp > kLastLatin1) return std::nullopt;
    return std::string(1, static_cast<char>(cp));
}
