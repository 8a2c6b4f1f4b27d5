// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every emulation in one table: its name in the list and in settings files,
// its names on the command line and in the demo, what "Wie das Original"
// turns on, what its real terminal's keys sent, and the codes that clear,
// address and invert on its screen (the demo's test screen is drawn with
// them).
#include "emulation/Charset.h"
#include "emulation/EmulationId.h"
#include "emulation/OriginalKeys.h"

#include <array>
#include <span>
#include <string_view>

// What "Wie das Original" and --original turn on; nothing for an emulation
// of no real terminal.
struct OriginalSettings {
    bool crMovesToColumnOne = false;
    bool twentyFourLines = false;
    bool originalKeys = false;
    bool noWrapAtMargin = false;
};

// How the cursor is addressed to a row and a column (both from 1).
enum class Addressing : uint8_t {
    None,       // a teletype: no addressing, line by line
    RowColumn,  // the lead-in, then row and column each as value + 31
    ColumnRow,  // the lead-in, then column and row from 0, moved out of the control range (Hazeltine)
    Csi,        // the lead-in (CSI), row ";" column "H"
};

// The codes that clear the screen, address the cursor and show inverse text;
// empty where the terminal has none.
struct ScreenCodes {
    std::string_view clear{};
    Addressing addressing = Addressing::None;
    std::string_view addressLeadIn{};
    std::string_view inverseOn{};
    std::string_view inverseOff{};
    std::string_view clearToEndOfLine{};
};

struct EmulationEntry {
    EmulationId id;
    // The name in the preferences' list, in settings files and in the
    // identity answer, exactly.
    std::string_view title;
    // Short forms for -t/--emulation besides the title (any letter case);
    // empty: none.
    std::array<std::string_view, 2> commandLineNames;
    // The same for the demo's "test NAME".
    std::array<std::string_view, 2> demoNames;
    OriginalSettings original;
    const OriginalKeyset* originalKeys;  // nullptr: the keys send their native values
    zel::emulation::Charset defaultCharset;
    bool twentyFourLines;  // unless the user chooses: a VT100 had 24, the vintage emulations use the whole window
    ScreenCodes screen;
};

// Every emulation in list order: an entry's position is its id's value.
std::span<const EmulationEntry> EmulationRegistry();
const EmulationEntry& EntryOf(EmulationId id);
// The entry titled exactly `title`; nullptr when there is none.
const EmulationEntry* EntryNamed(std::string_view title);
inline std::string_view TitleOf(EmulationId id) { return EntryOf(id).title; }
