#pragma once
// The ANSI/VT100 emulation: what the parser's sequences mean, as native codes
// for window 0, answers to the line and the window's title.
#include "emulation/DecodeChunk.h"

#include <string>
#include <string_view>

// Decodes one chunk of cells (received characters already mapped to the
// font's cells; controls and ASCII as themselves). Native codes go to data.
void DecodeAnsi(const DecoderContext& context, std::string_view cells, zel::emulation::AnsiTerminal& state,
                std::string& data);

// The native codes that take window 0 out of this emulation's wrap mode and
// scroll region, when the emulation was in use; the next emulation starts plain.
void LeaveAnsi(zel::emulation::AnsiTerminal& state, std::string& data);

// The received bytes without DEL, which a VT100 ignores on input. Gives
// chunk itself when it holds none, else a view of scratch.
std::string_view AnsiWithoutDeletes(std::string_view chunk, std::string& scratch);

// Received bytes as cells for this emulation: UTF-8, each malformed byte the
// replacement cell on its own; a sequence cut by the chunk's end waits in
// carry. Gives chunk itself when it is plain ASCII, else a view of scratch.
std::string_view AnsiUtf8Cells(std::string_view chunk, zel::emulation::AnsiUtf8& carry, std::string& scratch);

// The palette index nearest to a colour of the xterm 256-colour table.
int AnsiPaletteIndex(int xtermColour);
