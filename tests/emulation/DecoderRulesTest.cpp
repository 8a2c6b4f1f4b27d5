// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that come before the emulation tables and those shared by them:
// line ends, visible control characters, cursor addressing, answers and the
// printer copy.
#include "DecoderHarness.h"

#include "emulation/Answers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace conn;

// Each test sets up a DecodeRun, feeds it raw bytes and compares what it collected: the native
// codes in run.data, the answers in run.link.replies and the copy in run.printer. Settings and
// context are filled in before the first feed, since they decide how the bytes are read. Decoder
// state outlives a feed, which is why some cases cut their input into chunks, and each table case
// gets a new run so that no state leaks into the next. Wrapping both sides in native() only makes
// a failure print code names instead of raw bytes.
struct LineEndCase {
    const char* name;
    bool ignoreCRLF;
    bool makeLFCR;
    std::vector<std::string> chunks;
    std::string expected;
};

TEST(DecoderLineEnds, CarriageReturnAndLineFeed) {
    // With both settings on, LF LF gives one CR: the first LF becomes a CR, and that CR then
    // swallows the second LF. With makeLFCR alone nothing is swallowed, so CR LF becomes CR CR. A
    // character in between ends the pairing, as in CR b LF.
    const std::vector<LineEndCase> cases = {
        {"CR LF with ignoreCRLF is one CR", true, false, {CR + LF}, CR},
        {"lone LF with ignoreCRLF", true, false, {"a" + LF}, "a" + LF},
        {"lone LF becomes CR with makeLFCR", true, true, {"a" + LF}, "a" + CR},
        {"LF LF with both is a single CR", true, true, {LF + LF}, CR},
        {"CR LF without ignoreCRLF", false, false, {CR + LF}, CR + LF},
        {"CR LF with makeLFCR only", false, true, {CR + LF}, CR + CR},
        {"text between CR and LF keeps the LF", true, false, {CR + "b" + LF}, CR + "b" + LF},
        {"CR LF across chunks", true, false, {CR, LF + "c"}, CR + "c"},
        {"CR CR LF", true, false, {CR + CR + LF}, CR + CR},
    };
    for (const LineEndCase& c : cases) {
        DecodeRun run(EmulationId::Tty);
        run.context.settings.ignoreCRLF = c.ignoreCRLF;
        run.context.settings.makeLFCR = c.makeLFCR;
        // The chunks go into the same run, so the LF that opens a second chunk is dropped only if
        // the CR before it was remembered.
        for (const std::string& chunk : c.chunks) run.feed(chunk);
        EXPECT_EQ(native(run.data), native(c.expected)) << c.name;
    }
}

TEST(DecoderLineEnds, LineFeedRuleInEscapeCommands) {
    DecodeRun run(EmulationId::VT52);
    run.context.settings.makeLFCR = true;
    // ESC B is cursor down, whose native code is the same byte as LF, so makeLFCR turns it into a
    // CR too. LastWasCR shows that this CR counts for the byte after it.
    run.feed(ESC + "B");
    EXPECT_EQ(native(run.data), native(CR));
    EXPECT_TRUE(run.state.LastWasCR);
}

TEST(DecoderControlCharacters, ShownInsteadOfExecuted) {
    struct Case {
        std::string input;
        bool ignoreCRLF;
        std::string expected;
    };
    // The letter shown in inverse is the code plus 64: 27 gives '[', 1 gives 'A', 13 gives 'M' and
    // 10 gives 'J'. A CR is shown and also carried out, so lines still break, whereas an LF is
    // only shown.
    const std::vector<Case> cases = {
        {ESC + "[", false, bytes({kCtrlInverse, '[', kCtrlNormal}) + "["},
        {bytes({1}) + "A", false, bytes({kCtrlInverse, 'A', kCtrlNormal}) + "A"},
        {CR + LF, false, bytes({kCtrlInverse, 'M', kCtrlNormal, kCtrlReturn, kCtrlInverse, 'J', kCtrlNormal})},
        // The shown CR counts as a CR for the LF after it.
        {CR + LF, true, bytes({kCtrlInverse, 'M', kCtrlNormal, kCtrlReturn})},
    };
    for (const Case& c : cases) {
        DecodeRun run(EmulationId::VT52);
        run.context.settings.showCtrlCharacters = true;
        run.context.settings.ignoreCRLF = c.ignoreCRLF;
        run.feed(c.input);
        EXPECT_EQ(native(run.data), native(c.expected));
        // A shown ESC must not open a sequence, or the '[' after it would be taken as a command
        // instead of text.
        EXPECT_FALSE(run.state.EscapePending);
    }
}

TEST(DecoderCharacters, BytesAbove127PassAsLatin1) {
    DecodeRun run(EmulationId::ZelTerminal);
    run.context.settings.dumpPrinter = true;
    run.feed("caf\xE9" + CR);
    EXPECT_EQ(native(run.data), native("caf\xE9" + CR));
    // The printer copy is UTF-8, so the single byte E9 becomes C3 A9, while run.data keeps the one
    // byte.
    EXPECT_EQ(run.printer, "caf\xC3\xA9" + CR);
}

struct AddressCase {
    const char* name;
    EmulationId emulation;
    std::string input;
    std::string expected;
};

// Rows and columns count from 1, so moveTo(6, 11) is Home, five Downs and ten Rights, and
// moveTo(1, 1) is Home alone.
std::string moveTo(int row, int column) {
    return bytes({kCtrlHome}) + repeat(row - 1, kCtrlDown) + repeat(column - 1, kCtrlRight);
}

TEST(DecoderAddressing, RowThenColumn) {
    // Row and column are the character code minus 31: a blank (32) is 1, '%' (37) is row 6 and '*'
    // (42) is column 11. Results past the screen are cut to 24 and 80, so '=' (61) means row 30
    // and lands on 24, as does byte 200. A cancelling control character is swallowed itself: CR
    // gives no return, and ESC opens no new sequence, so "ab" comes out as text.
    const std::vector<AddressCase> cases = {
        {"VT52 two blanks are home", EmulationId::VT52, ESC + "Y  ", moveTo(1, 1)},
        {"VT52 % and *", EmulationId::VT52, ESC + "Y%*", moveTo(6, 11)},
        {"LF of the address ignores makeLFCR", EmulationId::VT52, ESC + "Y!!", moveTo(2, 2)},
        {"Soroc", EmulationId::Soroc, ESC + "=%*", moveTo(6, 11)},
        {"Hazeltine starts with code 30", EmulationId::Hazeltine, bytes({30}) + "%*", moveTo(6, 11)},
        {"ADM-3A ESC row column", EmulationId::ADM3A, ESC + "%*", moveTo(6, 11)},
        {"ADM-3A ESC = row column", EmulationId::ADM3A, ESC + "=%*", moveTo(6, 11)},
        {"ADM-3A a second = is the row", EmulationId::ADM3A, ESC + "==!", moveTo(24, 2)},
        {"TeleVideo", EmulationId::TeleVideo950, ESC + "=%*", moveTo(6, 11)},
        {"control character cancels, text follows", EmulationId::VT52, ESC + "Y%" + CR + "ab", "ab"},
        {"ESC cancels as well", EmulationId::ADM3A, ESC + "%" + ESC + "ab", "ab"},
        {"row beyond the screen is the last line", EmulationId::VT52, ESC + "Y" + bytes({31 + 30, 31 + 5}),
         moveTo(24, 5)},
        {"column beyond the screen is the last column", EmulationId::VT52, ESC + "Y" + bytes({31 + 3, 31 + 100}),
         moveTo(3, 80)},
        {"last line and column are kept", EmulationId::VT52, ESC + "Y" + bytes({31 + 24, 31 + 80}), moveTo(24, 80)},
        {"bytes above 127 are far rows", EmulationId::VT52, ESC + "Y" + bytes({200, 33}), moveTo(24, 2)},
    };
    for (const AddressCase& c : cases) {
        DecodeRun run(c.emulation);
        // On for every case, because the Downs of a cursor move have the value of LF and must not
        // turn into CRs.
        run.context.settings.makeLFCR = true;
        run.feed(c.input);
        EXPECT_EQ(native(run.data), native(c.expected)) << c.name;
        // Whether completed or cancelled, an address must leave nothing waiting, or the next
        // character would be taken as a row or column.
        EXPECT_FALSE(run.state.AddressPending) << c.name;
    }
}

TEST(DecoderAddressing, UnknownScreenSizeLimitsNothing) {
    DecodeRun run(EmulationId::VT52);
    // A size of 0 stands for unknown and switches the limit off, so row 30 and column 90 come
    // through uncut.
    run.context.textRows = 0;
    run.context.textColumns = 0;
    run.feed(ESC + "Y" + bytes({31 + 30, 31 + 90}));
    EXPECT_EQ(native(run.data), native(moveTo(30, 90)));
}

// The attribute acts on what follows; a control in its place is read and
// ignored. Another emulation starts plain.
TEST(DecoderTeleVideo, AttributeCharacterIsNotShown) {
    DecodeRun run(EmulationId::TeleVideo950);
    // The '4' switches to inverse, the CR in the attribute's place is swallowed without changing
    // anything, and the '8' ends inverse before it sets underline.
    run.feed(ESC + "G4ab" + ESC + "G" + CR + "c" + ESC + "G8");
    const std::string underline = bytes({kCtrlEscape, kEscRendition, 8});
    EXPECT_EQ(native(run.data), native(bytes({kCtrlInverse}) + "abc" + bytes({kCtrlNormal}) + underline));
    // Clearing the data leaves the decoder state alone, so the next check sees just what the
    // change of emulation adds.
    run.data.clear();
    run.context.settings.terminalEmulation = "ADM-3A";
    run.feed("d");
    EXPECT_EQ(native(run.data), native(bytes({kCtrlEscape, kEscRendition, 0}) + "d"));
    run.context.settings.terminalEmulation = "TeleVideo 950";
    // Sets an attribute again so that the next change has something to reset; its own output is
    // thrown away.
    run.feed(ESC + "G2");
    run.data.clear();
    run.context.settings.terminalEmulation = "ANSI/VT100";
    run.feed("e");
    EXPECT_EQ(native(run.data), native(bytes({kCtrlEscape, kEscRendition, 0, kCtrlEscape, kEscWrapMode, 2}) + "e"));
}

TEST(DecoderAnswers, SentOnlyWhileConnected) {
    struct Case {
        EmulationId emulation;
        std::string input;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {EmulationId::Tty, ESC + "z", "\t80x24\t"},
        {EmulationId::Tty, ESC + "Z", "\tTTY\t"},
        {EmulationId::TeleVideo950, ESC + "Z", "\tTeleVideo 950\t"},
        {EmulationId::ZelTerminal, ESC + "z", "\t80x24\t"},
    };
    for (const Case& c : cases) {
        // An unconnected run must stay silent on the link, and in both runs the request must leave
        // no trace on the screen.
        for (bool connected : {true, false}) {
            DecodeRun run(c.emulation);
            run.context.connected = connected;
            run.feed(c.input);
            EXPECT_TRUE(run.data.empty());
            if (connected)
                EXPECT_THAT(run.link.replies, testing::ElementsAre(c.answer));
            else
                EXPECT_TRUE(run.link.replies.empty());
        }
    }
}

TEST(DecoderAnswers, DateAndTimeInLocalTime) {
    DecodeRun run(EmulationId::Tty);
    // This answer carries the current time, so just its form can be checked; the fixed values
    // below go through DateTimeAnswer directly.
    run.feed(ESC + bytes({26}));
    ASSERT_EQ(run.link.replies.size(), 1u);
    EXPECT_THAT(run.link.replies[0],
                testing::MatchesRegex("\t[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}\t[0-9]{2}:[0-9]{2}:[0-9]{2}\t"));

    const char* saved = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    const std::string previous = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(DateTimeAnswer(1709622489), "\t05.03.2024\t07:08:09\t");
    // In a POSIX TZ string the sign is reversed: CET-1 lies one hour east of UTC, so 07:08:09
    // becomes 08:08:09.
    setenv("TZ", "CET-1", 1);
    tzset();
    EXPECT_EQ(DateTimeAnswer(1709622489), "\t05.03.2024\t08:08:09\t");
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    // The zone belongs to the whole process, so it is put back for later tests; a TZ that was not
    // set is removed rather than left empty.
    tzset();
}

TEST(DecoderPrinterCopy, ControlCharactersSpelledOut) {
    struct Case {
        bool ignoreCRLF;
        std::vector<std::string> chunks;
        std::string expected;
    };
    // CR is copied as it is, while LF and ESC are spelled by name and other controls as the code
    // plus 64: 0 gives '@', 9 gives 'I' and 31 gives '_'. An LF dropped by ignoreCRLF is missing
    // from the copy too, even when it arrives in the next chunk.
    const std::vector<Case> cases = {
        {true, {"A" + CR + LF + ESC}, "A" + CR + "[Esc]"},
        {false, {"A" + CR + LF + ESC}, "A" + CR + "[LF][Esc]"},
        {true, {"A" + CR, LF + "B"}, "A" + CR + "B"},
        {true, {bytes({0, 1, 9, 31})}, "[Ctrl-@][Ctrl-A][Ctrl-I][Ctrl-_]"},
    };
    for (const Case& c : cases) {
        DecodeRun run(EmulationId::VT52);
        run.context.settings.dumpPrinter = true;
        run.context.settings.ignoreCRLF = c.ignoreCRLF;
        for (const std::string& chunk : c.chunks) run.feed(chunk);
        EXPECT_EQ(run.printer, c.expected);
    }
}

TEST(DecoderPrinterCopy, NothingWithoutDumpPrinter) {
    DecodeRun run(EmulationId::VT52);
    run.feed("A" + CR);
    EXPECT_TRUE(run.printer.empty());
}

}  // namespace
