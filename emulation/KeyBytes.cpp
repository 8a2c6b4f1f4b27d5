// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/KeyBytes.h"

#include "platform/Utf8.h"

using zel::emulation::KeyKind;

// Finds the bytes for a key by trying the original terminal's sequence first, unless the key is a
// character, and then encoding k in the charset.
std::optional<std::string> KeyBytes(int64_t k, KeyKind kind, const OriginalKeyset* originalKeys,
                                    zel::emulation::Charset charset) {
    if (k < 0) return std::nullopt;
    if (kind != KeyKind::Character)
        if (std::optional<std::string> original = OriginalKeyBytes(originalKeys, kind, k)) return original;
    // Checked before the cast, which would cut a larger value down to 32 bits.
    if (k > zel::utf8::kMaxCodePoint) return std::nullopt;
    return EncodeCharacter(charset, static_cast<char32_t>(k));
}
