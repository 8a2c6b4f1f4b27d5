// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ANSI/VT100 emulation: what the parser's sequences mean, as native codes
// for window 0, answers to the line and the window's title.
#include "emulation/DecodeChunk.h"

#include <cstdint>
#include <string>
#include <string_view>

// Decodes one received chunk: its bytes are characters of the port's set
// (a UTF-8 sequence the chunk ends in waits in carry), but under SGR 11 and
// 12 those of the PC's font. Native codes go to data.
void DecodeAnsi(const DecoderContext& context, std::string_view chunk, zel::emulation::Charset charset,
                zel::emulation::PartialUtf8& carry, zel::emulation::AnsiTerminal& state, std::string& data);

// The native codes that take window 0 out of this emulation's wrap mode,
// scroll region and rendition, when the emulation was in use; the next
// emulation starts plain.
void LeaveAnsi(zel::emulation::AnsiTerminal& state, std::string& data);

// The received bytes without DEL, which a VT100 ignores on input (for the
// printer copy). Gives chunk itself when it holds none, else a view of scratch.
std::string_view AnsiWithoutDeletes(std::string_view chunk, std::string& scratch);

// The palette index nearest to a colour of the xterm 256-colour table.
int AnsiPaletteIndex(int xtermColour);

// How many of a REP's `count` characters (each `cells` wide) to print. Past a
// screenful, each further whole line of the character leaves the screen as it
// was, so a count beyond a screenful and two lines is cut by whole lines: the
// screen ends as the full count leaves it, at a bounded cost. Without wrap,
// the last column is only written over. A screen of unknown size counts as
// the largest the terminal window has.
int64_t RepeatCountKept(int64_t count, bool autoWrap, int64_t columns, int64_t rows, int cells);
inline constexpr int64_t kRepeatAssumedColumns = 132;
inline constexpr int64_t kRepeatAssumedRows = 50;
