// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keys send in the ANSI/VT100 emulation: xterm's sequences (its
// default keyboard) for the cursor, editing, function and keypad keys, an
// ESC before a character typed with Alt.
#include "emulation/Charset.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zel::emulation {
// A key as the program took it from the queue.
struct AnsiKeyPress {
    int64_t value = 0;         // the translated key value
    int64_t keyCode = -1;      // the key's position (the desktop's key code)
    bool cursorKey = false;    // an arrow, Home, End, Page Up or Page Down
    bool functionKey = false;  // F1... (value 129 on)
    bool alt = false;
    bool shift = false;
    bool control = false;
    bool numLock = false;  // Num Lock was on
};

// The modes of the keys, as the far end set them.
struct AnsiKeyModes {
    bool applicationCursorKeys = false;  // DECCKM: unmodified arrows, Home and End as SS3 x
    bool applicationKeypad = false;      // DECKPAM: the keypad as SS3 x while Num Lock is off
};
}  // namespace zel::emulation

// The bytes the key sends, or nothing when it is a plain character that goes
// out as it is. A cursor, editing or function key held with Shift, Alt or
// Control carries xterm's modifier parameter (1 + Shift 1 + Alt 2 +
// Control 4). A character typed with Alt goes as ESC and the character in
// the port's charset; one the set cannot carry is left to the plain path,
// which refuses it with the bell.
std::optional<std::string> AnsiKeyBytes(const zel::emulation::AnsiKeyPress& key, zel::emulation::AnsiKeyModes modes,
                                        zel::emulation::Charset charset);
