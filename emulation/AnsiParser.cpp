// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/AnsiParser.h"

#include "emulation/AsciiCodes.h"

namespace {

constexpr uint8_t kDEL = 0x7F;
constexpr uint8_t kHighFirst = 0x80;

using S = AnsiState;
using A = AnsiAction;

// Each call paints cells over whatever was there, so order matters: a broad range goes first and
// its exceptions after it. Every state has to be painted over all of 0x00..0xFF, because an
// untouched cell keeps the default of no action and a return to Ground.
struct Builder {
    AnsiTable t{};

    constexpr void range(S state, int from, int to, A action, S next) {
        // The counter is an int because ranges run up to 0xFF; an 8-bit counter would wrap to 0
        // there and the loop would never end.
        for (int b = from; b <= to; ++b) t[static_cast<size_t>(state)][static_cast<size_t>(b)] = {action, next};
    }
    constexpr void one(S state, int b, A action, S next) { range(state, b, b, action, next); }

    // Controls inside a sequence are performed where they stand; ESC starts
    // over, CAN and SUB abandon the sequence.
    constexpr void controls(S state) {
        // Staying in the same state lets a sequence go on around a control: in CSI 3 BS H the BS
        // is executed and H still finds the parameter 3.
        range(state, 0x00, 0x1F, A::Execute, state);
        one(state, kCAN, A::Cancel, S::Ground);
        one(state, kSUB, A::Cancel, S::Ground);
        one(state, kESC, A::Clear, S::Escape);
        one(state, kDEL, A::None, state);
    }
};

constexpr AnsiTable build() {
    Builder b;
    // Ground: characters print, the 8-bit cells (decoded characters) too,
    // and 127: received DEL is dropped before the parser, so that cell is
    // the shade that UTF-8 brings.
    b.controls(S::Ground);
    // Outside a sequence there is nothing to cancel, so these two replace the Cancel that
    // controls() has just set and reach the sink as ordinary controls.
    b.one(S::Ground, kCAN, A::Execute, S::Ground);
    b.one(S::Ground, kSUB, A::Execute, S::Ground);
    b.range(S::Ground, 0x20, 0x7F, A::Print, S::Ground);
    b.range(S::Ground, kHighFirst, 0xFF, A::Print, S::Ground);

    b.controls(S::Escape);
    b.range(S::Escape, 0x20, 0x2F, A::Collect, S::EscapeIntermediate);
    b.range(S::Escape, 0x30, 0x7E, A::EscDispatch, S::Ground);
    // "[" and "]" and the string introducers below lie inside 0x30..0x7E, so they must come after
    // that range or they would be dispatched as finished ESC sequences.
    b.one(S::Escape, '[', A::Clear, S::CsiEntry);
    b.one(S::Escape, ']', A::Clear, S::OscString);
    for (int introducer : {'P', 'X', '^', '_'}) b.one(S::Escape, introducer, A::None, S::StringIgnore);
    b.range(S::Escape, kHighFirst, 0xFF, A::None, S::Ground);

    b.controls(S::EscapeIntermediate);
    b.range(S::EscapeIntermediate, 0x20, 0x2F, A::Collect, S::EscapeIntermediate);
    b.range(S::EscapeIntermediate, 0x30, 0x7E, A::EscDispatch, S::Ground);
    b.range(S::EscapeIntermediate, kHighFirst, 0xFF, A::None, S::Ground);

    b.controls(S::CsiEntry);
    // The range takes in ":" (0x3A) and ";" (0x3B) besides the digits; AnsiFeed tells them apart.
    b.range(S::CsiEntry, 0x30, 0x3B, A::Param, S::CsiParam);
    // A private marker counts only as the first byte after CSI. It leads to CsiParam, where a
    // second one makes the sequence malformed: CSI ? 2 5 h is dispatched, CSI 2 ? 5 h is not.
    b.range(S::CsiEntry, 0x3C, 0x3F, A::Collect, S::CsiParam);
    b.range(S::CsiEntry, 0x20, 0x2F, A::Collect, S::CsiIntermediate);
    b.range(S::CsiEntry, 0x40, 0x7E, A::CsiDispatch, S::Ground);
    b.range(S::CsiEntry, kHighFirst, 0xFF, A::None, S::CsiIgnore);

    b.controls(S::CsiParam);
    b.range(S::CsiParam, 0x30, 0x3B, A::Param, S::CsiParam);
    b.range(S::CsiParam, 0x3C, 0x3F, A::None, S::CsiIgnore);
    b.range(S::CsiParam, 0x20, 0x2F, A::Collect, S::CsiIntermediate);
    b.range(S::CsiParam, 0x40, 0x7E, A::CsiDispatch, S::Ground);
    b.range(S::CsiParam, kHighFirst, 0xFF, A::None, S::CsiIgnore);

    b.controls(S::CsiIntermediate);
    b.range(S::CsiIntermediate, 0x20, 0x2F, A::Collect, S::CsiIntermediate);
    // Parameters may not follow an intermediate byte. The sequence is then read to its final byte
    // in CsiIgnore, so its tail is not printed as text.
    b.range(S::CsiIntermediate, 0x30, 0x3F, A::None, S::CsiIgnore);
    b.range(S::CsiIntermediate, 0x40, 0x7E, A::CsiDispatch, S::Ground);
    b.range(S::CsiIntermediate, kHighFirst, 0xFF, A::None, S::CsiIgnore);

    b.controls(S::CsiIgnore);
    b.range(S::CsiIgnore, 0x20, 0x3F, A::None, S::CsiIgnore);
    b.range(S::CsiIgnore, 0x40, 0x7E, A::None, S::Ground);
    b.range(S::CsiIgnore, kHighFirst, 0xFF, A::None, S::CsiIgnore);

    // Strings: an OSC is kept (its end is BEL or ST, ESC "\"); the others are
    // skipped to ST.
    b.range(S::OscString, 0x00, 0xFF, A::OscPut, S::OscString);
    // Most controls inside an OSC string are dropped, neither stored nor executed. The exceptions
    // below must follow this range, as it covers them too.
    b.range(S::OscString, 0x00, 0x1F, A::None, S::OscString);
    b.one(S::OscString, kBEL, A::OscEnd, S::Ground);
    b.one(S::OscString, kCAN, A::Cancel, S::Ground);
    b.one(S::OscString, kSUB, A::Cancel, S::Ground);
    b.one(S::OscString, kESC, A::None, S::OscEscape);
    b.one(S::OscString, kDEL, A::None, S::OscString);
    // The ESC has already been used up, so a byte other than "\" belongs to a new escape sequence.
    // With ESC ] 0 ; a ESC [ the title is delivered, then "[" is fed again in Escape and opens a
    // CSI.
    b.range(S::OscEscape, 0x00, 0xFF, A::OscEndEscape, S::Escape);
    b.one(S::OscEscape, '\\', A::OscEnd, S::Ground);

    // Only ESC, CAN and SUB lead out of here; BEL is skipped like any other byte.
    b.range(S::StringIgnore, 0x00, 0xFF, A::None, S::StringIgnore);
    b.one(S::StringIgnore, kCAN, A::Cancel, S::Ground);
    b.one(S::StringIgnore, kSUB, A::Cancel, S::Ground);
    b.one(S::StringIgnore, kESC, A::None, S::StringEscape);
    b.range(S::StringEscape, 0x00, 0xFF, A::Reread, S::Escape);
    b.one(S::StringEscape, '\\', A::None, S::Ground);
    return b.t;
}

}  // namespace

// constinit makes the compiler reject a table it cannot compute at build time, so no initialiser
// of another source file can see it empty. The header's extern declaration gives this const object
// its external linkage.
constinit const AnsiTable kAnsiTable = build();
