// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/Emulations.h"

#include "emulation/AsciiCodes.h"
#include "runtime/text/NativeCodes.h"

#include <initializer_list>

namespace {

// Holds one translation table per terminal emulation and hands them out by id. Short lists of code
// and action pairs, written through helpers such as emit and once, go into a Layout, and build
// spreads them into the arrays of an Emulation, indexed by character code. All of this is done at
// compile time, so the tables are constants with no set-up call and no state that changes. A
// character missing from a list keeps the default action, Drop. emulationAt looks an emulation up
// by position, which is why the order of the tables matters and is checked by a static_assert.
struct Entry {
    // The index into the table its list is copied to, so it must be below 32 in the control and
    // afterLeadIn lists; escape has room for all 256 codes.
    uint8_t code;
    DecodeAction action;
};

// Leaves b at 0 and keepEscape false. The byte is already a native code, as in BS giving
// kCtrlLeft.
constexpr DecodeAction emit(uint8_t byte) { return {DecodeOp::Emit, byte}; }
// A native escape command: kCtrlEscape and its command character.
constexpr DecodeAction escape(uint8_t command) { return {DecodeOp::Pair, kCtrlEscape, command}; }
// A native screen command on one line or cell at the cursor.
constexpr DecodeAction once(uint8_t command) { return {DecodeOp::ScreenCommand, command, 1}; }
// Works on its own copy, so a shared constant such as kLineFeed stays unchanged. With the flag
// set, one ESC serves a series: in the ZelTerminal table ESC "I" "I" "I" moves up three times.
constexpr DecodeAction keep(DecodeAction action) {
    action.keepEscape = true;
    return action;
}
// The count comes first and lands in a, the command number in b. arguments(4, kCommandPlot)
// collects four bytes before the command can run.
constexpr DecodeAction arguments(uint8_t count, uint8_t command) { return {DecodeOp::Arguments, count, command}; }
// An operation of its own instead of emit(kCtrlDown), because the byte depends on makeLFCR, which
// a constant table cannot know.
constexpr DecodeAction kLineFeed{DecodeOp::LineFeed};
// Like kLineFeed, this leaves the choice of byte to a setting, here crMovesToColumnOne.
constexpr DecodeAction kReturn{DecodeOp::CarriageReturn};
// Only an emulation that maps kESC to this needs an escape table. TtyWithoutEscape leaves kESC at
// Drop and ADM3A maps it to kAddress, so both have an empty escape list.
constexpr DecodeAction kEscape{DecodeOp::Escape};
// Used in both kinds of table: Hazeltine's RS and ADM3A's ESC start addressing as control
// characters, while VT52, Soroc and TeleVideo950 do it with a character after ESC.
constexpr DecodeAction kAddress{DecodeOp::StartAddress};
// Kept apart from kAddress because the two coordinates arrive in the opposite order; swapping the
// two constants would exchange row and column.
constexpr DecodeAction kColumnRowAddress{DecodeOp::LeadInAddress};
// Does more than emit(kCtrlClearWindow), since it also resets the display mode and colours. In the
// VT52 table FF only clears the window, while ESC "*" does the full reset.
constexpr DecodeAction kClear{DecodeOp::ClearScreen};
// This and the next two send an answer back instead of changing the screen.
constexpr DecodeAction kDate{DecodeOp::AnswerDate};
constexpr DecodeAction kIdentity{DecodeOp::AnswerIdentity};
constexpr DecodeAction kSize{DecodeOp::AnswerSize};

// The four escape commands most emulations share.
constexpr std::initializer_list<Entry> kCommonFour = {{kSUB, kDate}, {'*', kClear}, {'Z', kIdentity}, {'z', kSize}};
// The default for the optional lists of a Layout; copying it changes nothing, so each slot stays
// at Drop.
constexpr std::initializer_list<Entry> kNone = {};

// The written form of one emulation. Designated initializers must follow the order of these
// fields, so moving a field means reordering the entries of kEmulations too. The lists only refer
// to arrays that live as long as the call to build, so their entries have to be copied out.
struct Layout {
    EmulationId id;
    std::initializer_list<Entry> control;
    // The emulation's own commands after ESC, which win over commonEscape where both list the same
    // code.
    std::initializer_list<Entry> escape;
    // Left out by ZelTerminal, which lists the same four commands in its own escape list.
    std::initializer_list<Entry> commonEscape = kNone;
    uint8_t addressLeadIn = 0;
    uint8_t commandLeadIn = 0;
    // A separate table, because a control character can mean something else after the lead-in:
    // Hazeltine's FS moves right by itself but clears the window after "~".
    std::initializer_list<Entry> afterLeadIn = kNone;
    bool native = false;
};

// Starts from an Emulation whose slots are all Drop and overwrites just the listed ones. If a list
// names a code twice, the later entry stays. As kEmulations is constexpr, a code of 32 or more in
// a control list stops the compilation instead of writing past the array.
constexpr Emulation build(const Layout& layout) {
    Emulation e;
    e.id = layout.id;
    for (const Entry& entry : layout.control) e.control[entry.code] = entry.action;
    // Must come before the emulation's own escape list, so that an own entry for SUB, "*", "Z" or
    // "z" would replace the common one.
    for (const Entry& entry : layout.commonEscape) e.escape[entry.code] = entry.action;
    for (const Entry& entry : layout.escape) e.escape[entry.code] = entry.action;
    for (const Entry& entry : layout.afterLeadIn) e.afterLeadIn[entry.code] = entry.action;
    e.addressLeadIn = layout.addressLeadIn;
    e.commandLeadIn = layout.commandLeadIn;
    e.native = layout.native;
    return e;
}

// Entries stand in the order of the EmulationId values, since emulationAt uses the id as the
// index. A new emulation needs its id, a matching kEmulationCount and its entry at the same
// position. The same character may differ widely between tables: ESC "Y" starts addressing on the
// VT52 but clears to the end of the window on the Soroc.
constexpr std::array<Emulation, kEmulationCount> kEmulations = {
    // "TTY ohne Esc": ESC is dropped.
    build({.id = EmulationId::TtyWithoutEscape,
           .control = {{kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kLF, kLineFeed},
                       {kFF, emit(kCtrlClearWindow)},
                       {kCR, kReturn}},
           .escape = kNone}),
    build({.id = EmulationId::Tty,
           .control = {{kSTX, emit(kCtrlClearWindow)},
                       {kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kLF, kLineFeed},
                       {kFF, emit(kCtrlClearWindow)},
                       {kCR, kReturn},
                       {kESC, kEscape}},
           .escape = kNone,
           .commonEscape = kCommonFour}),
    // "DEC VT52"; ESC "I" is the reverse line feed (up, scrolling down at the
    // top), ESC "F" and ESC "G" enter and leave graphics mode.
    build({.id = EmulationId::VT52,
           .control = {{kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kLF, kLineFeed},
                       {kFF, emit(kCtrlClearWindow)},
                       {kCR, kReturn},
                       {kESC, kEscape}},
           .escape = {{'A', emit(kCtrlUp)},
                      {'B', kLineFeed},
                      {'C', emit(kCtrlRight)},
                      {'D', emit(kCtrlLeft)},
                      {'F', {DecodeOp::GraphicsSet}},
                      {'G', {DecodeOp::AsciiSet}},
                      {'H', emit(kCtrlHome)},
                      {'I', emit(kCtrlUp)},
                      {'J', emit(kCtrlClearEndOfWindow)},
                      {'K', emit(kCtrlClearEndOfLine)},
                      {'Y', kAddress}},
           .commonEscape = kCommonFour}),
    build({.id = EmulationId::Soroc,
           .control = {{kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kLF, kLineFeed},
                       {kVT, emit(kCtrlUp)},
                       {kFF, emit(kCtrlRight)},
                       {kCR, kReturn},
                       {kESC, kEscape},
                       {kRS, emit(kCtrlHome)}},
           .escape = {{'(', emit(kCtrlInverse)},
                      {')', emit(kCtrlNormal)},
                      {'=', kAddress},
                      {'T', emit(kCtrlClearEndOfLine)},
                      {'Y', emit(kCtrlClearEndOfWindow)}},
           .commonEscape = kCommonFour}),
    // "Hazeltine 1500/1510": addressing starts with RS; the real terminal's
    // commands come after the lead-in "~", and DLE moves right.
    build({.id = EmulationId::Hazeltine,
           .control = {{kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kLF, kLineFeed},
                       {kVT, emit(kCtrlClearEndOfWindow)},
                       {kFF, emit(kCtrlClearWindow)},
                       {kCR, kReturn},
                       {kSO, emit(kCtrlNormal)},
                       {kSI, emit(kCtrlInverse)},
                       {kDLE, emit(kCtrlRight)},
                       {kEM, emit(kCtrlHome)},
                       {kFS, emit(kCtrlRight)},
                       {kGS, emit(kCtrlClearEndOfLine)},
                       {kESC, kEscape},
                       {kRS, kAddress},
                       {kUS, emit(kCtrlUp)}},
           .escape = kNone,
           .commonEscape = kCommonFour,
           .commandLeadIn = kHazeltineLeadIn,
           .afterLeadIn = {{kDC1, kColumnRowAddress},
                           {kDC2, emit(kCtrlHome)},
                           {kFS, emit(kCtrlClearWindow)},
                           {kSI, emit(kCtrlClearEndOfLine)},
                           {kCAN, emit(kCtrlClearEndOfWindow)},
                           {kVT, emit(kCtrlDown)},
                           {kFF, emit(kCtrlUp)},
                           {kUS, emit(kCtrlInverse)},
                           {kEM, emit(kCtrlNormal)},
                           {kDC3, once(kEscDeleteLines)},
                           {kSUB, once(kEscInsertLines)}}}),
    // "ADM-3A": ESC itself starts addressing, optionally followed by "=".
    build({.id = EmulationId::ADM3A,
           .control = {{kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kLF, kLineFeed},
                       {kVT, emit(kCtrlUp)},
                       {kFF, emit(kCtrlRight)},
                       {kCR, kReturn},
                       {kSUB, emit(kCtrlClearWindow)},
                       {kESC, kAddress},
                       {kRS, emit(kCtrlHome)}},
           .escape = kNone,
           .addressLeadIn = '='}),
    // "TeleVideo 950"; RS homes, "t" and "y" are the lower-case forms of
    // "T" and "Y", ESC "G" carries one video attribute character (not shown:
    // it acts on what is printed after it), ESC "j" is the reverse line feed;
    // "E" and "R" insert and delete a line, "Q" and "W" a character.
    build({.id = EmulationId::TeleVideo950,
           .control = {{kSOH, emit(kCtrlHome)},
                       {kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kHT, escape(kEscTab10)},
                       {kLF, kLineFeed},
                       {kVT, emit(kCtrlUp)},
                       {kFF, emit(kCtrlRight)},
                       {kCR, kReturn},
                       {kSYN, kLineFeed},
                       {kSUB, emit(kCtrlClearWindow)},
                       {kESC, kEscape},
                       {kRS, emit(kCtrlHome)},
                       {kUS, emit(kCtrlColumnOne)}},
           .escape = {{'(', emit(kCtrlNormal)},
                      {')', emit(kCtrlInverse)},
                      {'=', kAddress},
                      {'T', emit(kCtrlClearEndOfLine)},
                      {'Y', emit(kCtrlClearEndOfWindow)},
                      {'t', emit(kCtrlClearEndOfLine)},
                      {'y', emit(kCtrlClearEndOfWindow)},
                      {'j', emit(kCtrlUp)},
                      {'G', arguments(1, kCommandVideoAttribute)},
                      {'E', once(kEscInsertLines)},
                      {'R', once(kEscDeleteLines)},
                      {'Q', once(kEscInsertCells)},
                      {'W', once(kEscDeleteCells)}},
           .commonEscape = kCommonFour}),
    build({.id = EmulationId::ZelTerminal,
           .control = {{kSOH, emit(kCtrlColumnOne)},
                       {kSTX, emit(kCtrlHome)},
                       {kETX, emit(kCtrlScrollUp)},
                       {kENQ, escape(kEscCursorEnd)},
                       {kACK, escape(kEscLastColumn)},
                       {kBEL, emit(kCtrlBell)},
                       {kBS, emit(kCtrlLeft)},
                       {kHT, escape(kEscTab10)},
                       {kLF, kLineFeed},
                       {kVT, emit(kCtrlUp)},
                       {kFF, emit(kCtrlClearWindow)},
                       {kCR, kReturn},
                       {kSO, emit(kCtrlNormal)},
                       {kSI, emit(kCtrlInverse)},
                       {kDC2, emit(kCtrlScrollDown)},
                       {kDC4, escape(kEscTab40)},
                       {kNAK, emit(kCtrlRight)},
                       {kESC, kEscape}},
           .escape = {{kETX, arguments(1, kCommandDrawingColour)},
                      {kBEL, arguments(4, kCommandGraphicsWindow)},
                      {kHT, escape(kEscTab20)},
                      {kFF, arguments(4, kCommandLineTo)},
                      {kDLE, arguments(4, kCommandPlot)},
                      {kSUB, kDate},
                      {'*', kClear},
                      {'<', {DecodeOp::CursorHidden}},
                      {'=', arguments(2, kCommandAddress)},
                      {'>', {DecodeOp::CursorShown}},
                      {'@', emit(kCtrlClearWindow)},
                      {'A', emit(kCtrlUp)},
                      {'B', kLineFeed},
                      {'C', emit(kCtrlRight)},
                      {'D', emit(kCtrlLeft)},
                      {'E', emit(kCtrlClearEndOfLine)},
                      {'F', emit(kCtrlClearEndOfWindow)},
                      {'G', emit(kCtrlColumnOne)},
                      {'H', emit(kCtrlHome)},
                      {'I', keep(emit(kCtrlUp))},
                      {'J', keep(emit(kCtrlLeft))},
                      {'K', keep(emit(kCtrlRight))},
                      {'L', emit(kCtrlClearLine)},
                      {'M', keep(kLineFeed)},
                      {'N', emit(kCtrlNormal)},
                      {'O', emit(kCtrlInverse)},
                      {'Z', kIdentity},
                      {'b', arguments(1, kCommandBackgroundColour)},
                      {'c', arguments(1, kCommandBorderColour)},
                      {'f', arguments(1, kCommandTextColour)},
                      {'g', emit(kCtrlDisplayMode2)},
                      {'n', emit(kCtrlDisplayMode0)},
                      {'s', emit(kCtrlDisplayMode1)},
                      {'z', kSize}},
           .native = true}),
    // "ANSI/VT100": decoded by AnsiEmulation, the table is never consulted.
    build({.id = EmulationId::Ansi, .control = {}, .escape = kNone}),
};

// Compares each stored id with its position. It also notices a table left out at the end, because
// the unfilled slot has id 0 at a position above 0.
constexpr bool inIdOrder() {
    for (size_t i = 0; i < kEmulations.size(); ++i)
        if (kEmulations[i].id != static_cast<EmulationId>(i)) return false;
    return true;
}
// Turns a wrong order into a compile error; otherwise one emulation would silently decode with the
// table of another.
static_assert(inIdOrder(), "a table's position is its emulation's id");

}  // namespace

// The id is used as an index without a range check, so it must be one of the values below
// kEmulationCount. The reference points to a constant that lives as long as the program, so
// callers may keep it.
const Emulation& emulationAt(EmulationId id) { return kEmulations[static_cast<size_t>(id)]; }
