// SPDX-License-Identifier: GPL-3.0-or-later
// What programs written for the real terminals need beyond the basic tables:
// carriage return to column 1, the 24-line screen's addressing and size,
// Hazeltine's "~" lead-in. Each command on its own is in the scripts
// (tests/emulation/hazeltine.test, tvi950.test, line_ends.test); here what
// takes every split or every emulation.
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
    EXPECT_EQ(whole.state.LeadInStage, zel::emulation::DecoderState::LeadIn::Read);  // the last "~" waits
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
