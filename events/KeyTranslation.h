// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key translation: from the physical key code, the first produced character
// and the modifier flags to the key value a program reads.
#include <cstdint>
#include <string_view>

namespace zel::events {
struct KeyTranslation {
    enum class Outcome { Event, NoEvent, Redirect };
    Outcome Result = Outcome::NoEvent;
    int64_t Value = 0;
    bool CursorKey = false;
    bool FunctionKey = false;
    int64_t RedirectMode = 0;  // for Outcome::Redirect: the window's new TextRedirectOutput
};

// s is the code point of the first produced character, 0 when there is none.
KeyTranslation TranslateKey(int64_t keyCode, char32_t s, uint64_t modifierFlags);

// The first code point of UTF-8 text, 0 for empty text. A malformed
// sequence yields its first byte.
char32_t FirstCodePoint(std::string_view utf8);
}  // namespace zel::events
