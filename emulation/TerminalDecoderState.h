// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decoder's state between received chunks, so that a sequence may be
// split across chunks.
#include "emulation/AnsiTerminalState.h"
#include "emulation/Charset.h"

#include <atomic>
#include <cstdint>

namespace zel::emulation {
struct DecoderState {
    bool EscapePending = false;
    bool AddressPending = false;
    uint16_t AddressAccumulator = 0;
    // ADM-3A: the "=" between ESC and the row has been read.
    bool AddressLeadInSeen = false;
    // Hazeltine: the command lead-in "~" has been read, or the column and row
    // of its cursor addressing are still to come.
    enum class LeadIn : uint8_t { None, Read, Column, Row };
    LeadIn LeadInStage = LeadIn::None;
    uint8_t LeadInColumn = 0;
    int64_t ArgumentsRemaining = 0;
    uint64_t ArgumentValue = 0;
    int64_t PendingCommand = 0;
    // Also written by the keyboard echo on the program thread.
    std::atomic<bool> LastWasCR{false};
    bool PrinterLastWasCR = false;
    // A UTF-8 sequence the last chunk ended inside, for the screen and for the printer copy.
    PartialUtf8 Utf8Carry;
    PartialUtf8 PrinterUtf8Carry;
    // DEC VT52: ESC F chose the graphics set, ESC G not yet.
    bool Vt52Graphics = false;
    // The rendition the TeleVideo 950's video attributes last sent to the
    // screen (CellWord.h's byte); the other table emulations send it back to 0.
    uint8_t Rendition = 0;
    // The ANSI/VT100 emulation's own state.
    AnsiTerminal Ansi;
};
}  // namespace zel::emulation

// The one process-wide instance.
extern zel::emulation::DecoderState TerminalDecoderState;
