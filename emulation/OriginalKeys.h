// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keys of the real terminals sent: with a port's `originalKeys`,
// the cursor keys, Home and the function keys send these bytes instead of
// the native key values.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zel::emulation {
// How a key value came about: typed or pasted characters are never remapped.
enum class KeyKind : uint8_t { Character, Cursor, Function };
}  // namespace zel::emulation

// Native key values of the cursor keys (the key table's values).
enum : int64_t {
    kKeyHome = 2,
    kKeyPageDown = 3,
    kKeyEnd = 5,
    kKeyLeft = 8,
    kKeyDown = 10,
    kKeyUp = 11,
    kKeyPageUp = 18,
    kKeyRight = 21,
};
// F1's native value; F2 is one more, and so on.
inline constexpr int64_t kKeyF1 = 129;

// One real terminal's keys.
struct OriginalKeyset {
    std::array<std::string_view, 5> cursor;      // up, down, right, left, Home
    std::span<const std::string_view> function;  // F1, F2, ... as far as it had them
};

// The terminals that had keys of their own (the registry names them).
extern const OriginalKeyset kVT52Keys;
extern const OriginalKeyset kSorocKeys;
extern const OriginalKeyset kHazeltineKeys;
extern const OriginalKeyset kADM3AKeys;
extern const OriginalKeyset kTeleVideo950Keys;

// The bytes the real terminal with `keys` sent for the key; nothing when it
// had no such key or keys is nullptr (the native value is sent then).
std::optional<std::string> OriginalKeyBytes(const OriginalKeyset* keys, zel::emulation::KeyKind kind, int64_t value);
