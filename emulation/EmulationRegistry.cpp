// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/EmulationRegistry.h"

using zel::emulation::Charset;

namespace {

// Holds one constant table with the names, defaults and screen codes of the emulations, and the
// functions that look entries up in it. Entries are found by id, which is used directly as the
// array index, or by title, through a linear search. The order of the table therefore has to match
// the enum, and a check at compile time enforces that. Nothing here changes at run time, so
// references and pointers to entries stay valid for the whole program.
constexpr OriginalSettings kNoRealTerminal = {};
// Shared by the emulations of real terminals other than the VT52, which also turns off wrapping.
// Settings not named keep their default of false.
constexpr OriginalSettings kLikeTheTerminal = {
    .crMovesToColumnOne = true, .twentyFourLines = true, .originalKeys = true};
// The VT52 did not wrap at the right margin.
constexpr OriginalSettings kLikeTheVT52 = {
    .crMovesToColumnOne = true, .twentyFourLines = true, .originalKeys = true, .noWrapAtMargin = true};

// A teletype clears with FF and has nothing else.
constexpr ScreenCodes kTeletype = {.clear = "\f"};

// Fields left out of a screen keep their defaults, empty codes and no addressing. With RowColumn,
// row 6, column 11 on the VT52 is ESC Y followed by "%" (37) and "*" (42). The Soroc and the
// TeleVideo 950 use ESC ( and ESC ) the opposite way round for inverse, so their entries cannot be
// copied from each other. The native clear-to-end code is split into two literals because E is a
// hex digit and would otherwise be read as part of the \x escape.
constexpr std::array<EmulationEntry, kEmulationCount> kRegistry = {{
    {.id = EmulationId::TtyWithoutEscape,
     .title = "TTY ohne Esc",
     .commandLineNames = {"tty-noesc", "plain"},
     .demoNames = {"ttyohneesc", "tty0"},
     .original = kNoRealTerminal,
     .originalKeys = nullptr,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = kTeletype},
    {.id = EmulationId::Tty,
     .title = "TTY",
     .commandLineNames = {"tty"},
     .demoNames = {"tty"},
     .original = kNoRealTerminal,
     .originalKeys = nullptr,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = kTeletype},
    // Home and clear to the end: ESC H ESC J; ESC K.
    {.id = EmulationId::VT52,
     .title = "DEC VT52",
     .commandLineNames = {"vt52"},
     .demoNames = {"vt52"},
     .original = kLikeTheVT52,
     .originalKeys = &kVT52Keys,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = {.clear = "\x1bH\x1bJ",
                .addressing = Addressing::RowColumn,
                .addressLeadIn = "\x1bY",
                .clearToEndOfLine = "\x1bK"}},
    {.id = EmulationId::Soroc,
     .title = "Soroc IQ 120/140",
     .commandLineNames = {"soroc"},
     .demoNames = {"soroc"},
     .original = kLikeTheTerminal,
     .originalKeys = &kSorocKeys,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = {.clear = "\x1b*",
                .addressing = Addressing::RowColumn,
                .addressLeadIn = "\x1b=",
                .inverseOn = "\x1b(",
                .inverseOff = "\x1b)",
                .clearToEndOfLine = "\x1bT"}},
    // Its commands after the lead-in "~": FS clears, DC1 addresses, US and
    // EM invert, SI clears to the end of the line.
    {.id = EmulationId::Hazeltine,
     .title = "Hazeltine 1500/1510",
     .commandLineNames = {"hazeltine"},
     .demoNames = {"hazeltine"},
     .original = kLikeTheTerminal,
     .originalKeys = &kHazeltineKeys,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = {.clear = "~\x1c",
                .addressing = Addressing::ColumnRow,
                .addressLeadIn = "~\x11",
                .inverseOn = "~\x1f",
                .inverseOff = "~\x19",
                .clearToEndOfLine = "~\x0f"}},
    // SUB clears; no inverse, no clearing to the end of a line.
    {.id = EmulationId::ADM3A,
     .title = "ADM-3A",
     .commandLineNames = {"adm3a"},
     .demoNames = {"adm3a"},
     .original = kLikeTheTerminal,
     .originalKeys = &kADM3AKeys,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = {.clear = "\x1a", .addressing = Addressing::RowColumn, .addressLeadIn = "\x1b="}},
    // SUB clears.
    {.id = EmulationId::TeleVideo950,
     .title = "TeleVideo 950",
     .commandLineNames = {"tvi950"},
     .demoNames = {"tvi950"},
     .original = kLikeTheTerminal,
     .originalKeys = &kTeleVideo950Keys,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = {.clear = "\x1a",
                .addressing = Addressing::RowColumn,
                .addressLeadIn = "\x1b=",
                .inverseOn = "\x1b)",
                .inverseOff = "\x1b(",
                .clearToEndOfLine = "\x1bT"}},
    // FF clears, SI and SO invert, ESC E clears to the end of the line.
    {.id = EmulationId::ZelTerminal,
     .title = "ZelTerminal",
     .commandLineNames = {"zelterminal", "native"},
     .demoNames = {"zelterminal"},
     .original = kNoRealTerminal,
     .originalKeys = nullptr,
     .defaultCharset = Charset::Latin1,
     .twentyFourLines = false,
     .screen = {.clear = "\f",
                .addressing = Addressing::RowColumn,
                .addressLeadIn = "\x1b=",
                .inverseOn = "\x0f",
                .inverseOff = "\x0e",
                .clearToEndOfLine = "\x1b"
                                    "E"}},
    {.id = EmulationId::Ansi,
     .title = "ANSI/VT100",
     .commandLineNames = {"ansi", "vt100"},
     .demoNames = {"ansi"},
     .original = kNoRealTerminal,
     .originalKeys = nullptr,
     .defaultCharset = Charset::Utf8,
     .twentyFourLines = true,
     .screen = {.clear = "\x1b[H\x1b[2J",
                .addressing = Addressing::Csi,
                .addressLeadIn = "\x1b[",
                .inverseOn = "\x1b[7m",
                .inverseOff = "\x1b[27m",
                .clearToEndOfLine = "\x1b[K"}},
}};

// Also catches a table that is too short: the array has kEmulationCount elements, and missing ones
// are filled with id 0, which does not match their position.
constexpr bool inIdOrder() {
    for (size_t i = 0; i < kRegistry.size(); ++i)
        if (kRegistry[i].id != static_cast<EmulationId>(i)) return false;
    return true;
}
// Without this, a misplaced entry would compile and EntryOf() would quietly return another
// emulation's data.
static_assert(inIdOrder(), "an entry's position is its id");

}  // namespace

// The span is a view of the constant table, not a copy, so it costs nothing to call repeatedly.
std::span<const EmulationEntry> EmulationRegistry() { return kRegistry; }

// There is no range check: id must be one of the enum's named values, not an unchecked number cast
// to it.
const EmulationEntry& EntryOf(EmulationId id) { return kRegistry[static_cast<size_t>(id)]; }

// Compares the whole title, including letter case, so "vt52" does not find "DEC VT52". Short names
// are not searched, and callers have to handle nullptr.
const EmulationEntry* EntryNamed(std::string_view title) {
    for (const EmulationEntry& entry : kRegistry)
        if (entry.title == title) return &entry;
    return nullptr;
}
