#pragma once
// What the keys of the real terminals sent: with a port's `originalKeys`,
// the cursor keys, Home and the function keys send these bytes instead of
// the native key values.
#include <cstdint>
#include <optional>
#include <string>

// How a key value came about: typed or pasted characters are never remapped.
enum class t_KeyKind : uint8_t { Character, Cursor, Function };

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

// The bytes the real terminal of emulation index `emulation` sent for the
// key, nothing when it had no such key (the native value is sent then).
std::optional<std::string> OriginalKeyBytes(int emulation, t_KeyKind kind, int64_t value);
