// SPDX-License-Identifier: GPL-3.0-or-later
// The key translation table. Rows are tried in order; the first row for the
// key code whose condition holds decides. A key without a matching row (or a
// row that only replaces the character) goes through the general rule.
#include "events/Event.h"
#include "events/KeyTranslation.h"
#include "platform/Utf8.h"

using zel::events::KeyTranslation;

namespace {

using namespace zel::modifier;

enum class When : uint8_t {
    CharIs,        // s == ch
    NoChar,        // s == 0 (dead key)
    ShiftNoChar,   // Shift held and s == 0
    OptionNoChar,  // Option held and s == 0
    OptionCharIs,  // Option held and s == ch
    Always,
    Option,            // Option held
    ControlNotOption,  // Control held, Option not
};

enum class Then : uint8_t {
    Value,        // Value = value
    CursorValue,  // Value = value, a cursor key
    ReplaceChar,  // s = value, then the general rule
    Redirect,     // no event; the window's output redirection becomes value
};

struct KeyRule {
    uint16_t key;
    When when;
    char32_t ch;
    Then then;
    int64_t value;
};

constexpr KeyRule kRules[] = {
    // Characters of Option chords, mapped to the upper half of the 8-bit set.
    {0, When::CharIs, U'\u00E5', Then::Value, 176},
    {1, When::CharIs, U'\u201A', Then::Value, 168},
    {2, When::CharIs, U'\u2202', Then::Value, 173},
    {3, When::CharIs, U'\u0192', Then::Value, 130},
    {4, When::CharIs, U'\u00AA', Then::Value, 131},
    {7, When::CharIs, U'\u2248', Then::Value, 132},
    {9, When::CharIs, U'\u221A', Then::Value, 253},
    {11, When::CharIs, U'\u222B', Then::Value, 222},
    {13, When::CharIs, U'\u2211', Then::Value, 221},
    {14, When::CharIs, U'\u20AC', Then::Value, 164},
    {16, When::CharIs, U'\u03A9', Then::Value, 128},
    {17, When::CharIs, U'\u2020', Then::Value, 189},
    {19, When::CharIs, U'\u201C', Then::Value, 163},
    {27, When::CharIs, U'\u00BF', Then::Value, 166},
    {29, When::CharIs, U'\u2260', Then::Value, 172},
    {33, When::CharIs, U'\u2022', Then::Value, 184},
    {34, When::CharIs, U'\u2044', Then::Value, 129},
    {35, When::CharIs, U'\u03C0', Then::Value, 240},
    {35, When::CharIs, U'\u220F', Then::Value, 208},
    {38, When::CharIs, U'\u00BA', Then::Value, 183},
    {40, When::CharIs, U'\u2206', Then::Value, 254},
    {41, When::CharIs, U'\u0153', Then::Value, 190},
    {42, When::CharIs, U'\u2018', Then::Value, 180},
    {43, When::CharIs, U'\u221E', Then::Value, 255},
    {44, When::CharIs, U'\u2013', Then::Value, 154},
    {47, When::CharIs, U'\u2026', Then::Value, 191},
    {50, When::CharIs, U'\u2264', Then::Value, 197},
    {50, When::CharIs, U'\u2265', Then::Value, 198},

    // Dead keys.
    {10, When::NoChar, 0, Then::Value, 94},
    {24, When::ShiftNoChar, 0, Then::Value, 96},
    {24, When::NoChar, 0, Then::Value, 180},
    {32, When::NoChar, 0, Then::Value, 175},
    {45, When::OptionNoChar, 0, Then::Value, 126},
    {37, When::OptionCharIs, 12, Then::Value, 0},

    // Editing keys.
    {48, When::CharIs, 25, Then::Value, 20},  // back-tab
    {51, When::Always, 0, Then::Value, 127},
    {71, When::Always, 0, Then::Value, 27},
    {76, When::Always, 0, Then::Value, 13},
    {117, When::Always, 0, Then::Value, 7},

    // Keypad with Option.
    {82, When::Option, 0, Then::Value, 216},
    {83, When::Option, 0, Then::Value, 185},
    {84, When::Option, 0, Then::Value, 178},
    {85, When::Option, 0, Then::Value, 179},
    {86, When::Option, 0, Then::Value, 170},
    {87, When::Option, 0, Then::Value, 215},
    {88, When::Option, 0, Then::Value, 186},
    {89, When::Option, 0, Then::ReplaceChar, 229},
    {91, When::Option, 0, Then::ReplaceChar, 230},
    {92, When::Option, 0, Then::ReplaceChar, 188},

    // Keypad 7, 8, 9 with Control choose where the window's text goes.
    {89, When::ControlNotOption, 0, Then::Redirect, 0},
    {91, When::ControlNotOption, 0, Then::Redirect, 2},
    {92, When::ControlNotOption, 0, Then::Redirect, 1},

    // Cursor keys.
    {115, When::Always, 0, Then::CursorValue, 2},   // home
    {116, When::Always, 0, Then::CursorValue, 18},  // page up
    {119, When::Always, 0, Then::CursorValue, 5},   // end
    {121, When::Always, 0, Then::CursorValue, 3},   // page down
    {123, When::Always, 0, Then::CursorValue, 8},   // left
    {124, When::Always, 0, Then::CursorValue, 21},  // right
    {125, When::Always, 0, Then::CursorValue, 10},  // down
    {126, When::Always, 0, Then::CursorValue, 11},  // up
};

// Private-use code points of the function keys start here (F1) and end
// with their block; the four before F1 are the arrows' code points.
constexpr char32_t kFirstFunctionKey = 63236;
constexpr char32_t kLastFunctionKey = 0xF8FF;
constexpr char32_t kFirstKeyCodePoint = 0xF700;
constexpr int64_t kFunctionKeyOffset = 63107;  // F1 -> 129

bool holds(const KeyRule& rule, char32_t s, uint64_t mods) {
    const bool option = mods & kOption;
    switch (rule.when) {
    case When::CharIs: return s == rule.ch;
    case When::NoChar: return s == 0;
    case When::ShiftNoChar: return (mods & kShift) && s == 0;
    case When::OptionNoChar: return option && s == 0;
    case When::OptionCharIs: return option && s == rule.ch;
    case When::Always: return true;
    case When::Option: return option;
    case When::ControlNotOption: return (mods & kControl) && !option;
    }
    return false;
}

KeyTranslation generalRule(char32_t v) {
    KeyTranslation t;
    if (v >= kFirstFunctionKey && v <= kLastFunctionKey) {
        t.Result = KeyTranslation::Outcome::Event;
        t.Value = static_cast<int64_t>(v) - kFunctionKeyOffset;
        t.FunctionKey = true;
    } else if (v < kFirstKeyCodePoint || v > kLastFunctionKey) {
        // Any other character is its code point: the port's character set
        // decides whether it can be sent.
        t.Result = KeyTranslation::Outcome::Event;
        t.Value = v;
    }
    return t;  // the arrows' code points on other keys: no event
}

}  // namespace

namespace zel::events {
KeyTranslation TranslateKey(int64_t keyCode, char32_t s, uint64_t modifierFlags) {
    const auto key = static_cast<uint16_t>(keyCode);
    for (const KeyRule& rule : kRules) {
        if (rule.key != key || !holds(rule, s, modifierFlags)) continue;
        KeyTranslation t;
        switch (rule.then) {
        case Then::Value:
        case Then::CursorValue:
            t.Result = KeyTranslation::Outcome::Event;
            t.Value = rule.value;
            t.CursorKey = rule.then == Then::CursorValue;
            return t;
        case Then::ReplaceChar: return generalRule(static_cast<char32_t>(rule.value));
        case Then::Redirect:
            t.Result = KeyTranslation::Outcome::Redirect;
            t.RedirectMode = rule.value;
            return t;
        }
    }
    return generalRule(s);
}

char32_t FirstCodePoint(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const zel::utf8::Decoded first = zel::utf8::decode(utf8, 0);
    return first.valid ? first.codePoint : static_cast<unsigned char>(utf8[0]);
}
}  // namespace zel::events
