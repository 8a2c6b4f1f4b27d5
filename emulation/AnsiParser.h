// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The escape-sequence grammar of ANSI terminals (ECMA-48 as the VT100 and
// xterm read it) as one table: state x byte -> action and next state. It only
// splits the stream into printed characters, executed controls and complete
// sequences; what they mean is the emulation's (AnsiEmulation). Pure, and
// every byte is taken where it stands, so a sequence may be split anywhere.
//
// Unknown and malformed sequences are consumed to their end: a CSI with bad
// bytes runs on to its final byte, strings (OSC, DCS, SOS, PM, APC) to BEL or
// ST, and CAN or SUB abandon any sequence.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

enum class AnsiState : uint8_t {
    Ground,
    Escape,
    EscapeIntermediate,
    CsiEntry,
    CsiParam,
    CsiIntermediate,
    CsiIgnore,
    OscString,
    OscEscape,     // ESC inside an OSC string: "\" ends it
    StringIgnore,  // DCS, SOS, PM, APC
    StringEscape,
};
inline constexpr int kAnsiStates = 11;

enum class AnsiAction : uint8_t {
    None,
    Print,
    Execute,
    Clear,    // a new sequence: parameters and intermediates forgotten
    Collect,  // an intermediate or private-marker byte
    Param,    // a digit or a separator
    EscDispatch,
    CsiDispatch,
    OscPut,
    OscEnd,        // the OSC string is complete (BEL)
    OscEndEscape,  // ESC in an OSC string and no "\": the string is complete, the byte is read again after ESC
    Reread,        // the byte is read again in the next state
    Cancel,        // CAN/SUB: the sequence is abandoned
};

struct AnsiTransition {
    AnsiAction action = AnsiAction::None;
    AnsiState next = AnsiState::Ground;
};

inline constexpr int kAnsiMaxParams = 16;
inline constexpr uint16_t kAnsiParamLimit = 9999;
inline constexpr size_t kAnsiMaxOsc = 512;

namespace zel::emulation {
// What the parser keeps between bytes (and chunks).
struct AnsiParser {
    AnsiState State = AnsiState::Ground;
    uint8_t ParamCount = 0;      // parameters started so far
    bool ParamOverflow = false;  // more than kAnsiMaxParams: the rest is ignored
    std::array<uint16_t, kAnsiMaxParams> Params{};
    uint16_t SubParams = 0;    // bit i: parameter i came after ":" (a part of the one before, as in SGR 4:2)
    uint8_t Private = 0;       // "?", ">", "=" or "<" right after CSI, else 0
    uint8_t Intermediate = 0;  // the last intermediate byte (0x20..0x2F), else 0
    std::string Osc;           // an OSC string so far (at most kAnsiMaxOsc bytes kept)
};
}  // namespace zel::emulation

using AnsiTable = std::array<std::array<AnsiTransition, 256>, kAnsiStates>;
extern const AnsiTable kAnsiTable;

// The parameter at index i, `fallback` when it is missing or 0 (the usual
// meaning of an empty parameter).
inline int64_t AnsiParam(const zel::emulation::AnsiParser& p, int i, int64_t fallback) {
    if (i >= p.ParamCount || p.Params[static_cast<size_t>(i)] == 0) return fallback;
    return p.Params[static_cast<size_t>(i)];
}

// One byte through the table. The sink receives print(byte), execute(byte),
// escDispatch(final), csiDispatch(final) and osc() (the string in p.Osc).
template <class Sink>
inline void AnsiFeed(zel::emulation::AnsiParser& p, uint8_t byte, Sink& sink) {
    const AnsiTransition t = kAnsiTable[static_cast<size_t>(p.State)][byte];
    p.State = t.next;
    switch (t.action) {
    case AnsiAction::None: break;
    case AnsiAction::Print: sink.print(byte); break;
    case AnsiAction::Execute: sink.execute(byte); break;
    case AnsiAction::Clear:
        p.ParamCount = 0;
        p.ParamOverflow = false;
        p.Params.fill(0);
        p.SubParams = 0;
        p.Private = 0;
        p.Intermediate = 0;
        p.Osc.clear();
        break;
    case AnsiAction::Collect:
        if (byte >= 0x3C && byte <= 0x3F)
            p.Private = byte;
        else
            p.Intermediate = byte;
        break;
    case AnsiAction::Param:
        if (p.ParamOverflow) break;
        if (p.ParamCount == 0) p.ParamCount = 1;
        if (byte == ';' || byte == ':') {
            if (p.ParamCount < kAnsiMaxParams) {
                if (byte == ':') p.SubParams |= static_cast<uint16_t>(1u << p.ParamCount);
                ++p.ParamCount;
            } else {
                p.ParamOverflow = true;
            }
        } else {
            uint16_t& v = p.Params[static_cast<size_t>(p.ParamCount - 1)];
            v = static_cast<uint16_t>(std::min<unsigned>(v * 10u + (byte - '0'), kAnsiParamLimit));
        }
        break;
    case AnsiAction::EscDispatch: sink.escDispatch(byte); break;
    case AnsiAction::CsiDispatch: sink.csiDispatch(byte); break;
    case AnsiAction::OscPut:
        if (p.Osc.size() < kAnsiMaxOsc) p.Osc += static_cast<char>(byte);
        break;
    case AnsiAction::OscEnd: sink.osc(); break;
    case AnsiAction::OscEndEscape:
        sink.osc();
        p.Osc.clear();
        AnsiFeed(p, byte, sink);  // in Escape: never comes back here
        break;
    case AnsiAction::Reread: AnsiFeed(p, byte, sink); break;
    case AnsiAction::Cancel: break;
    }
}
