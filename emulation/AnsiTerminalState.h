#pragma once
// What the ANSI/VT100 emulation keeps between chunks: the parser, the
// character attributes, the character sets and the modes. The modes the
// keyboard and the paste read on the program thread are atomic.
#include "emulation/AnsiParser.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace zel::emulation {
// Character attributes as received (colours -1: the port's own).
struct AnsiAttributes {
    int16_t Foreground = -1;  // palette index 0..15
    int16_t Background = -1;
    bool Bold = false;
    bool Reverse = false;
    bool operator==(const AnsiAttributes&) const = default;
};

// A UTF-8 sequence that a chunk ended inside.
struct AnsiUtf8 {
    uint32_t CodePoint = 0;
    uint8_t Needed = 0;  // continuation bytes still to come
    uint8_t Lead = 0;    // the first byte, for the second byte's range
    uint8_t Seen = 0;    // continuation bytes read
};

struct AnsiTerminal {
    AnsiParser Parser;
    AnsiUtf8 Utf8;
    AnsiAttributes Attributes;
    // G0 and G1: true when DEC special graphics is designated; Shifted: G1 in use (SO).
    std::array<bool, 2> SpecialGraphics{};
    bool Shifted = false;
    // What ESC 7 / CSI s keep beside the runtime's cursor.
    AnsiAttributes SavedAttributes;
    std::array<bool, 2> SavedSpecialGraphics{};
    bool SavedShifted = false;
    bool InsertMode = false;   // IRM
    bool NewLineMode = false;  // LNM: LF also returns
    bool OriginMode = false;   // DECOM
    bool AutoWrap = true;      // DECAWM
    bool AlternateScreen = false;
    // The scroll region as last set (lines; 0: none), for DECOM.
    int64_t RegionTop = 0, RegionBottom = 0;
    // The cell just printed, for REP; -1 when something else came after it.
    int16_t LastPrinted = -1;
    // The window has been set up for this emulation (wrap mode) since it was last left.
    bool Active = false;
    std::atomic<bool> ApplicationCursorKeys{false};  // DECCKM
    std::atomic<bool> ApplicationKeypad{false};      // DECKPAM (ESC =), DECKPNM (ESC >) resets it
    std::atomic<bool> BracketedPaste{false};         // mode 2004
};
}  // namespace zel::emulation
