// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the ANSI/VT100 emulation keeps between chunks: the parser, the
// character attributes, the character sets and the modes. The modes the
// keyboard and the paste read on the program thread are atomic.
#include "emulation/AnsiParser.h"
#include "emulation/Characters.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace zel::emulation {
// Character attributes as received (colours -1: the port's own).
struct AnsiAttributes {
    int16_t Foreground = -1;  // palette index 0..15
    int16_t Background = -1;
    uint8_t Rendition = 0;  // the rendition byte (runtime/windows/CellWord.h)
    bool Reverse = false;
    bool operator==(const AnsiAttributes&) const = default;
};

// SGR 10, 11 and 12: the port's set, or the bytes straight to the PC's font
// (12: with their top bit toggled first), as the Linux console has them.
enum class AnsiPcFont : uint8_t { Off, Glyphs, ToggledGlyphs };

struct AnsiTerminal {
    AnsiParser Parser;
    AnsiAttributes Attributes;
    AnsiPcFont PcFont = AnsiPcFont::Off;
    // The rendition window 0 prints with as far as this emulation knows
    // (the runtime keeps it with a saved cursor, as the attributes here);
    // -1 when it cannot know (after a reset).
    int16_t RenditionShown = 0;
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
    // The character just printed, for REP, while nothing else came after it.
    Character LastPrinted;
    bool HasLastPrinted = false;
    // The window has been set up for this emulation (wrap mode) since it was last left.
    bool Active = false;
    std::atomic<bool> ApplicationCursorKeys{false};  // DECCKM
    std::atomic<bool> ApplicationKeypad{false};      // DECKPAM (ESC =), DECKPNM (ESC >) resets it
    std::atomic<bool> BracketedPaste{false};         // mode 2004
};
}  // namespace zel::emulation
