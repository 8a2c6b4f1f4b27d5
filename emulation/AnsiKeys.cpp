// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/AnsiKeys.h"

#include "emulation/AsciiCodes.h"
#include "emulation/OriginalKeys.h"
#include "platform/Utf8.h"

#include <string_view>

using zel::emulation::AnsiKeyModes;
using zel::emulation::AnsiKeyPress;

namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kSs3 = "\x1bO";
constexpr char kDEL = 0x7F;

// Key positions whose value is shared with a control character or a
// function key (the desktop's key codes).
constexpr int64_t kTabKey = 48;
constexpr int64_t kBackspaceKey = 51;
constexpr int64_t kInsertKey = 114;  // the key position a PC keyboard's Insert maps to
constexpr int64_t kForwardDeleteKey = 117;

// xterm's modifier parameter: 1, plus 1 for Shift, 2 for Alt, 4 for Control.
constexpr int kNoModifiers = 1;
constexpr int kShiftParameter = 1, kAltParameter = 2, kControlParameter = 4;

// How xterm spells a cursor, editing or function key.
enum class Form : uint8_t {
    Cursor,  // CSI x, SS3 x under DECCKM; modified CSI 1 ; m x
    Pf,      // SS3 x (F1..F4, the VT100's PF keys); modified CSI 1 ; m x
    Tilde,   // CSI n ~; modified CSI n ; m ~
};
// What a table row is matched on.
enum class By : uint8_t { CursorValue, FunctionValue, Position };

struct XtermKey {
    By by;
    int64_t id;
    Form form;
    int code;  // the final byte, or the number before "~"
};

// xterm's PC-style keys (its default keyboard, modifyCursorKeys and
// modifyFunctionKeys at 2).
constexpr XtermKey kXtermKeys[] = {
    {By::CursorValue, kKeyUp, Form::Cursor, 'A'},      {By::CursorValue, kKeyDown, Form::Cursor, 'B'},
    {By::CursorValue, kKeyRight, Form::Cursor, 'C'},   {By::CursorValue, kKeyLeft, Form::Cursor, 'D'},
    {By::CursorValue, kKeyHome, Form::Cursor, 'H'},    {By::CursorValue, kKeyEnd, Form::Cursor, 'F'},
    {By::CursorValue, kKeyPageUp, Form::Tilde, 5},     {By::CursorValue, kKeyPageDown, Form::Tilde, 6},
    {By::Position, kInsertKey, Form::Tilde, 2},        {By::Position, kForwardDeleteKey, Form::Tilde, 3},
    {By::FunctionValue, kKeyF1 + 0, Form::Pf, 'P'},    {By::FunctionValue, kKeyF1 + 1, Form::Pf, 'Q'},
    {By::FunctionValue, kKeyF1 + 2, Form::Pf, 'R'},    {By::FunctionValue, kKeyF1 + 3, Form::Pf, 'S'},
    {By::FunctionValue, kKeyF1 + 4, Form::Tilde, 15},  {By::FunctionValue, kKeyF1 + 5, Form::Tilde, 17},
    {By::FunctionValue, kKeyF1 + 6, Form::Tilde, 18},  {By::FunctionValue, kKeyF1 + 7, Form::Tilde, 19},
    {By::FunctionValue, kKeyF1 + 8, Form::Tilde, 20},  {By::FunctionValue, kKeyF1 + 9, Form::Tilde, 21},
    {By::FunctionValue, kKeyF1 + 10, Form::Tilde, 23}, {By::FunctionValue, kKeyF1 + 11, Form::Tilde, 24},
};

// The keypad's keys that send a character (positions), that character and
// the final byte after SS3 in application keypad mode. With Num Lock off the
// digits are navigation keys and never get here, unless Shift gives them back.
struct KeypadKey {
    int64_t position;
    char character;
    char final;
};
constexpr KeypadKey kKeypad[] = {
    {82, '0', 'p'}, {83, '1', 'q'}, {84, '2', 'r'}, {85, '3', 's'}, {86, '4', 't'}, {87, '5', 'u'},
    {88, '6', 'v'}, {89, '7', 'w'}, {91, '8', 'x'}, {92, '9', 'y'}, {65, '.', 'n'}, {67, '*', 'j'},
    {69, '+', 'k'}, {78, '-', 'm'}, {75, '/', 'o'}, {81, '=', 'X'}, {76, kCR, 'M'},
};

bool matches(const XtermKey& k, const AnsiKeyPress& key) {
    switch (k.by) {
    case By::CursorValue: return key.cursorKey && key.value == k.id;
    case By::FunctionValue: return key.functionKey && key.value == k.id;
    case By::Position: return key.keyCode == k.id;
    }
    return false;
}

int modifierParameter(const AnsiKeyPress& key) {
    return kNoModifiers + (key.shift ? kShiftParameter : 0) + (key.alt ? kAltParameter : 0) +
           (key.control ? kControlParameter : 0);
}

std::string spell(const XtermKey& k, int m, const AnsiKeyModes& modes) {
    const std::string parameter = std::to_string(m);
    const char final = static_cast<char>(k.code);
    if (k.form == Form::Tilde)
        return std::string(kCsi) + std::to_string(k.code) + (m == kNoModifiers ? "" : ";" + parameter) + '~';
    if (m != kNoModifiers) return std::string(kCsi) + "1;" + parameter + final;
    const bool ss3 = k.form == Form::Pf || modes.applicationCursorKeys;
    return std::string(ss3 ? kSs3 : kCsi) + final;
}

const KeypadKey* keypadKeyOf(int64_t position) {
    for (const KeypadKey& k : kKeypad)
        if (k.position == position) return &k;
    return nullptr;
}

}  // namespace

std::optional<std::string> AnsiKeyBytes(const AnsiKeyPress& key, AnsiKeyModes modes, zel::emulation::Charset charset) {
    const int m = modifierParameter(key);
    for (const XtermKey& k : kXtermKeys)
        if (matches(k, key)) return spell(k, m, modes);
    if (key.functionKey) return std::string();  // F13 and on: nothing
    if (const KeypadKey* k = keypadKeyOf(key.keyCode)) {
        // xterm by default: Num Lock on makes the keypad numeric in either mode.
        if (modes.applicationKeypad && !key.numLock)
            return std::string(kSs3) + (m == kNoModifiers ? "" : std::to_string(m)) + k->final;
        // The keypad's characters take no ESC for Alt.
        if (key.alt) return std::string(1, k->character);
        return std::nullopt;
    }
    if (key.keyCode == kTabKey && key.shift) return std::string(kCsi) + 'Z';
    if (key.keyCode == kBackspaceKey) {
        // Control+Backspace is BS, as xterm's backarrow key sends it.
        const char erase = key.control ? static_cast<char>(kBS) : kDEL;
        return key.alt ? std::string{static_cast<char>(kESC), erase} : std::string(1, erase);
    }
    if (key.alt && key.value >= 0 && key.value <= zel::utf8::kMaxCodePoint)
        if (std::optional<std::string> character = EncodeCharacter(charset, static_cast<char32_t>(key.value)))
            return static_cast<char>(kESC) + *character;
    return std::nullopt;
}
