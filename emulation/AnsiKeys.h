#pragma once
// What the keys send in the ANSI/VT100 emulation: xterm's sequences for the
// cursor, editing and function keys, an ESC before a character typed with Alt.
#include "emulation/Charset.h"

#include <cstdint>
#include <optional>
#include <string>

// A key as the program took it from the queue.
struct t_AnsiKeyPress {
    int64_t value = 0;         // the translated key value
    int64_t keyCode = -1;      // the key's position (the desktop's key code)
    bool cursorKey = false;    // an arrow, Home, End, Page Up or Page Down
    bool functionKey = false;  // F1... (value 129 on)
    bool alt = false;
};

// The bytes the key sends, or nothing when it is a plain character that goes
// out as it is. applicationCursorKeys: DECCKM is set (arrows as ESC O x).
// A character typed with Alt goes as ESC and the character in the port's
// charset; one the set cannot carry is left to the plain path, which
// refuses it with the bell.
std::optional<std::string> AnsiKeyBytes(const t_AnsiKeyPress& key, bool applicationCursorKeys, t_Charset charset);
