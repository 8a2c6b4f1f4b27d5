#pragma once
// The native code set: the bytes t_Print interprets. The decoders produce
// them and the text runtime performs them, so both sides spell them by these
// names. No dependencies, so that the decoder can include it on its own.
#include <cstdint>

// Control codes (below 32) performed by t_PrintControl. Codes without a name
// do nothing.
enum : uint8_t {
    kCtrlBell = 7,
    kCtrlLeft = 8,
    kCtrlDown = 10,
    kCtrlClearEndOfWindow = 11,
    kCtrlClearWindow = 12,  // home, then clear to the end of the window
    kCtrlReturn = 13,       // column 1 of the next line
    kCtrlNormal = 14,
    kCtrlInverse = 15,
    kCtrlReverse = 17,
    kCtrlColumnOne = 18,
    kCtrlDisplayMode0 = 19,
    kCtrlDisplayMode1 = 20,
    kCtrlScrollDown = 22,
    kCtrlScrollUp = 23,
    kCtrlHome = 25,
    kCtrlClearLine = 26,  // column 1, then clear to the end of the line
    kCtrlEscape = 27,     // the next character is an escape command
    kCtrlRight = 28,
    kCtrlClearEndOfLine = 29,
    kCtrlUp = 30,
    kCtrlDisplayMode2 = 31,
};

// Escape commands: the character after kCtrlEscape. The colour commands are
// a base plus a palette index.
enum : uint8_t {
    kEscTextColour = 64,   // 64..79: foreground 0..15
    kEscBackground = 80,   // 80..95: background 0..15
    kEscCursorEnd = 101,   // "e": last column of the last line
    kEscLastColumn = 102,  // "f": last column of the screen
    kEscTab10 = 105,       // "i": next stop of a 10-column grid
    kEscTab20 = 106,       // "j"
    kEscTab40 = 107,       // "k"
    kEscBorder = 110,      // 110..127: border colour (index taken modulo 16)
    kEscBorderLast = 127,
};
inline constexpr uint8_t kEscTextColourLast = kEscTextColour + 15;
inline constexpr uint8_t kEscBackgroundLast = kEscBackground + 15;

// Display modes (TextDisplayMode).
enum : int64_t {
    kModePlain = 0,
    kModeUpperHalf = 1,        // 32..127 shown as 160..255
    kModeControlGlyphs = 2,    // 64..95 shown as 0..31, 96..127 as 128..159
    kModeInverseControls = 3,  // control codes shown as inverse letters
    kModeRedControls = 4,      // control codes shown as red letters
    kModeEscape = 99,          // the next character is an escape command
};
