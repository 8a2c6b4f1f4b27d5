// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight terminal emulations as translation tables: what each control
// character and each character after ESC becomes in the native code set of
// the text runtime.
#include "emulation/EmulationId.h"

#include <array>
#include <cstdint>

enum class DecodeOp : uint8_t {
    Drop,            // nothing
    Emit,            // byte a through the emitter
    Pair,            // bytes a, b (the emitter is not involved)
    ScreenCommand,   // the native screen command a with its argument b (kCtrlEscape, a, b)
    LineFeed,        // kCtrlReturn when makeLFCR is set, else kCtrlDown, through the emitter
    CarriageReturn,  // kCtrlColumnOne when crMovesToColumnOne is set, else kCtrlReturn, through the emitter
    Escape,          // the next character is an escape command
    StartAddress,    // the next two characters are row and column
    LeadInAddress,   // the next two characters are column and row, any code (Hazeltine "~" DC1)
    Swallow,         // nothing, but the character counts as known (after a command lead-in)
    ClearScreen,     // display mode 0, normal, the terminal colour commands, clear
    AnswerDate,      // send the date-and-time answer
    AnswerIdentity,  // send the emulation's name
    AnswerSize,      // send the text window's size
    Arguments,       // collect a argument bytes for command b
    CursorHidden,    // no cursor while received text is printed
    CursorShown,     // cursor while received text is printed
    GraphicsSet,     // the VT52's graphics characters for "^" .. "~" from now on
    AsciiSet,        // the plain characters again
};

struct DecodeAction {
    DecodeOp op = DecodeOp::Drop;
    uint8_t a = 0;
    uint8_t b = 0;
    bool keepEscape = false;  // the character after this one is again an escape command
};

struct Emulation {
    EmulationId id{};
    std::array<DecodeAction, 32> control{};
    std::array<DecodeAction, 256> escape{};
    // A character that may come between the addressing lead-in and the row
    // (ADM-3A's ESC "="); 0 when there is none.
    uint8_t addressLeadIn = 0;
    // A printable character that introduces a command made of the control
    // character after it (Hazeltine's "~"); 0 when there is none. A control
    // character not listed in afterLeadIn ends the lead-in, which is printed.
    uint8_t commandLeadIn = 0;
    std::array<DecodeAction, 32> afterLeadIn{};
    // The native emulation: no addressing state, commands with arguments.
    bool native = false;
};

// The Hazeltine's command lead-in.
inline constexpr uint8_t kHazeltineLeadIn = '~';

// The table of an emulation; the ANSI/VT100 one is empty (never consulted by
// its own parser).
const Emulation& emulationAt(EmulationId id);

// Native commands with arguments (the command numbers collected by Arguments).
enum NativeCommand : uint8_t {
    kDiscardArgument = 0,  // the argument is read and ignored
    kCommandAddress = 1,
    kCommandGraphicsWindow = 2,
    kCommandDrawingColour = 3,
    kCommandPlot = 4,
    kCommandTextColour = 5,
    kCommandBackgroundColour = 6,
    kCommandBorderColour = 7,
    kCommandLineTo = 8,
    kCommandVideoAttribute = 9,  // the TeleVideo 950's ESC G: one attribute character
};
