// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sequences the ANSI/VT100 emulation acts on, as data: each with its
// mnemonic, what it does and bytes that perform it. AnsiEmulation.cpp's
// dispatch handles exactly these (a test holds the two to each other), and
// docs/sequences.md is made from them. Everything not listed is consumed
// without effect.
#include <cstdint>
#include <string_view>

// Parameters the sequences name.
enum : int64_t {
    // These numbers belong to three separate spaces: 5 and 6 are the first parameter of CSI n, 18
    // is that of CSI t, and 0 and 2 are the number that opens an OSC string. A value means
    // something only together with the sequence it came from. The int64_t base is the type
    // AnsiParam returns, so the two compare without a cast.
    kStatusReport = 5,
    kCursorReport = 6,
    kReportSize = 18,
    kTitleIcon = 0,
    // OSC 1 lies between the two title numbers but has no entry in kAnsiOsc, so they must not be
    // treated as a range.
    kTitleOnly = 2,
};

// Modes of SM/RM and, with "?", DECSET/DECRST.
enum : int64_t {
    // Only this mode and 20 are plain SM/RM modes; the others here need the "?" marker. CSI 4 h is
    // insert mode, while CSI ? 4 h has no entry in kAnsiPrivateModes, so the marker has to be
    // looked at before the number.
    kModeInsert = 4,
    kModeNewLine = 20,
    kModeCursorKeys = 1,
    kModeColumns = 3,
    kModeOrigin = 6,
    kModeAutoWrap = 7,
    kModeCursorVisible = 25,
    kModeAlternate = 47,
    kModeAlternate1047 = 1047,
    kModeSaveCursor = 1048,
    // Joins what 1048 and 47 do separately and clears the alternate screen as well. A change to
    // how the cursor is saved or the screens are swapped therefore concerns this mode too.
    kModeAlternateSaved = 1049,
    kModeBracketedPaste = 2004,
};

// SGR numbers.
enum : int64_t {
    // The parser stores an empty parameter as 0, so CSI ; 1 m arrives as 0 and 1: reset, then
    // bold. A bare CSI m arrives with a parameter count of 0, so a loop over the parameters alone
    // would miss that reset.
    kSgrReset = 0,
    kSgrBold = 1,
    kSgrDim = 2,
    kSgrItalic = 3,
    kSgrUnderline = 4,
    kSgrBlink = 5,
    // Shares one entry with 5 in kAnsiSgr, which spans 5..6: the two rates are not told apart.
    kSgrRapidBlink = 6,
    kSgrReverse = 7,
    kSgrInvisible = 8,
    kSgrStrikeThrough = 9,
    // 10 to 12 choose how received bytes become characters, not how they look. That is why a reset
    // leaves them alone and 10 is the SGR number that undoes 11 or 12.
    kSgrPrimaryFont = 10,
    kSgrPcFont = 11,
    kSgrPcFontToggled = 12,
    // Not the opposite of bold, though most of the numbers from 22 to 29 switch something off:
    // this one turns an attribute on, and 24 ends it.
    kSgrDoubleUnderline = 21,
    // Ends both 1 and 2; there is no number that ends just one of them.
    kSgrNormalIntensity = 22,
    kSgrNotItalic = 23,
    kSgrNotUnderlined = 24,
    kSgrNotBlinking = 25,
    kSgrNotReverse = 27,
    kSgrVisible = 28,
    kSgrNotStrikeThrough = 29,
    // The first of eight: the colour is the number less 30, so 31 is colour 1 and 37 is colour 7.
    // The range must stop there, since 38 and 39 have meanings of their own. The background
    // numbers from 40 follow the same pattern.
    kSgrForeground = 30,
    // Takes the parameters after it as its own: two more for 38;5;n, four more for 38;2;r;g;b.
    // They have to be skipped once read, or they would be taken for SGR numbers themselves.
    kSgrExtendedForeground = 38,
    kSgrDefaultForeground = 39,
    kSgrBackground = 40,
    kSgrExtendedBackground = 48,
    kSgrDefaultBackground = 49,
    // These eight continue the palette at 8, so the colour is the number less 90 plus 8: 93 is
    // colour 11. From 100 it works alike, and 104 is colour 12.
    kSgrBrightForeground = 90,
    kSgrBrightBackground = 100,
    // This and the next are the selector right after 38 or 48, not attributes. They have the same
    // values as blink and dim, so position alone separates them: in 38;5;196 the 5 picks the
    // indexed form, while a 5 on its own blinks.
    kSgrIndexed = 5,
    kSgrDirect = 2,
};

// The underline styles of SGR 4:n.
enum : int64_t {
    // These apply only to a part after ":". The parser stores 4:2 and 4;2 as the same two values
    // and differs only in bit 1 of SubParams: set, it is a double underline; clear, it is
    // underline followed by dim.
    kUnderlineNone = 0,
    kUnderlineDouble = 2,
};

// Negative, so it cannot equal a received parameter, which the parser keeps unsigned. 0 would not
// do, because it is a real choice, as in CSI 0 J.
inline constexpr int kAnyParameter = -1;

// A control character, an ESC or a CSI sequence.
struct AnsiSequence {
    // The tables fill these fields by position. Swapping two fields of like type would still
    // compile and silently change what the entries mean. The views point at string literals, which
    // live as long as the program.
    std::string_view form;  // as written: "CSI n A"
    std::string_view name;  // the mnemonic
    std::string_view meaning;
    // Complete in itself: REP's example prints an "x" first, since the sequence repeats the
    // character before it.
    std::string_view example;       // bytes that perform it
    uint8_t first;                  // the control character or final byte
    // Inclusive. The default reads first, so it has to be declared after it; an entry that names
    // one byte then covers just that byte.
    uint8_t last = first;           // the end of a range of them
    // Part of an entry's identity, as final bytes recur: "h" with 0 is SM and with "?" is DECSET.
    // As the fields are positional, an entry that sets a marker must write out last too, hence the
    // doubled 'h', 'h'.
    uint8_t marker = 0;             // ESC: the intermediate byte; CSI: the private marker
    // Splits one final byte into several entries, such as J with 0, 1, 2 and 3. An entry for 0
    // also stands for the sequence without a parameter. In 'J', 'J', 0, 0 the first 0 is the
    // marker and the second this field, so leaving out the last one would make the entry match any
    // parameter.
    int parameter = kAnyParameter;  // CSI: the first parameter this entry is for
};

// A mode, an SGR number or an OSC command.
struct AnsiNumber {
    // Both ends are inclusive, and a single number is written twice because last has no default
    // here. The foreground entry runs from 30 to 37.
    int64_t first;
    int64_t last;
    // Empty where the entry has no mnemonic, so it cannot serve as a key; the numbers identify an
    // entry.
    std::string_view name;
    std::string_view meaning;
    std::string_view example;
};

// LF's entry spans 0x0A..0x0C and so covers VT and FF, which act as line feeds. Being inline, each
// table is one object shared by all the sources that include the header.
inline constexpr AnsiSequence kAnsiControls[] = {
    {"BEL", "BEL", "bell", "\a", 0x07},
    {"BS", "BS", "cursor left one column, stopping at the first", "\b", 0x08},
    {"HT", "HT", "to the next tab stop, or the last column", "\t", 0x09},
    {"LF, VT, FF", "LF", "line feed: down one line, scrolling at the region's bottom; with LNM also to column 1", "\n",
     0x0A, 0x0C},
    {"CR", "CR", "to column 1", "\r", 0x0D},
    {"SO", "LS1", "G1 in use", "\x0e", 0x0E},
    {"SI", "LS0", "G0 in use", "\x0f", 0x0F},
};

// Final bytes repeat here as well: "8" alone is DECRC, with "#" it is DECALN, and after "(" it
// falls in the range of SCS. Some examples are split into two literals because a \x escape takes
// in every hex digit that follows: "\x1b" joined directly to 7, 8, D, E or c would be read as one
// oversized number. H, M and Z are not hex digits and need no split.
inline constexpr AnsiSequence kAnsiEscapes[] = {
    {"ESC 7", "DECSC", "save the cursor, its attributes and character sets",
     "\x1b"
     "7",
     '7'},
    {"ESC 8", "DECRC", "restore what ESC 7 saved",
     "\x1b"
     "8",
     '8'},
    {"ESC =", "DECKPAM", "application keypad: while Num Lock is off the keypad sends ESC O sequences", "\x1b=", '='},
    {"ESC >", "DECKPNM", "numeric keypad: the keypad sends its characters", "\x1b>", '>'},
    {"ESC D", "IND", "down one line, scrolling at the region's bottom",
     "\x1b"
     "D",
     'D'},
    {"ESC E", "NEL", "column 1 of the next line",
     "\x1b"
     "E",
     'E'},
    {"ESC H", "HTS", "a tab stop at the cursor's column", "\x1bH", 'H'},
    {"ESC M", "RI", "up one line, scrolling at the region's top", "\x1bM", 'M'},
    {"ESC Z", "DECID", "identify: answers as DA", "\x1bZ", 'Z'},
    {"ESC c", "RIS", "reset: modes, region, tab stops every 8 columns, attributes; the screen cleared",
     "\x1b"
     "c",
     'c'},
    {"ESC # 8", "DECALN", "screen alignment: the screen full of plain Es, no region, cursor home", "\x1b#8", '8', '8',
     '#'},
    {"ESC ( c", "SCS", "G0 character set: c = 0 DEC special graphics, any other ASCII", "\x1b(0", 0x30, 0x7E, '('},
    {"ESC ) c", "SCS", "G1 character set: c = 0 DEC special graphics, any other ASCII", "\x1b)0", 0x30, 0x7E, ')'},
};

// n: a count (0 or missing counts as 1), each native argument at most 255.
inline constexpr AnsiSequence kAnsiCsi[] = {
    {"CSI n @", "ICH", "insert n blank cells at the cursor", "\x1b[3@", '@'},
    {"CSI n A", "CUU", "cursor up n lines, stopping at the region's top", "\x1b[5A", 'A'},
    {"CSI n B", "CUD", "cursor down n lines, stopping at the region's bottom", "\x1b[2B", 'B'},
    {"CSI n C", "CUF", "cursor right n columns", "\x1b[4C", 'C'},
    {"CSI n D", "CUB", "cursor left n columns", "\x1b[6D", 'D'},
    {"CSI n E", "CNL", "cursor down n lines, to column 1", "\x1b[2E", 'E'},
    {"CSI n F", "CPL", "cursor up n lines, to column 1", "\x1b[F", 'F'},
    {"CSI n G", "CHA", "cursor to column n", "\x1b[17G", 'G'},
    {"CSI l ; c H", "CUP", "cursor to line l, column c (DECOM: lines of the region)", "\x1b[3;9H", 'H'},
    {"CSI n I", "CHT", "forward n tab stops", "\x1b[2I", 'I'},
    {"CSI J, CSI 0 J", "ED", "erase from the cursor to the end of the screen", "\x1b[J", 'J', 'J', 0, 0},
    {"CSI 1 J", "ED", "erase from the start of the screen to the cursor", "\x1b[1J", 'J', 'J', 0, 1},
    {"CSI 2 J", "ED", "erase the whole screen; the cursor stays", "\x1b[2J", 'J', 'J', 0, 2},
    {"CSI 3 J", "ED", "as CSI 2 J (there is no scrollback to erase)", "\x1b[3J", 'J', 'J', 0, 3},
    {"CSI K, CSI 0 K", "EL", "erase from the cursor to the end of the line", "\x1b[K", 'K', 'K', 0, 0},
    {"CSI 1 K", "EL", "erase from the start of the line to the cursor", "\x1b[1K", 'K', 'K', 0, 1},
    {"CSI 2 K", "EL", "erase the whole line", "\x1b[2K", 'K', 'K', 0, 2},
    {"CSI n L", "IL", "insert n lines at the cursor's line, to column 1", "\x1b[2L", 'L'},
    {"CSI n M", "DL", "delete n lines at the cursor's line, to column 1", "\x1b[M", 'M'},
    {"CSI n P", "DCH", "delete n cells at the cursor", "\x1b[P", 'P'},
    {"CSI n S", "SU", "scroll the region up n lines", "\x1b[2S", 'S'},
    {"CSI n T", "SD", "scroll the region down n lines (more parameters: mouse tracking, ignored)", "\x1b[T", 'T'},
    {"CSI n X", "ECH", "erase n cells from the cursor", "\x1b[4X", 'X'},
    {"CSI n Z", "CBT", "back n tab stops", "\x1b[Z", 'Z'},
    {"CSI n `", "HPA", "cursor to column n", "\x1b[12`", '`'},
    {"CSI n a", "HPR", "cursor right n columns", "\x1b[a", 'a'},
    {"CSI n b", "REP",
     "the character just printed, n more times (a count past a screenful cut by whole lines: the screen ends the same)",
     "x\x1b[3b", 'b'},
    {"CSI c, CSI 0 c", "DA", "device attributes: a VT100 with advanced video", "\x1b[c", 'c', 'c', 0, 0},
    {"CSI n d", "VPA", "cursor to line n (DECOM: of the region)", "\x1b[7d", 'd'},
    {"CSI n e", "VPR", "cursor down n lines", "\x1b[3e", 'e'},
    {"CSI l ; c f", "HVP", "as CSI l ; c H", "\x1b[;5f", 'f'},
    {"CSI g, CSI 0 g", "TBC", "clear the tab stop at the cursor's column", "\x1b[g", 'g', 'g', 0, 0},
    {"CSI 3 g", "TBC", "clear every tab stop", "\x1b[3g", 'g', 'g', 0, 3},
    {"CSI n ; ... h", "SM", "set modes (the modes below)", "\x1b[4h", 'h'},
    {"CSI n ; ... l", "RM", "reset modes", "\x1b[4l", 'l'},
    {"CSI n ; ... m", "SGR", "character attributes (the SGR numbers below)", "\x1b[1;31m", 'm'},
    {"CSI 5 n", "DSR", "status report: answers \"ok\"", "\x1b[5n", 'n', 'n', 0, kStatusReport},
    {"CSI 6 n", "CPR", "cursor position report: the runtime answers CSI l ; c R (DECOM: lines of the region)",
     "\x1b[6n", 'n', 'n', 0, kCursorReport},
    {"CSI t ; b r", "DECSTBM", "scroll region lines t to b (missing: the whole screen), cursor home", "\x1b[5;10r",
     'r'},
    {"CSI s", "SCOSC", "as ESC 7", "\x1b[s", 's'},
    {"CSI 18 t", "XTWINOPS", "report the text area's size: answers CSI 8 ; lines ; columns t", "\x1b[18t", 't', 't', 0,
     kReportSize},
    {"CSI u", "SCORC", "as ESC 8", "\x1b[u", 'u'},
    {"CSI x, CSI 0 x", "DECREQTPARM", "terminal parameters (unsolicited reports allowed)", "\x1b[x", 'x', 'x', 0, 0},
    {"CSI 1 x", "DECREQTPARM", "terminal parameters (on request only)", "\x1b[1x", 'x', 'x', 0, 1},
    {"CSI ? n ; ... h", "DECSET", "set DEC private modes (below)", "\x1b[?7h", 'h', 'h', '?'},
    {"CSI ? n ; ... l", "DECRST", "reset DEC private modes", "\x1b[?7l", 'l', 'l', '?'},
};

// Modes of CSI n h (set) and CSI n l (reset).
inline constexpr AnsiNumber kAnsiModes[] = {
    {kModeInsert, kModeInsert, "IRM", "insert mode: printed characters push the rest of the line right", "\x1b[4h"},
    {kModeNewLine, kModeNewLine, "LNM", "new line mode: LF, VT and FF also go to column 1", "\x1b[20h"},
};

// Modes of CSI ? n h (set) and CSI ? n l (reset).
inline constexpr AnsiNumber kAnsiPrivateModes[] = {
    {kModeCursorKeys, kModeCursorKeys, "DECCKM", "cursor keys send application sequences (ESC O A ...)", "\x1b[?1h"},
    {kModeColumns, kModeColumns, "DECCOLM",
     "set or reset: the screen cleared, no region, cursor home (the width stays)", "\x1b[?3h"},
    {kModeOrigin, kModeOrigin, "DECOM", "origin mode: lines count from the region's top; cursor home", "\x1b[?6h"},
    {kModeAutoWrap, kModeAutoWrap, "DECAWM", "auto wrap, deferred as a VT100 does; reset: no wrap", "\x1b[?7l"},
    {kModeCursorVisible, kModeCursorVisible, "DECTCEM", "cursor shown while received text is printed", "\x1b[?25l"},
    {kModeAlternate, kModeAlternate, "", "alternate screen: the normal one kept aside, a blank one shown", "\x1b[?47h"},
    {kModeAlternate1047, kModeAlternate1047, "", "as 47", "\x1b[?1047h"},
    {kModeSaveCursor, kModeSaveCursor, "", "set: save the cursor as ESC 7; reset: restore it as ESC 8", "\x1b[?1048h"},
    {kModeAlternateSaved, kModeAlternateSaved, "", "the cursor saved, alternate screen, cleared; reset: all back",
     "\x1b[?1049h"},
    {kModeBracketedPaste, kModeBracketedPaste, "", "bracketed paste: a paste comes between CSI 200 ~ and CSI 201 ~",
     "\x1b[?2004h"},
};

// Numbers of CSI ... m; the others cannot be shown and are ignored. A
// number's parts after ":" are read only by 4 (4:n) and the colours.
inline constexpr AnsiNumber kAnsiSgr[] = {
    {kSgrReset, kSgrReset, "", "all attributes off, the port's colours (SGR 10..12 stay)", "\x1b[0m"},
    {kSgrBold, kSgrBold, "", "bold: colours 0..7 shown bright", "\x1b[1m"},
    {kSgrDim, kSgrDim, "", "dim (faint)", "\x1b[2m"},
    {kSgrItalic, kSgrItalic, "", "italic", "\x1b[3m"},
    {kSgrUnderline, kSgrUnderline, "", "underline; 4:0 none, 4:2 double, 4:1 and 4:3..4:5 single", "\x1b[4m"},
    {kSgrBlink, kSgrRapidBlink, "", "blink", "\x1b[5m"},
    {kSgrReverse, kSgrReverse, "", "reverse (inverse)", "\x1b[7m"},
    {kSgrInvisible, kSgrInvisible, "", "invisible", "\x1b[8m"},
    {kSgrStrikeThrough, kSgrStrikeThrough, "", "strike-through", "\x1b[9m"},
    {kSgrPrimaryFont, kSgrPrimaryFont, "", "the port's character set again (after 11 or 12)", "\x1b[10m"},
    {kSgrPcFont, kSgrPcFont, "",
     "as the Linux console: every byte a glyph of code page 437, controls too but NUL, BS, LF, FF, CR, SO, SI, ESC",
     "\x1b[11m"},
    {kSgrPcFontToggled, kSgrPcFontToggled, "", "as 11, each byte's top bit toggled first", "\x1b[12m"},
    {kSgrDoubleUnderline, kSgrDoubleUnderline, "", "double underline (as xterm)", "\x1b[21m"},
    {kSgrNormalIntensity, kSgrNormalIntensity, "", "neither bold nor dim", "\x1b[22m"},
    {kSgrNotItalic, kSgrNotItalic, "", "not italic", "\x1b[23m"},
    {kSgrNotUnderlined, kSgrNotUnderlined, "", "no underline, single or double", "\x1b[24m"},
    {kSgrNotBlinking, kSgrNotBlinking, "", "not blinking", "\x1b[25m"},
    {kSgrNotReverse, kSgrNotReverse, "", "not reverse", "\x1b[27m"},
    {kSgrVisible, kSgrVisible, "", "visible", "\x1b[28m"},
    {kSgrNotStrikeThrough, kSgrNotStrikeThrough, "", "not struck through", "\x1b[29m"},
    {kSgrForeground, kSgrForeground + 7, "", "foreground colour 0..7, the nearest palette colour", "\x1b[31m"},
    {kSgrExtendedForeground, kSgrExtendedForeground, "",
     "foreground 38;5;n (xterm colour n) or 38;2;r;g;b, the nearest palette colour", "\x1b[38;5;196m"},
    {kSgrDefaultForeground, kSgrDefaultForeground, "", "the port's foreground colour", "\x1b[39m"},
    {kSgrBackground, kSgrBackground + 7, "", "background colour 0..7", "\x1b[44m"},
    {kSgrExtendedBackground, kSgrExtendedBackground, "", "background 48;5;n or 48;2;r;g;b", "\x1b[48;2;255;255;0m"},
    {kSgrDefaultBackground, kSgrDefaultBackground, "", "the port's background colour", "\x1b[49m"},
    {kSgrBrightForeground, kSgrBrightForeground + 7, "", "bright foreground colour 8..15", "\x1b[93m"},
    {kSgrBrightBackground, kSgrBrightBackground + 7, "", "bright background colour 8..15", "\x1b[104m"},
};

// OSC n ; text, ended by BEL or ST (ESC \). Other OSC, DCS, SOS, PM and APC
// strings are skipped to their end.
inline constexpr AnsiNumber kAnsiOsc[] = {
    {kTitleIcon, kTitleIcon, "", "window title (and icon name): \"ZelTerminal • text\"", "\x1b]0;Hallo\a"},
    {kTitleOnly, kTitleOnly, "", "window title", "\x1b]2;Hallo\x1b\\"},
};
