#pragma once
// The character set of a port, both ways: received bytes become the cells
// the font shows (runtime/windows/CellCodes.h), typed characters become bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::emulation {
enum class Charset : uint8_t { Latin1, Utf8 };
}  // namespace zel::emulation

// The names a port's `charset` takes, in Charset order.
inline constexpr std::array<std::string_view, 2> AvailableCharsets = {"Latin-1", "UTF-8"};

// The set an emulation uses when its port names none: UTF-8 for the
// emulations of today's machines, Latin-1 for the vintage ones.
zel::emulation::Charset DefaultCharsetOf(std::string_view emulation);

// A port's `charset` ("Latin-1", "UTF-8"; anything else: the emulation's own).
zel::emulation::Charset EffectiveCharset(std::string_view charset, std::string_view emulation);

std::string_view CharsetName(zel::emulation::Charset charset);

namespace zel::emulation {
// The bytes of a UTF-8 sequence that a chunk ended in the middle of.
struct PartialUtf8 {
    std::array<uint8_t, 3> Bytes{};
    uint8_t Count = 0;
};
}  // namespace zel::emulation

// Received bytes as cell codes. Latin-1: the bytes themselves. UTF-8: each
// character one cell (CellCodeOf), each malformed byte the replacement
// shape on its own, so that the character after it is never lost; a
// sequence cut by the chunk's end waits in carry for the next chunk, so that
// any split of the bytes gives the same cells. Returns chunk itself when
// nothing changes, else a view of scratch. Bytes a Latin-1 chunk finds in
// carry (the set changed) go first, as Latin-1.
std::string_view ReceivedCells(zel::emulation::Charset charset, std::string_view chunk,
                               zel::emulation::PartialUtf8& carry, std::string& scratch);

// The bytes that send code point cp, nothing when the set has no such
// character (Latin-1 beyond U+00FF, or no Unicode scalar value).
std::optional<std::string> EncodeCharacter(zel::emulation::Charset charset, char32_t cp);
