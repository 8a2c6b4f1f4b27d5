// A sequence split across two chunks decodes as if it had come in one: for
// every emulation and every split point, the same native codes, printer copy
// and answers.
#include "DecoderHarness.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace conn;

// Builds one long input from control codes and escape sequences of the emulations, decodes it
// whole, and then decodes it again for each place it can be cut in two. decode() sets up a fresh
// DecodeRun, feeds it the chunks and gathers an Outcome; the test compares the split outcome with
// the whole one, field by field. The whole corpus goes to each emulation, so sequences foreign to
// it are cut as well.
std::string corpus() {
    std::string all = "Hello, World" + CR + LF + "line" + LF + LF + CR + CR + LF + "\xE9\xFF";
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
    // TeleVideo
    all += ESC + "G4" + ESC + "t" + ESC + "y" + bytes({9, 22, 30, 31}) + "v";
    // Native
    all += ESC + "f2" + ESC + "bO" + ESC + "c?" + ESC + "=!!" + ESC + "IIx" + ESC + ESC + "A" + ESC + "<" + ESC +
           ">" + bytes({9, 20, 5, 6}) + ESC + bytes({9}) + ESC + "MMq" + "end" + CR + LF;
    return all;
}

// The decoder's state after the last byte is kept beside its output. Two runs may give the same
// text and still differ in what they would make of the next byte.
struct Outcome {
    std::string data;
    std::string printer;
    std::vector<std::string> replies;
    bool escapePending, addressPending, lastWasCR;
    int64_t argumentsRemaining;
};

Outcome decode(int emulation, const TerminalSettings& settings, const std::vector<std::string_view>& chunks) {
    DecodeRun run(emulation);
    // DecodeRun has put the emulation's name into the settings. Replacing them as a whole would
    // lose it, so it is saved and put back.
    const std::string name = run.context.settings.terminalEmulation;
    run.context.settings = settings;
    run.context.settings.terminalEmulation = name;
    for (std::string_view chunk : chunks) run.feed(chunk);
    // The clock may tick between two runs.
    static const std::regex date("\t[0-9.]{10}\t[0-9:]{8}\t");
    for (std::string& reply : run.link.replies) reply = std::regex_replace(reply, date, "<date>");
    return {run.data, run.printer, run.link.replies, run.state.EscapePending, run.state.AddressPending,
            run.state.LastWasCR.load(), run.state.ArgumentsRemaining};
}

TEST(DecoderSplit, AnySplitPointGivesTheWholeChunksResult) {
    const std::string input = corpus();
    // Graphics commands are not part of this corpus.
    const std::string graphics = "\x03\x07\x0c\x10";
    // Looks at each pair of neighbours, so a later addition to the corpus cannot bring in an ESC
    // followed by 3, 7, 12 or 16 unnoticed.
    for (size_t i = 0; i + 1 < input.size(); ++i) {
        const bool drawing = input[i] == 27 && graphics.find(input[i + 1]) != std::string::npos;
        ASSERT_FALSE(drawing) << "at " << i;
    }

    std::vector<TerminalSettings> variants(3);
    // dumpPrinter is on in all three variants, as the printer copy is one of the things compared.
    variants[0].dumpPrinter = true;
    variants[1].dumpPrinter = true;
    variants[1].makeLFCR = true;
    variants[2].ignoreCRLF = false;
    variants[2].showCtrlCharacters = true;
    variants[2].dumpPrinter = true;

    for (int emulation = 0; emulation < kTerminalCount; ++emulation) {
        for (const TerminalSettings& settings : variants) {
            const Outcome whole = decode(emulation, settings, {input});
            // Two empty results would agree and prove nothing.
            ASSERT_FALSE(whole.data.empty());
            // From 1 to size - 1, so neither chunk is empty.
            for (size_t at = 1; at < input.size(); ++at) {
                const std::string_view all(input);
                const Outcome split = decode(emulation, settings, {all.substr(0, at), all.substr(at)});
                // ASSERT ends the test at the first difference; one fault could otherwise report
                // at thousands of split points.
                ASSERT_EQ(split.data, whole.data) << "emulation " << emulation << ", split at " << at;
                ASSERT_EQ(split.printer, whole.printer) << "emulation " << emulation << ", split at " << at;
                ASSERT_EQ(split.replies, whole.replies) << "emulation " << emulation << ", split at " << at;
                ASSERT_EQ(split.escapePending, whole.escapePending);
                ASSERT_EQ(split.addressPending, whole.addressPending);
                ASSERT_EQ(split.lastWasCR, whole.lastWasCR);
                ASSERT_EQ(split.argumentsRemaining, whole.argumentsRemaining);
            }
        }
    }
}

} // namespace
