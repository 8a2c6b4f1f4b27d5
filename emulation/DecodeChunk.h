// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal decoder: received characters become native control codes for
// the text runtime, a spelled-out copy for the printer, answers to the line
// and, in the native emulation, drawing commands for the graphics window. It
// depends on nothing but its tables and the link to its caller.
#include "emulation/Charset.h"
#include "emulation/TerminalDecoderState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The terminal settings of the port a chunk came from.
struct TerminalSettings {
    std::string terminalEmulation = "ZelTerminal";
    bool showCtrlCharacters = false;
    bool ignoreCRLF = true;
    bool makeLFCR = false;
    bool dumpPrinter = false;
    bool crMovesToColumnOne = false;
    bool twentyFourLines = false;
    // How received bytes become characters; nothing: the emulation's own set.
    std::optional<zel::emulation::Charset> charset;
};

// Where the decoder's effects outside the receive buffer go: answers, the
// cursor switch and the graphics commands of the native emulation, in the
// order in which their characters arrive.
class DecoderLink {
public:
    virtual ~DecoderLink() = default;
    // Sends text to the line; called only while connected.
    virtual void reply(const std::string& text) = 0;
    virtual void setCursorDuringOutput(bool on) = 0;
    // The graphics window: created (or created again) with a size, cleared,
    // its drawing colour (a palette index 0..15), a point, a line from the
    // current point.
    virtual void openGraphicsWindow(int64_t width, int64_t height) = 0;
    virtual void clearGraphicsWindow() = 0;
    virtual void setDrawingColour(int64_t colour) = 0;
    virtual void plot(int64_t x, int64_t y) = 0;
    virtual void lineTo(int64_t x, int64_t y) = 0;
    // The terminal window's whole title (ANSI/VT100: OSC 0 and 2).
    virtual void setTitle(const std::string& /*title*/) {}
};

struct DecoderContext {
    TerminalSettings settings;
    bool connected = false;
    int64_t textColumns = 0;  // 0: the screen size is not known
    int64_t textRows = 0;
    int64_t fontColor = 12;
    int64_t backgroundColor = 0;
    DecoderLink* link = nullptr;
};

// Decodes one chunk: its bytes become characters in the port's set (a cell
// code each, see Charset.h), then native codes appended to data; the printer
// copy (UTF-8, when dumpPrinter is set) goes to printer.
void DecodeChunk(const DecoderContext& context, std::string_view chunk, zel::emulation::DecoderState& state,
                 std::string& data, std::string& printer);

// The six bytes that set text, background and border colour.
void AppendColourCommands(std::string& data, int64_t fontColor, int64_t backgroundColor);
