// SPDX-License-Identifier: GPL-3.0-or-later
#include "RealTerminals.h"

namespace seq {
namespace {

// Holds hand-written Markdown remarks on real terminals, keyed by emulation, and hands them out by
// id. The lookup walks a small constant table and returns a view of a string literal, so the
// caller may keep it and has nothing to free. Nothing ties a remark to the translation tables: a
// change to a table's codes has to be followed here by hand.
struct Notes {
    EmulationId id;
    std::string_view text;
};

// Written by hand from the terminals' manuals; only what they say plainly
// is followed, the rest of the table stays as it is.
constexpr Notes kNotes[] = {
    {EmulationId::VT52,
     "From DEC's VT52 manual: TAB moves to the next of the fixed tab stops, every 8 columns (9, 17, \u2026 73), "
     "and from column 73 on one column to the right; it only moves the cursor. `ESC Z` answers `ESC / K`, a VT52 "
     "without the hard-copy option. Both follow the real terminal with \u201EWie das Original\u201C (above); "
     "otherwise TAB is dropped and `ESC Z` answers the emulation's name. The real VT52 has no `ESC *`, `ESC SUB` "
     "or `ESC z`: they stay, as programs written for this emulation use them. Its keypad modes (`ESC =`, "
     "`ESC >`) change keys, not the screen, and are dropped as before."},
    {EmulationId::ADM3A,
     "From the Lear Siegler ADM-3A manual: `BS` left, `LF` down, `VT` up, `FF` right, `SUB` clears the screen, "
     "`RS` homes, `BEL` rings, and `ESC =` line column addresses the cursor (each + 32 from line and column 0, "
     "the table's + 31 from 1). It has no TAB and no answers. The table is the same: nothing differs."},
    {EmulationId::Soroc,
     "From the Soroc IQ 120 manual, as far as it is plain: `ESC =` addressing, `ESC T` and `ESC Y` clearing to "
     "the end of the line and of the screen, `ESC *` clearing the screen, `VT` up, `FF` right, `BS` left and "
     "`RS` home are those of the table. What `ESC (` and `ESC )` select is not plain from it: they stay as they "
     "are (inverse and normal)."},
    {EmulationId::Hazeltine,
     "From the Hazeltine 1500 manual, as far as it is plain: the commands after the lead-in `~` (`DC1` "
     "addressing column before line, `DC2` home, `FS` clear, `SI` and `CAN` clearing to the end of the line and "
     "of the screen, `VT` down, `FF` up, `US` and `EM` inverse and normal, `DC3` and `SUB` deleting and "
     "inserting a line) and `DLE` right are those of the table, and `~` itself cannot be shown. The table's "
     "further control codes are not plain from the manual: they stay as they are."},
    {EmulationId::TeleVideo950,
     "From the TeleVideo 950 manual, as far as it is plain: `ESC =` addressing, `ESC T`/`ESC t` and "
     "`ESC Y`/`ESC y` clearing, `ESC E` and `ESC R` inserting and deleting a line, `ESC Q` and `ESC W` a "
     "character, `ESC j` the reverse line feed, `ESC G` the video attribute, `VT` up, `FF` right, `BS` left, "
     "`RS` home and `SUB` clear are those of the table. TAB goes to the terminal's tab stops, which the host "
     "sets and clears; where they stand at power-on is not plain, so TAB stays as it is (a grid of 10)."},
};

}  // namespace

// An id without a remark is an ordinary case, not an error.
std::string_view RealTerminalNotes(EmulationId id) {
    // The first match wins, so a second entry for the same id would never be shown.
    for (const Notes& n : kNotes)
        if (n.id == id) return n.text;
    // An empty view, which the caller can test with empty().
    return {};
}

}  // namespace seq
