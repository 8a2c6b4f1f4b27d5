// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiSection.h"

#include "Decode.h"
#include "Markdown.h"

#include "emulation/AnsiParser.h"
#include "emulation/AnsiSequences.h"

#include <iostream>
#include <span>
#include <string>

namespace seq {
namespace {

// Prints one emulation's Markdown section to standard output: prose on how its parser behaves,
// then a table for each group of sequences. Every row runs its entry's example bytes through
// decode() and shows the result through describe(), so the last column is what the decoder really
// produced and follows it when it changes. Rows keyed by a sequence's form and rows keyed by a
// number or a range of numbers have a writer each. The order of the calls is the order of the
// document, so a heading has to go out right before its table.
std::string range(int64_t first, int64_t last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "\u2013" + std::to_string(last);
}

void writeSequences(std::string_view emulation, std::span<const AnsiSequence> table) {
    tableHeader({"Sequence", "Name", "Meaning", "Example", "Native codes, answer"});
    // decode() starts from a new context and state for each row, so a mode or colour set by one
    // example cannot show up in the next.
    for (const AnsiSequence& s : table)
        tableRow({code(s.form), s.name, s.meaning, code(spellAnsi(s.example)), describe(decode(emulation, s.example))});
    // The blank line ends the Markdown table, so that the text after it is not taken for another
    // row.
    std::cout << '\n';
}

// The title heads the first column, since modes, SGR and OSC numbers share this layout. An entry
// from 30 to 37 gives one row, "30–37", whose single example stands for the whole range.
void writeNumbers(std::string_view emulation, std::string_view title, std::span<const AnsiNumber> table) {
    tableHeader({title, "Name", "Meaning", "Example", "Native codes, answer"});
    for (const AnsiNumber& n : table)
        tableRow({range(n.first, n.last), n.name, n.meaning, code(spellAnsi(n.example)),
                  describe(decode(emulation, n.example))});
    std::cout << '\n';
}

}  // namespace

// The name is both the printed heading and the emulation decode() selects, so rewording it for the
// page would also change what the examples are decoded with.
void writeAnsiEmulation(std::string_view name) {
    // The three limits are taken from the constants and follow them; the rules in the prose are
    // plain text and have to be changed by hand along with the parser.
    std::cout << "## " << name << "\n\n"
              << "Its own parser (emulation/AnsiParser.cpp) splits the received characters (UTF-8; DEL is ignored) "
                 "into printed characters, controls and sequences; emulation/AnsiSequences.h lists what it acts on. "
                 "A printed character a cell byte holds goes out as that byte, any other as "
                 "`kEscCharHigh kEscCharMid kEscCharLow` with its code point (wide: two cells; a combining mark "
                 "joins the character before it, composed with it where Unicode has the composed character). "
                 "Everything else is consumed without effect: a CSI to its final byte, an OSC, DCS, SOS, PM or APC "
                 "string to BEL or ST; CAN and SUB abandon a sequence, controls inside one act where they stand. "
                 "A CSI keeps "
              << kAnsiMaxParams << " parameters of at most " << kAnsiParamLimit << ", an OSC string " << kAnsiMaxOsc
              << " bytes. Native arguments are at most 255.\n\n";
    std::cout << "### Control characters\n\n";
    writeSequences(name, kAnsiControls);
    std::cout << "### ESC sequences\n\n";
    writeSequences(name, kAnsiEscapes);
    std::cout << "### CSI sequences\n\n"
              << "n is a count: missing or 0 counts as 1.\n\n";
    writeSequences(name, kAnsiCsi);
    std::cout << "### Modes (" << code("CSI n h") << ", " << code("CSI n l") << ")\n\n";
    writeNumbers(name, "Mode", kAnsiModes);
    std::cout << "### DEC private modes (" << code("CSI ? n h") << ", " << code("CSI ? n l") << ")\n\n";
    writeNumbers(name, "Mode", kAnsiPrivateModes);
    std::cout << "### Character attributes (" << code("CSI n ; ... m") << ")\n\n"
              << "Every SGR sends the resulting text and background colour and the video. Numbers not listed (2, 3, "
                 "4, 5, 8, 9 and the rest) cannot be shown and are ignored.\n\n";
    // These examples start from the colours decode() sets, kFontColour on kBackgroundColour,
    // whatever the row above selected.
    writeNumbers(name, "SGR", kAnsiSgr);
    std::cout << "### Operating system commands (" << code("OSC n ; text BEL") << " or " << code("ST") << ")\n\n";
    writeNumbers(name, "OSC", kAnsiOsc);
}

}  // namespace seq
