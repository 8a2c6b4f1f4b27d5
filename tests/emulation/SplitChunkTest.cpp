// SPDX-License-Identifier: GPL-3.0-or-later
// A sequence split across two chunks decodes as if it had come in one: for
// every emulation, setting and split point, the same native codes, printer
// copy, answers, graphics calls and state.
#include "DecoderHarness.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace conn;

// Sequences for several terminals are joined into one string, and each emulation decodes all of
// it, so it also meets codes meant for the others. What one part leaves pending carries into the
// next, so the order of the parts matters as well as their content.
std::string corpus() {
    std::string all = "Hello, World" + CR + LF + "line" + LF + LF + CR + CR + LF + "\xE9\xFF";
    // The codes run on without a gap, so ESC (27) is followed directly by 28 and the pair also
    // arrives as an escape sequence.
    for (int code = 0; code < 32; ++code) all += bytes({code});
    all += "text" + ESC + "Z" + ESC + "z" + ESC + "*" + "after";
    // DEC VT52
    all += ESC + "Y%*" + ESC + "Y!" + CR + "ab" + ESC + "AB" + ESC + "C" + ESC + "D" + ESC + "H" + ESC + "I" + ESC +
           "J" + ESC + "K";
    // Soroc
    all += ESC + "=%*" + ESC + "(" + ESC + ")" + ESC + "T" + ESC + "Y" + bytes({11, 12, 30}) + "s";
    // Hazeltine
    all += bytes({30}) + "%*" + bytes({31, 14, 15}) + "h";
    // ADM-3A
    all += ESC + "%*" + ESC + "=%*" + ESC + "==!" + "a";
    // Hazeltine's lead-in, its addressing with control characters, DLE
    all += "~" + bytes({17, 5 + 96, 10}) + "~" + bytes({28}) + "~a~~" + bytes({18}) + "~" + bytes({19, 16}) + "~" + CR +
           LF + "~" + bytes({17, 13, 10}) + "h";
    // TeleVideo
    all += ESC + "G4" + ESC + "t" + ESC + "y" + ESC + "j" + bytes({9, 22, 30, 31}) + "v";
    // Native
    all += ESC + "f2" + ESC + "bO" + ESC + "c?" + ESC + "=!!" + ESC + "IIx" + ESC + ESC + "A" + ESC + "<" + ESC + ">" +
           bytes({9, 20, 5, 6}) + ESC + bytes({9}) + ESC + "MMq";
    // Native graphics
    all += ESC + bytes({7}) + "0< 5" + ESC + bytes({3}) + "4" + ESC + bytes({16}) + "!!!!" + ESC + bytes({12}) +
           "0000" + ESC + bytes({7}) + bytes({0}) + "   " + "end" + CR + LF;
    return all;
}

// The results of one run that are compared: what came out, and the decoder state left behind for
// the next chunk.
struct Outcome {
    std::string data;
    std::string printer;
    // Kept as separate entries, so a split that breaks one answer into two shows up even when the
    // joined bytes agree.
    std::vector<std::string> replies;
    std::vector<std::string> graphics;
    bool escapePending, addressPending, lastWasCR;
    zel::emulation::DecoderState::LeadIn leadIn;
    int64_t argumentsRemaining;
};

// Starts a new DecodeRun each time, so nothing carries over between split points. The chunks are
// views, and the caller's string must outlive the call.
Outcome decode(EmulationId emulation, const TerminalSettings& settings, const std::vector<std::string_view>& chunks) {
    DecodeRun run(emulation);
    // Saved first, because assigning the whole settings below would replace the emulation's name
    // with the one in the variant.
    const std::string name = run.context.settings.terminalEmulation;
    run.context.settings = settings;
    run.context.settings.terminalEmulation = name;
    for (std::string_view chunk : chunks) run.feed(chunk);
    // The clock may tick between two runs.
    static const std::regex date("\t[0-9.]{10}\t[0-9:]{8}\t");
    // The date and time fields, ten and eight characters between tabs, become a fixed mark, so two
    // runs on either side of a tick still compare equal.
    for (std::string& reply : run.link.replies) reply = std::regex_replace(reply, date, "<date>");
    return {run.data,
            run.printer,
            run.link.replies,
            run.link.graphics,
            run.state.EscapePending,
            run.state.AddressPending,
            run.state.LastWasCR.load(),
            run.state.LeadInStage,
            run.state.ArgumentsRemaining};
}

TEST(DecoderSplit, AnySplitPointGivesTheWholeChunksResult) {
    zel::LogCapture quiet(true);  // the invalid graphics size is logged
    const std::string input = corpus();

    // All four variants turn the printer copy on, so it is compared under every combination tried
    // here.
    std::vector<TerminalSettings> variants(4);
    variants[0].dumpPrinter = true;
    variants[1].dumpPrinter = true;
    variants[1].makeLFCR = true;
    variants[2].ignoreCRLF = false;
    variants[2].showCtrlCharacters = true;
    variants[2].dumpPrinter = true;
    variants[3].crMovesToColumnOne = true;
    variants[3].makeLFCR = true;
    variants[3].dumpPrinter = true;

    for (const EmulationEntry& entry : EmulationRegistry()) {
        const EmulationId emulation = entry.id;
        for (const TerminalSettings& settings : variants) {
            const Outcome whole = decode(emulation, settings, {input});
            // Without this, two empty results would agree and the comparisons below would prove
            // nothing.
            ASSERT_FALSE(whole.data.empty());
            // Makes sure the corpus really reaches the graphics calls. Adding or removing a
            // graphics sequence in corpus() changes the 7.
            if (emulation == EmulationId::ZelTerminal && !settings.showCtrlCharacters) {
                ASSERT_EQ(whole.graphics.size(), 7u);
            }
            // Runs from 1 to size - 1, so neither chunk is empty: three bytes would be split at 1
            // and at 2.
            for (size_t at = 1; at < input.size(); ++at) {
                const std::string_view all(input);
                const Outcome split = decode(emulation, settings, {all.substr(0, at), all.substr(at)});
                ASSERT_EQ(native(split.data), native(whole.data)) << "emulation " << emulation << ", split at " << at;
                ASSERT_EQ(split.printer, whole.printer) << "emulation " << emulation << ", split at " << at;
                ASSERT_EQ(split.replies, whole.replies) << "emulation " << emulation << ", split at " << at;
                ASSERT_EQ(split.graphics, whole.graphics) << "emulation " << emulation << ", split at " << at;
                // Equal output is not enough: a sequence left half read would first show in the
                // chunk after, so the pending state must agree too.
                ASSERT_EQ(split.leadIn, whole.leadIn);
                ASSERT_EQ(split.escapePending, whole.escapePending);
                ASSERT_EQ(split.addressPending, whole.addressPending);
                ASSERT_EQ(split.lastWasCR, whole.lastWasCR);
                ASSERT_EQ(split.argumentsRemaining, whole.argumentsRemaining);
            }
        }
    }
}

}  // namespace
