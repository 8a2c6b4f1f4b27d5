// SPDX-License-Identifier: GPL-3.0-or-later
// Every control character and every character after ESC, per emulation,
// against the emulation tables as the terminals define them.
#include "DecoderHarness.h"

#include "emulation/AsciiCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace conn;

// What a control character followed by "x" gives on its own. Codes that are
// not listed are dropped; the "x" is printed after them.
struct ControlTable {
    // Each emulation has one entry, and the test walks all 32 codes for it, so a code left out of
    // both lists below is still checked, as one that is dropped.
    EmulationId emulation;
    std::map<int, std::string> translated;  // code -> bytes before the "x"
    std::vector<int> starters;              // escape or addressing: "x" is taken by the sequence
};

// Loops and bindings further down use a variable called code, which hides this function inside
// their scope.
std::string code(int native) { return bytes({native}); }
// A character beyond the cell bytes, by its code point.
std::string character(char32_t cp) {
    // The code point goes out as three escape commands of one byte each, high part first: U+2084
    // becomes 0, 0x20 and 0x84. The shift binds tighter than the &, so the middle part is shifted
    // first and masked after.
    return bytes({kCtrlEscape, kEscCharHigh, static_cast<int>(cp >> 16), kCtrlEscape, kEscCharMid,
                  static_cast<int>(cp >> 8 & 0xFF), kCtrlEscape, kEscCharLow, static_cast<int>(cp & 0xFF)});
}
// For commands that are complete in two bytes. A colour is part of the command byte itself, so
// callers add it to the base, as in kEscBorder + 8.
std::string escapeCommand(int command) { return bytes({kCtrlEscape, command}); }

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<ControlTable>& controlTables() {
    // The same code can differ widely between terminals: FF clears the window on the VT52 but
    // moves right on the Soroc. RS is Home on the ADM-3A, yet on the Hazeltine it opens an address
    // and so stands among the starters. TtyWithoutEscape has no starters, so there ESC is dropped
    // like any unlisted code.
    static const std::vector<ControlTable> tables = {
        {EmulationId::TtyWithoutEscape,
         {{kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kLF, code(kCtrlDown)},
          {kFF, code(kCtrlClearWindow)},
          {kCR, code(kCtrlReturn)}},
         {}},
        {EmulationId::Tty,
         {{kSTX, code(kCtrlClearWindow)},
          {kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kLF, code(kCtrlDown)},
          {kFF, code(kCtrlClearWindow)},
          {kCR, code(kCtrlReturn)}},
         {kESC}},
        {EmulationId::VT52,
         {{kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kLF, code(kCtrlDown)},
          {kFF, code(kCtrlClearWindow)},
          {kCR, code(kCtrlReturn)}},
         {kESC}},
        {EmulationId::Soroc,
         {{kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kLF, code(kCtrlDown)},
          {kVT, code(kCtrlUp)},
          {kFF, code(kCtrlRight)},
          {kCR, code(kCtrlReturn)},
          {kRS, code(kCtrlHome)}},
         {kESC}},
        {EmulationId::Hazeltine,
         {{kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kLF, code(kCtrlDown)},
          {kVT, code(kCtrlClearEndOfWindow)},
          {kFF, code(kCtrlClearWindow)},
          {kCR, code(kCtrlReturn)},
          {kSO, code(kCtrlNormal)},
          {kSI, code(kCtrlInverse)},
          {kDLE, code(kCtrlRight)},
          {kEM, code(kCtrlHome)},
          {kFS, code(kCtrlRight)},
          {kGS, code(kCtrlClearEndOfLine)},
          {kUS, code(kCtrlUp)}},
         {kESC, kRS}},
        {EmulationId::ADM3A,
         {{kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kLF, code(kCtrlDown)},
          {kVT, code(kCtrlUp)},
          {kFF, code(kCtrlRight)},
          {kCR, code(kCtrlReturn)},
          {kSUB, code(kCtrlClearWindow)},
          {kRS, code(kCtrlHome)}},
         {kESC}},
        {EmulationId::TeleVideo950,
         {{kSOH, code(kCtrlHome)},
          {kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kHT, escapeCommand(kEscTab10)},
          {kLF, code(kCtrlDown)},
          {kVT, code(kCtrlUp)},
          {kFF, code(kCtrlRight)},
          {kCR, code(kCtrlReturn)},
          {kSYN, code(kCtrlDown)},
          {kSUB, code(kCtrlClearWindow)},
          {kRS, code(kCtrlHome)},
          {kUS, code(kCtrlColumnOne)}},
         {kESC}},
        {EmulationId::ZelTerminal,
         {{kSOH, code(kCtrlColumnOne)},
          {kSTX, code(kCtrlHome)},
          {kETX, code(kCtrlScrollUp)},
          {kENQ, escapeCommand(kEscCursorEnd)},
          {kACK, escapeCommand(kEscLastColumn)},
          {kBEL, code(kCtrlBell)},
          {kBS, code(kCtrlLeft)},
          {kHT, escapeCommand(kEscTab10)},
          {kLF, code(kCtrlDown)},
          {kVT, code(kCtrlUp)},
          {kFF, code(kCtrlClearWindow)},
          {kCR, code(kCtrlReturn)},
          {kSO, code(kCtrlNormal)},
          {kSI, code(kCtrlInverse)},
          {kDC2, code(kCtrlScrollDown)},
          {kDC4, escapeCommand(kEscTab40)},
          {kNAK, code(kCtrlRight)}},
         {kESC}},
    };
    return tables;
}

TEST(DecoderTables, ControlCharacters) {
    for (const ControlTable& table : controlTables()) {
        for (int code = 0; code < 32; ++code) {
            // A new run for each code, since a starter leaves the decoder waiting and would
            // swallow the start of the next input.
            DecodeRun run(table.emulation);
            // The "x" tells the three outcomes apart: it stands alone after a dropped code,
            // follows the bytes of a translated one and disappears after a starter.
            run.feed(bytes({code}) + "x");
            std::string expected = "x";
            // A translation is looked up before the starters, so a code entered in both lists
            // would be expected to print its bytes and the "x".
            if (auto it = table.translated.find(code); it != table.translated.end())
                expected = it->second + "x";
            else if (std::find(table.starters.begin(), table.starters.end(), code) != table.starters.end())
                expected = "";
            // For a starter nothing at all may come out: after ESC the "x" is taken as a command
            // or a row, and after the Hazeltine RS it is a row whose column has not come.
            EXPECT_EQ(native(run.data), native(expected)) << "emulation " << table.emulation << ", code " << code;
        }
    }
}

// What ESC, a character and "x" give. Characters that are not listed are
// dropped and the "x" is printed.
struct EscapeTable {
    // TtyWithoutEscape and the ADM-3A have no entry: the first drops ESC, and the second reads the
    // character after ESC as a row, which the addressing tests cover.
    EmulationId emulation;
    std::map<int, std::string> results;  // character after ESC -> whole output
};

// Entries shared by the emulations listed below. SUB, 'Z' and 'z' ask for answers, which go to the
// link and not to the screen, so the "x" is all that is printed. '*' resets the display mode,
// inverse and the colours before it clears the window; colour 12 is added to its command byte, and
// background and border 0 leave theirs unchanged.
std::map<int, std::string> commonFour() {
    // Font colour 12 on background 0 (the fixture's connection colours).
    return {{kSUB, "x"},
            {'*', bytes({kCtrlDisplayMode0, kCtrlNormal, kCtrlEscape, kEscTextColour + 12, kCtrlEscape, kEscBackground,
                         kCtrlEscape, kEscBorder, kCtrlClearWindow}) +
                      "x"},
            {'Z', "x"},
            {'z', "x"}};
}

// The base comes by value, so the additions go into a copy. Assigning through the index also
// replaces an entry the base already has, which insert would not do.
std::map<int, std::string> with(std::map<int, std::string> base, const std::map<int, std::string>& more) {
    for (const auto& [code, result] : more) base[code] = result;
    return base;
}

const std::vector<EscapeTable>& escapeTables() {
    // An empty result means that "x" was taken as an argument and more is needed, as after ESC Y
    // on the VT52 or ESC = on the Soroc, where it is just the row. Where "x" is a colour, 'x' % 16
    // is 120 % 16 = 8. After ESC I, J, K and M on the ZelTerminal the "x" is missing for another
    // reason: it is read as a further command and dropped.
    static const std::vector<EscapeTable> tables = {
        {EmulationId::Tty, commonFour()},
        {EmulationId::VT52, with(commonFour(), {{'A', code(kCtrlUp) + "x"},
                                                {'B', code(kCtrlDown) + "x"},
                                                {'C', code(kCtrlRight) + "x"},
                                                {'D', code(kCtrlLeft) + "x"},
                                                {'F', character(U'\u2084')},  // graphics: "x" is subscript 4
                                                {'H', code(kCtrlHome) + "x"},
                                                {'I', code(kCtrlUp) + "x"},
                                                {'J', code(kCtrlClearEndOfWindow) + "x"},
                                                {'K', code(kCtrlClearEndOfLine) + "x"},
                                                {'Y', ""}})},
        {EmulationId::Soroc, with(commonFour(), {{'(', code(kCtrlInverse) + "x"},
                                                 {')', code(kCtrlNormal) + "x"},
                                                 {'=', ""},
                                                 {'T', code(kCtrlClearEndOfLine) + "x"},
                                                 {'Y', code(kCtrlClearEndOfWindow) + "x"}})},
        {EmulationId::Hazeltine, commonFour()},
        {EmulationId::TeleVideo950,
         with(commonFour(), {{'(', code(kCtrlNormal) + "x"},
                             {')', code(kCtrlInverse) + "x"},
                             {'=', ""},
                             {'T', code(kCtrlClearEndOfLine) + "x"},
                             {'Y', code(kCtrlClearEndOfWindow) + "x"},
                             {'t', code(kCtrlClearEndOfLine) + "x"},
                             {'y', code(kCtrlClearEndOfWindow) + "x"},
                             {'j', code(kCtrlUp) + "x"},
                             // "x": half intensity, underline
                             {'G', code(kCtrlNormal) + bytes({kCtrlEscape, kEscRendition, 10})},
                             {'E', bytes({kCtrlEscape, kEscInsertLines, 1}) + "x"},
                             {'R', bytes({kCtrlEscape, kEscDeleteLines, 1}) + "x"},
                             {'Q', bytes({kCtrlEscape, kEscInsertCells, 1}) + "x"},
                             {'W', bytes({kCtrlEscape, kEscDeleteCells, 1}) + "x"}})},
        {EmulationId::ZelTerminal,
         with(commonFour(), {{kETX, ""},  // "x" is the drawing colour
                             {kBEL, ""},  // the graphics commands wait for three more arguments
                             {kHT, escapeCommand(kEscTab20) + "x"},
                             {kFF, ""},
                             {kDLE, ""},
                             {'<', "x"},
                             {'=', ""},
                             {'>', "x"},
                             {'@', code(kCtrlClearWindow) + "x"},
                             {'A', code(kCtrlUp) + "x"},
                             {'B', code(kCtrlDown) + "x"},
                             {'C', code(kCtrlRight) + "x"},
                             {'D', code(kCtrlLeft) + "x"},
                             {'E', code(kCtrlClearEndOfLine) + "x"},
                             {'F', code(kCtrlClearEndOfWindow) + "x"},
                             {'G', code(kCtrlColumnOne) + "x"},
                             {'H', code(kCtrlHome) + "x"},
                             {'I', code(kCtrlUp)},  // the escape state stays: "x" is a dropped command
                             {'J', code(kCtrlLeft)},
                             {'K', code(kCtrlRight)},
                             {'L', code(kCtrlClearLine) + "x"},
                             {'M', code(kCtrlDown)},
                             {'N', code(kCtrlNormal) + "x"},
                             {'O', code(kCtrlInverse) + "x"},
                             {'b', escapeCommand(kEscBackground + 'x' % 16)},  // "x" is the colour argument
                             {'c', escapeCommand(kEscBorder + 'x' % 16)},
                             {'f', escapeCommand(kEscTextColour + 'x' % 16)},
                             {'g', code(kCtrlDisplayMode2) + "x"},
                             {'n', code(kCtrlDisplayMode0) + "x"},
                             {'s', code(kCtrlDisplayMode1) + "x"}})},
    };
    return tables;
}

// The graphics calls of ESC, a character and "x"; none for the others.
std::vector<std::string> graphicsOf(EmulationId emulation, int code) {
    // The colour is 120 % 16, so the call is recorded as "colour 8".
    if (emulation == EmulationId::ZelTerminal && code == kETX) return {"colour " + std::to_string('x' % 16)};
    // Also the answer for the ZelTerminal commands still waiting for arguments, since they may not
    // draw before the last one has come.
    return {};
}

TEST(DecoderTables, EscapeCommands) {
    for (const EscapeTable& table : escapeTables()) {
        // Runs through all byte values, so control characters and bytes above 127 after ESC are
        // covered too: ESC CR, for instance, must give no return.
        for (int code = 0; code < 256; ++code) {
            // Some commands leave a mode behind, such as graphics after ESC F on the VT52 or the
            // lasting escape state of the ZelTerminal, so no run may be used twice.
            DecodeRun run(table.emulation);
            run.feed(ESC + bytes({code}) + "x");
            auto it = table.results.find(code);
            // A missing entry expects the "x" alone, so a command newly added to a decoder fails
            // here until its table lists it.
            const std::string expected = it != table.results.end() ? it->second : "x";
            EXPECT_EQ(native(run.data), native(expected)) << "emulation " << table.emulation << ", ESC " << code;
            // Compared for every emulation, so a graphics call from a terminal that should make
            // none fails as well.
            EXPECT_EQ(run.link.graphics, graphicsOf(table.emulation, code))
                << "emulation " << table.emulation << ", ESC " << code;
        }
    }
}

TEST(DecoderTables, UnknownEmulationDropsWhatNeedsOne) {
    DecodeRun run(EmulationId::Tty);
    // The registered name is "ANSI/VT100", so this one finds no entry and replaces the Tty chosen
    // above.
    run.context.settings.terminalEmulation = "VT100";
    // Without an emulation the CR and the ESC are dropped. As ESC then opens nothing, the 'Z' is
    // plain text and asks for no answer.
    run.feed("a" + CR + ESC + "Zb");
    EXPECT_EQ(native(run.data), native("aZb"));
    EXPECT_TRUE(run.link.replies.empty());
}

TEST(DecoderTables, NamesInEmulationOrder) {
    // Comparing addresses checks both that the name is found and that its entry sits at this
    // index, so reordering the registry fails here.
    EXPECT_EQ(EntryNamed("TTY ohne Esc"), &EmulationRegistry()[0]);
    EXPECT_EQ(EntryNamed("TeleVideo 950"), &EmulationRegistry()[6]);
    EXPECT_EQ(EntryNamed("ZelTerminal"), &EmulationRegistry()[7]);
    // The lookup is exact, including upper and lower case, and gives a null pointer when nothing
    // matches.
    EXPECT_EQ(EntryNamed("zelterminal"), nullptr);
}

}  // namespace
