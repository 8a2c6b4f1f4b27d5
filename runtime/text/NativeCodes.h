// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The native code set: the bytes t_Print interprets. The decoders produce
// them and the text runtime performs them, so both sides spell them by these
// names. No dependencies, so that the decoder can include it on its own.
#include <cstdint>

// Control codes (below 32) performed by t_PrintControl. Codes without a name
// do nothing.
enum : uint8_t {
    kCtrlBell = 7,
    kCtrlLeft = 8,
    kCtrlDown = 10,
    kCtrlClearEndOfWindow = 11,
    kCtrlClearWindow = 12,  // home, then clear to the end of the window
    kCtrlReturn = 13,       // column 1 of the next line
    kCtrlNormal = 14,
    kCtrlInverse = 15,
    kCtrlReverse = 17,
    kCtrlColumnOne = 18,
    kCtrlDisplayMode0 = 19,
    kCtrlDisplayMode1 = 20,
    kCtrlScrollDown = 22,
    kCtrlScrollUp = 23,
    kCtrlHome = 25,
    kCtrlClearLine = 26,  // column 1, then clear to the end of the line
    kCtrlEscape = 27,     // the next character is an escape command
    kCtrlRight = 28,
    kCtrlClearEndOfLine = 29,
    kCtrlUp = 30,
    kCtrlDisplayMode2 = 31,
};

// Escape commands: the character after kCtrlEscape. The colour commands are
// a base plus a palette index.
enum : uint8_t {
    kEscTextColour = 64,   // 64..79: foreground 0..15
    kEscBackground = 80,   // 80..95: background 0..15
    kEscCursorEnd = 101,   // "e": last column of the last line
    kEscLastColumn = 102,  // "f": last column of the screen
    kEscTab10 = 105,       // "i": next stop of a 10-column grid
    kEscTab20 = 106,       // "j"
    kEscTab40 = 107,       // "k"
    kEscBorder = 110,      // 110..127: border colour (index taken modulo 16)
    kEscBorderLast = 127,
};
inline constexpr uint8_t kEscTextColourLast = kEscTextColour + 15;

// Screen operations for full-screen programs: escape commands from 128 on.
// Those marked (n) take one more byte, their argument 0..255 (a count, a
// line or a column; a count of 0 counts as 1). The scroll region is a band
// of lines of the text window: a line feed at its bottom line scrolls only
// the region, a reverse line feed (kCtrlUp) at its top line scrolls it down.
// Without a region (the default) the whole text window scrolls as before.
enum : uint8_t {
    kEscInsertLines = 128,  // (n) blank lines at the cursor line; the lines below move down within the region
    kEscDeleteLines =
        129,  // (n) lines at the cursor line; the lines below move up, blanks enter at the region's bottom
    kEscInsertCells = 130,       // (n) blank cells at the cursor; the rest of the line moves right, its end falls off
    kEscDeleteCells = 131,       // (n) cells at the cursor; the rest of the line moves left, blanks at its end
    kEscEraseCells = 132,        // (n) cells from the cursor blanked; nothing moves
    kEscScrollRegionUp = 133,    // (n) the region up by n lines; the cursor stays
    kEscScrollRegionDown = 134,  // (n) the region down by n lines; the cursor stays
    kEscRegionTop = 135,         // (n) first line of the region, counted from the text window's first; 0 = that line
    kEscRegionBottom = 136,      // (n) last line of the region, the same way; 0 = the text window's last line
    kEscGotoLine = 137,          // (n) cursor to line n of the text window (held inside it)
    kEscGotoColumn = 138,        // (n) cursor to column n of the text window (held inside it)
    kEscUpBy = 139,              // (n) up, stopping at the region's top (or the text window's when above it)
    kEscDownBy = 140,            // (n) down, stopping at the region's bottom (or the text window's when below it)
    kEscRightBy = 141,           // (n) right, stopping at the last column
    kEscLeftBy = 142,            // (n) left, stopping at the first column
    kEscTabForward = 143,        // (n) to the n-th next tab stop, or the last column
    kEscTabBackward = 144,       // (n) to the n-th previous tab stop, or the first column
    kEscTabSet = 145,            // a tab stop at the cursor's column (every 8 columns until the first change)
    kEscTabClear = 146,          // (n) 0: the stop at the cursor's column; 3: every stop
    kEscSaveCursor = 147,        // the cursor's place, colour, rendition and inverse flag
    kEscRestoreCursor = 148,     // back to what was saved (home when nothing was)
    kEscSaveScreen = 149,        // the text screen's cells and the cursor, kept aside (one copy per window)
    kEscRestoreScreen = 150,     // the kept cells drawn again and the cursor put back; nothing when none kept
    kEscWrapMode = 151,          // (n) what printing in the last column does: one of kWrap* below
    kEscReportCursor = 152,      // (n) the cursor's line and column to the report hook; n: one of kReportFrom* below
    kEscEraseBefore = 153,       // (n) blanks up to and with the cursor: 1 from the line's start, 2 from the window's
    kEscFillWindow =
        154,              // (n) every cell of the text window the character n, coloured as blanks are; the cursor stays
    kEscRendition = 155,  // (n) the rendition byte (kRendition* of CellWord.h) of the characters printed from now on
    kEscCharHigh = 156,   // (n) the next character's code point >> 16 and flags: kCharHigh* below
    kEscCharMid = 157,    // (n) the next character's (code point >> 8) & 0xFF
    kEscCharLow = 158,    // (n) code point & 0xFF: prints the character (see below)
    kEscFirstScreenCommand = kEscInsertLines,
    kEscLastScreenCommand = kEscCharLow,
};

// A character the cell byte cannot hold: kEscCharHigh and kEscCharMid (either
// left out when 0; both count for the next kEscCharLow only), then
// kEscCharLow, which prints it at the cursor with the colour and rendition in
// force. Its cell byte is the nearest shape (CellCodeOf), its plane word the
// code point. A two-cell character at the last column starts the next line
// first (under kWrapNever it takes the last two columns); overwriting half of
// one blanks the other half. A combining mark joins the cell before the
// cursor (the cursor's own with a wrap left for the next character; the first
// cell of a two-cell character), prints nothing and leaves the cursor; at the
// text window's first column, or on a cell that has a mark, it is dropped.
enum : uint8_t {
    kCharHighPlane = 0x1F,      // bits 16..20 of the code point
    kCharHighCombining = 0x40,  // a combining mark
    kCharHighWide = 0x80,       // two cells wide
};

// Arguments of kEscEraseBefore.
enum : uint8_t {
    kEraseLineStart = 1,
    kEraseWindowStart = 2,
};

// Arguments of kEscReportCursor: the line the reported line 1 stands for.
enum : uint8_t {
    kReportFromWindow = 0,  // the text window's first line
    kReportFromRegion = 1,  // the scroll region's top (a VT100 in origin mode)
};

// Arguments of kEscWrapMode.
enum : uint8_t {
    kWrapAtOnce = 0,    // the cursor goes on to the next line at once (the default)
    kWrapNever = 1,     // the cursor stays on the last column; later characters overwrite it
    kWrapDeferred = 2,  // the cursor stays until the next character, which starts the next line (VT100)
};
inline constexpr uint8_t kEscBackgroundLast = kEscBackground + 15;

// Display modes (TextDisplayMode).
enum : int64_t {
    kModePlain = 0,
    kModeUpperHalf = 1,        // 32..127 shown as 160..255
    kModeControlGlyphs = 2,    // 64..95 shown as 0..31, 96..127 as 128..159
    kModeInverseControls = 3,  // control codes shown as inverse letters
    kModeRedControls = 4,      // control codes shown as red letters
    kModeEscapeArgument = 98,  // the next character is the argument of a screen command
    kModeEscape = 99,          // the next character is an escape command
};
