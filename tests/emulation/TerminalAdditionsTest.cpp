// What programs written for the real terminals need beyond the basic tables:
// carriage return to column 1, the 24-line screen's addressing and size,
// Hazeltine's "~" lead-in and DLE, TeleVideo's reverse index.
#include "DecoderHarness.h"

#include "emulation/AsciiCodes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace conn;

std::string code(int native) { return bytes({native}); }
std::string moveTo(int row, int column) {
    return code(kCtrlHome) + repeat(row - 1, kCtrlDown) + repeat(column - 1, kCtrlRight);
}
const std::string kLeadIn = "~";

TEST(HazeltineLeadIn, EachCommand) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"address, column first", kLeadIn + bytes({kDC1, 5, 10}), moveTo(11, 6)},
        {"address as number + 96", kLeadIn + bytes({kDC1, 5 + 96, 10 + 96}), moveTo(11, 6)},
        {"address with bit 7 set", kLeadIn + bytes({kDC1, 128 + 5 + 96, 128 + 10}), moveTo(11, 6)},
        {"address 0, 0 is home", kLeadIn + bytes({kDC1, 0, 96}), moveTo(1, 1)},
        {"address limited to the screen", kLeadIn + bytes({kDC1, 95, 30}), moveTo(24, 80)},
        {"address bytes may be LF and CR, even after a CR", CR + kLeadIn + bytes({kDC1, kLF, kCR}),
         code(kCtrlReturn) + moveTo(14, 11)},
        {"address bytes may be ESC and ~", kLeadIn + bytes({kDC1, kESC}) + kLeadIn, moveTo(24, 28)},
        {"home", kLeadIn + bytes({kDC2}), code(kCtrlHome)},
        {"clear screen", kLeadIn + bytes({kFS}), code(kCtrlClearWindow)},
        {"clear to end of line", kLeadIn + bytes({kSI}), code(kCtrlClearEndOfLine)},
        {"clear to end of screen", kLeadIn + bytes({kCAN}), code(kCtrlClearEndOfWindow)},
        {"down", kLeadIn + bytes({kVT}), code(kCtrlDown)},
        {"up", kLeadIn + bytes({kFF}), code(kCtrlUp)},
        {"standout on", kLeadIn + bytes({kUS}), code(kCtrlInverse)},
        {"standout off", kLeadIn + bytes({kEM}), code(kCtrlNormal)},
        {"delete line", kLeadIn + bytes({kDC3}), bytes({kCtrlEscape, kEscDeleteLines, 1})},
        {"insert line", kLeadIn + bytes({kSUB}), bytes({kCtrlEscape, kEscInsertLines, 1})},
        {"printable after ~", kLeadIn + "a", "~a"},
        {"~ ~ then a command", kLeadIn + kLeadIn + bytes({kDC2}), "~" + code(kCtrlHome)},
        {"code not in the table: ~, then the code's own meaning", kLeadIn + bytes({kBEL}), "~" + code(kCtrlBell)},
        {"RS after ~ still addresses", kLeadIn + bytes({kRS}) + "%*", "~" + moveTo(6, 11)},
        {"CR ~ LF keeps the LF", CR + kLeadIn + LF, code(kCtrlReturn) + "~" + code(kCtrlDown)},
        {"DLE moves right", bytes({kDLE}), code(kCtrlRight)},
        {"~ inside RS addressing is a column", bytes({kRS}) + "!~", moveTo(2, 80)},
        {"~ after ESC is a dropped command, DC2 alone is dropped", ESC + kLeadIn + bytes({kDC2}), ""},
    };
    for (const Case& c : cases) {
        DecodeRun run(EmulationId::Hazeltine);
        run.context.settings.ignoreCRLF = true;
        run.feed(c.input + "x");
        EXPECT_EQ(native(run.data), native(c.expected + "x")) << c.name;
        EXPECT_EQ(run.state.LeadInStage, t_TerminalDecoderState::LeadIn::None) << c.name;
    }
}

TEST(HazeltineLeadIn, SplitAtEveryByte) {
    const std::string input = "a~" + bytes({kDC1, 5 + 96, 10 + 96}) + "~" + bytes({kFS}) + "~b~~" + bytes({kDC2}) +
                              "~" + bytes({kDC3}) + "c~";
    DecodeRun whole(EmulationId::Hazeltine);
    whole.feed(input);
    for (size_t at = 0; at <= input.size(); ++at) {
        for (size_t second = at; second <= input.size(); ++second) {
            DecodeRun split(EmulationId::Hazeltine);
            split.feed(input.substr(0, at)).feed(input.substr(at, second - at)).feed(input.substr(second));
            ASSERT_EQ(native(split.data), native(whole.data)) << "split at " << at << " and " << second;
            ASSERT_EQ(split.state.LeadInStage, whole.state.LeadInStage);
        }
    }
    EXPECT_EQ(native(whole.data), native("a" + moveTo(11, 6) + code(kCtrlClearWindow) + "~b~" + code(kCtrlHome) +
                                         bytes({kCtrlEscape, kEscDeleteLines, 1}) + "c"));
    EXPECT_EQ(whole.state.LeadInStage, t_TerminalDecoderState::LeadIn::Read);  // the last "~" waits
}

TEST(HazeltineLeadIn, ShownControlCharactersAreNoCommands) {
    DecodeRun run(EmulationId::Hazeltine);
    run.context.settings.showCtrlCharacters = true;
    run.feed(kLeadIn + bytes({kDC2}));
    EXPECT_EQ(native(run.data), native("~" + bytes({kCtrlInverse, 'R', kCtrlNormal})));
}

TEST(HazeltineLeadIn, OtherEmulationsPrintTheTilde) {
    for (const EmulationEntry& entry : EmulationRegistry()) {
        const EmulationId emulation = entry.id;
        if (emulation == EmulationId::Ansi || emulation == EmulationId::Hazeltine) continue;  // the table emulations
        DecodeRun run(emulation);
        run.feed(kLeadIn + bytes({kCAN}) + "~");
        EXPECT_EQ(native(run.data), native("~~")) << "emulation " << emulation;
    }
}

TEST(TeleVideoReverseIndex, EscJIsUp) {
    DecodeRun run(EmulationId::TeleVideo950);
    run.feed(ESC + "j" + ESC + "jx");
    EXPECT_EQ(native(run.data), native(code(kCtrlUp) + code(kCtrlUp) + "x"));
}

TEST(CarriageReturnSetting, ColumnOneOrNewLine) {
    struct Case {
        const char* name;
        bool columnOne;
        bool ignoreCRLF;
        bool makeLFCR;
        EmulationId emulation;
        std::vector<std::string> chunks;
        std::string expected;
    };
    using enum EmulationId;
    const std::vector<Case> cases = {
        {"CR LF, ignoreCRLF: one new line", false, true, false, Tty, {CR + LF}, code(kCtrlReturn)},
        {"CR LF without ignoreCRLF", false, false, false, Tty, {CR + LF}, code(kCtrlReturn) + code(kCtrlDown)},
        {"column 1: CR LF is column 1 and down",
         true,
         true,
         false,
         Tty,
         {CR + LF},
         code(kCtrlColumnOne) + code(kCtrlDown)},
        {"column 1 without ignoreCRLF", true, false, false, Tty, {CR + LF}, code(kCtrlColumnOne) + code(kCtrlDown)},
        {"column 1: CR and LF across chunks", true, true, false, Tty, {CR, LF}, code(kCtrlColumnOne) + code(kCtrlDown)},
        {"column 1: a lone CR",
         true,
         true,
         false,
         TtyWithoutEscape,
         {"ab" + CR + "c"},
         "ab" + code(kCtrlColumnOne) + "c"},
        {"column 1 with makeLFCR: every LF is a new line",
         true,
         true,
         true,
         Tty,
         {CR + LF + LF},
         code(kCtrlColumnOne) + code(kCtrlReturn) + code(kCtrlReturn)},
        {"makeLFCR alone: LF LF is one new line", false, true, true, Tty, {LF + LF}, code(kCtrlReturn)},
        {"VT52 curses: CR ESC B", true, true, false, VT52, {CR + ESC + "B"}, code(kCtrlColumnOne) + code(kCtrlDown)},
        {"native emulation", true, true, false, ZelTerminal, {CR + LF}, code(kCtrlColumnOne) + code(kCtrlDown)},
        {"Hazeltine", true, true, false, Hazeltine, {CR + LF}, code(kCtrlColumnOne) + code(kCtrlDown)},
    };
    for (const Case& c : cases) {
        DecodeRun run(c.emulation);
        run.context.settings.crMovesToColumnOne = c.columnOne;
        run.context.settings.ignoreCRLF = c.ignoreCRLF;
        run.context.settings.makeLFCR = c.makeLFCR;
        for (const std::string& chunk : c.chunks) run.feed(chunk);
        EXPECT_EQ(native(run.data), native(c.expected)) << c.name;
    }
}

TEST(CarriageReturnSetting, EveryEmulationGoesToColumnOne) {
    for (const EmulationEntry& entry : EmulationRegistry()) {
        const EmulationId emulation = entry.id;
        if (emulation == EmulationId::Ansi) continue;  // ANSI/VT100 always does, by its own rules
        DecodeRun run(emulation);
        run.context.settings.crMovesToColumnOne = true;
        run.feed("a" + CR);
        EXPECT_EQ(native(run.data), native("a" + code(kCtrlColumnOne))) << "emulation " << emulation;
        EXPECT_FALSE(run.state.LastWasCR);
    }
}

TEST(CarriageReturnSetting, PrinterCopyAndShownCharactersUnchanged) {
    DecodeRun run(EmulationId::VT52);
    run.context.settings.crMovesToColumnOne = true;
    run.context.settings.ignoreCRLF = true;
    run.context.settings.dumpPrinter = true;
    run.feed("A" + CR + LF);
    EXPECT_EQ(run.printer, "A" + CR);
    // Shown control characters keep their line break, so the screen still
    // shows one received line per line.
    run.context.settings.showCtrlCharacters = true;
    run.data.clear();
    run.feed(CR);
    EXPECT_EQ(native(run.data), native(bytes({kCtrlInverse, 'M', kCtrlNormal, kCtrlReturn})));
}

TEST(TwentyFourLines, AddressingAndSizeAnswerFollowTheRows) {
    for (EmulationId emulation :
         {EmulationId::Tty, EmulationId::VT52, EmulationId::TeleVideo950, EmulationId::ZelTerminal}) {
        DecodeRun run(emulation);
        run.context.settings.twentyFourLines = true;
        run.context.textRows = 24;
        run.feed(ESC + "z");
        EXPECT_THAT(run.link.replies, testing::ElementsAre("\t80x24\t")) << "emulation " << emulation;
    }
    DecodeRun run(EmulationId::VT52);
    run.context.settings.twentyFourLines = true;
    run.context.textRows = 24;
    run.feed(ESC + "Y" + bytes({31 + 25, 31 + 1}));
    EXPECT_EQ(native(run.data), native(moveTo(24, 1)));
    // The whole screen back: 25 rows.
    run.context.settings.twentyFourLines = false;
    run.context.textRows = 25;
    run.data.clear();
    run.feed(ESC + "Y" + bytes({31 + 25, 31 + 1}) + ESC + "z");
    EXPECT_EQ(native(run.data), native(moveTo(25, 1)));
    EXPECT_THAT(run.link.replies, testing::ElementsAre("\t80x25\t"));
}

}  // namespace
