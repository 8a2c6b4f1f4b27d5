// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted emulation tests: tests/emulation/NAME.test, one topic a file, each
// its own ctest entry (emulation_script.NAME). A script pushes received bytes
// through an emulation's decoder, prints the native codes into window 0 of a
// headless runtime on the test's own thread (80 x 25 cells, the start-up
// window), and looks at what came out. A failure names the file and line.
//
// One command a line; blank lines and lines starting with "#" are skipped.
// Strings are in double quotes with the escapes \e \r \n \t \xHH (exactly two
// hex digits) \\ \". Rows and columns count from 1.
//
//   emulation NAME      the emulation by a command-line name (vt52, adm3a,
//                       ansi, "DEC VT52", ...). Its line count follows it as
//                       in the program (24 for ANSI/VT100, else 25) unless
//                       "set rows" chose. What entering it makes (ANSI's wrap
//                       mode, or the modes of the one left) is printed but
//                       not listed by "codes".
//   push "BYTES"        one received chunk: decoded and printed.
//   setup "BYTES"       the same, for a screen to work on: its codes are
//                       not listed by "codes".
//   codes WORDS...      the native codes the pushes since the last "codes"
//                       made, by name: Home Down×2 Esc GotoLine(3) 'text'
//                       (emulation/NativeCodeNames.h); "(nothing)" or no
//                       words for none. A run of text may be split: 'ab' 'c'.
//   screen ROW "TEXT"   the row's cell bytes, trailing blanks left out.
//   text ROW "TEXT"     the row as text (UTF-8): each cell's character as
//                       copying reads it (a two-cell character once, a
//                       combining mark after its base), trailing blanks
//                       left out.
//   cursor ROW,COL      where the cursor is.
//   cell ROW,COL fg N bg N rendition N
//                       the cell's colours and rendition (any may be left
//                       out): what the cell's colour byte holds (inverse is
//                       already applied to it, bold is a brighter colour),
//                       and the rendition byte of its plane word (1 bold,
//                       2 dim, 4 italic, 8 underline, 16 double underline,
//                       32 blink, 64 invisible, 128 strike-through).
//   reply "BYTES"       what the emulation sent back since the last "reply"
//                       (answers and cursor reports, joined); "reply" alone
//                       for nothing.
//   link "CALL"...      what the decoder told the program since the last
//                       "link": "cursor on", "cursor off", "title T",
//                       "open WxH", "clear", "colour N", "plot X,Y",
//                       "line X,Y"; "link" alone for nothing.
//   printer "TEXT"      the printer copy since the last "printer" (UTF-8).
//   set KEY VALUE       a terminal setting: cr column1|newline,
//                       ignorecrlf on|off (on at start, as a port's),
//                       lfcr on|off, showctrl on|off, printer on|off,
//                       rows 24|25, charset latin1|utf8|cp437|default,
//                       connected on|off (on at start), colours FG BG (font
//                       and background, 12 and 0 at start; printed as a
//                       connection applies them).
//   reset               a fresh screen and decoder; emulation and settings
//                       stay, nothing waits to be checked.
#include <functional>
#include <string>
#include <vector>

namespace script {

struct Failure {
    int line;
    std::string message;
};

// Runs the script at path. freshRuntime starts a runtime with window 0 as at
// start-up (at the start and at each "reset"). Gives every failure in the
// order of its lines.
std::vector<Failure> RunScript(const std::string& path, const std::function<void()>& freshRuntime);

}  // namespace script
