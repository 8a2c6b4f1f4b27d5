// Every control character and every character after ESC, per emulation,
// against the emulation tables as the terminals define them.
#include "DecoderHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace conn;

// What a control character followed by "x" gives on its own. Codes that are
// not listed are dropped; the "x" is printed after them.
struct ControlTable {
    int emulation;
    std::map<int, std::string> translated;  // code -> bytes before the "x"
    // For these the expected output is empty, as the sequence is still open when the chunk ends.
    std::vector<int> starters;              // escape or addressing: "x" is taken by the sequence
};

const std::vector<ControlTable>& controlTables() {
    // The numbers on the left are what the far end sends, those on the right what the decoder
    // passes on, and the two can share a value with different meanings. In emulation 3, code 11
    // becomes 30, while a received 30 becomes 25. In emulation 4, a received 30 starts an
    // addressing sequence instead, and it is 31 that becomes 30.
    static const std::vector<ControlTable> tables = {
        {0, {{7, bytes({7})}, {8, bytes({8})}, {10, LF}, {12, bytes({12})}, {13, CR}}, {}},
        {1, {{2, bytes({12})}, {7, bytes({7})}, {8, bytes({8})}, {10, LF}, {12, bytes({12})}, {13, CR}}, {27}},
        {2, {{7, bytes({7})}, {8, bytes({8})}, {10, LF}, {12, bytes({12})}, {13, CR}}, {27}},
        {3,
         {{7, bytes({7})}, {8, bytes({8})}, {10, LF}, {11, bytes({30})}, {12, bytes({28})}, {13, CR},
          {30, bytes({25})}},
         {27}},
        {4,
         {{7, bytes({7})}, {8, bytes({8})}, {10, LF}, {11, bytes({11})}, {12, bytes({12})}, {13, CR},
          {14, bytes({14})}, {15, bytes({15})}, {25, bytes({25})}, {28, bytes({28})}, {29, bytes({29})},
          {31, bytes({30})}},
         {27, 30}},
        {5,
         {{7, bytes({7})}, {8, bytes({8})}, {10, LF}, {11, bytes({30})}, {12, bytes({28})}, {13, CR},
          {26, bytes({12})}, {30, bytes({25})}},
         {27}},
        {6,
         {{1, bytes({25})}, {7, bytes({7})}, {8, bytes({8})}, {9, bytes({27, 'i'})}, {10, LF},
          {11, bytes({30})}, {12, bytes({28})}, {13, CR}, {22, LF}, {26, bytes({12})}, {30, bytes({25})},
          {31, bytes({18})}},
         {27}},
        {7,
         {{1, bytes({18})}, {2, bytes({25})}, {3, bytes({23})}, {5, bytes({27, 'e'})}, {6, bytes({27, 'f'})},
          {7, bytes({7})}, {8, bytes({8})}, {9, bytes({27, 'i'})}, {10, LF}, {11, bytes({30})},
          {12, bytes({12})}, {13, CR}, {14, bytes({14})}, {15, bytes({15})}, {18, bytes({22})},
          {20, bytes({27, 'k'})}, {21, bytes({28})}},
         {27}},
    };
    return tables;
}

TEST(DecoderTables, ControlCharacters) {
    for (const ControlTable& table : controlTables()) {
        for (int code = 0; code < 32; ++code) {
            // Each code gets a fresh run, because a starter leaves the decoder inside a sequence
            // that would swallow part of the next input.
            DecodeRun run(table.emulation);
            run.feed(bytes({code}) + "x");
            std::string expected = "x";
            // A listed code wins, then a starter, and whatever is left must vanish and leave just
            // the "x". For emulation 4 this expects byte 30 and "x" for code 31, nothing for code
            // 30 and "x" alone for code 0.
            if (auto it = table.translated.find(code); it != table.translated.end()) expected = it->second + "x";
            else if (std::find(table.starters.begin(), table.starters.end(), code) != table.starters.end()) expected = "";
            EXPECT_EQ(run.data, expected) << "emulation " << table.emulation << ", code " << code;
        }
    }
}

// What ESC, a character and "x" give. Characters that are not listed are
// dropped and the "x" is printed.
struct EscapeTable {
    int emulation;
    // Unlike the control table, the result includes the "x" where it is printed, since some
    // commands take it as their argument.
    std::map<int, std::string> results;  // character after ESC -> whole output
};

// The entries that the emulations in escapeTables share. The "*" sequence carries both colours: 64
// + 12 = 76 after the first 27 is the font colour, and the 80 and 110 after the next two stand for
// background 0.
std::map<int, std::string> commonFour() {
    // Font colour 12 on background 0 (the fixture's connection colours).
    return {{26, "x"},
            {'*', bytes({19, 14, 27, 64 + 12, 27, 80, 27, 110, 12}) + "x"},
            {'Z', "x"},
            {'z', "x"}};
}

// The base is taken by value, so the caller's map stays as it is. An entry in `more` replaces one
// with the same character.
std::map<int, std::string> with(std::map<int, std::string> base, const std::map<int, std::string>& more) {
    for (const auto& [code, result] : more) base[code] = result;
    return base;
}

const std::vector<EscapeTable>& escapeTables() {
    // An empty result means that the command waits for arguments and has taken the "x" as the
    // first. The colour commands of emulation 7 use its code 120, of which 120 % 16 = 8 remains:
    // "b" gives 88, "c" 118 and "f" 72 after the 27. The same character can mean opposite things:
    // "(" gives 15 in emulation 3 but 14 in emulation 6, and ")" the reverse. Emulation 0 has no
    // table because it does not interpret ESC; it has its own test below.
    static const std::vector<EscapeTable> tables = {
        {1, commonFour()},
        {2, with(commonFour(), {{'A', bytes({30}) + "x"},
                                {'B', LF + "x"},
                                {'C', bytes({28}) + "x"},
                                {'D', bytes({8}) + "x"},
                                {'H', bytes({25}) + "x"},
                                {'I', bytes({30}) + "x"},
                                {'J', bytes({11}) + "x"},
                                {'K', bytes({29}) + "x"},
                                {'Y', ""}})},
        {3, with(commonFour(), {{'(', bytes({15}) + "x"},
                                {')', bytes({14}) + "x"},
                                {'=', ""},
                                {'T', bytes({29}) + "x"},
                                {'Y', bytes({11}) + "x"}})},
        {4, commonFour()},
        {6, with(commonFour(), {{'(', bytes({14}) + "x"},
                                {')', bytes({15}) + "x"},
                                {'=', ""},
                                {'T', bytes({29}) + "x"},
                                {'Y', bytes({11}) + "x"},
                                {'t', bytes({29}) + "x"},
                                {'y', bytes({11}) + "x"},
                                {'G', ""}})},
        {7, with(commonFour(), {{9, bytes({27, 'j'}) + "x"},
                                {'<', "x"},
                                {'=', ""},
                                {'>', "x"},
                                {'@', bytes({12}) + "x"},
                                {'A', bytes({30}) + "x"},
                                {'B', LF + "x"},
                                {'C', bytes({28}) + "x"},
                                {'D', bytes({8}) + "x"},
                                {'E', bytes({29}) + "x"},
                                {'F', bytes({11}) + "x"},
                                {'G', bytes({18}) + "x"},
                                {'H', bytes({25}) + "x"},
                                {'I', bytes({30})},  // the escape state stays: "x" is a dropped command
                                {'J', bytes({8})},
                                {'K', bytes({28})},
                                {'L', bytes({26}) + "x"},
                                {'M', LF},
                                {'N', bytes({14}) + "x"},
                                {'O', bytes({15}) + "x"},
                                {'b', bytes({27, 80 + 'x' % 16})},  // "x" is the colour argument
                                {'c', bytes({27, 110 + 'x' % 16})},
                                {'f', bytes({27, 64 + 'x' % 16})},
                                {'g', bytes({31}) + "x"},
                                {'n', bytes({19}) + "x"},
                                {'s', bytes({20}) + "x"}})},
    };
    return tables;
}

// Graphics commands draw into window 1; they are tested with a runtime.
bool drawsGraphics(int emulation, int code) {
    // Only the native emulation has these four, so the same codes are still checked for the
    // others.
    return emulation == kNativeEmulation && (code == 3 || code == 7 || code == 12 || code == 16);
}

TEST(DecoderTables, EscapeCommands) {
    for (const EscapeTable& table : escapeTables()) {
        // All byte values are tried, also those above 127, so a command added to the decoder
        // without an entry here makes the test fail.
        for (int code = 0; code < 256; ++code) {
            if (drawsGraphics(table.emulation, code)) continue;
            // A new run for each character matters here as well: after "I" in emulation 7, for
            // example, the decoder stays in its escape state.
            DecodeRun run(table.emulation);
            run.feed(ESC + bytes({code}) + "x");
            auto it = table.results.find(code);
            // An unlisted character must disappear together with its ESC, leaving the "x" as
            // ordinary text.
            const std::string expected = it != table.results.end() ? it->second : "x";
            EXPECT_EQ(run.data, expected) << "emulation " << table.emulation << ", ESC " << code;
        }
    }
}

TEST(DecoderTables, WithoutEscapeTheCharacterAfterEscIsPrinted) {
    DecodeRun run(0);
    // ESC is dropped like any other control character unknown to emulation 0, so the "A" is plain
    // text. Code 9 is dropped for the same reason.
    run.feed(ESC + "A" + bytes({9}) + "B");
    EXPECT_EQ(run.data, "AB");
}

TEST(DecoderTables, UnknownEmulationDropsWhatNeedsOne) {
    DecodeRun run(1);
    // The name is replaced after the constructor, which can only choose from the known ones.
    run.context.settings.terminalEmulation = "VT100";
    run.feed("a" + CR + ESC + "Zb");
    // Even CR is lost here, though every emulation in the control table passes it on. ESC is
    // dropped alone, so the "Z" is printed and no reply goes out.
    EXPECT_EQ(run.data, "aZb");
    EXPECT_TRUE(run.link.replies.empty());
}

TEST(DecoderTables, NamesInEmulationOrder) {
    // These positions are the emulation numbers used in the tables above, so a change in the order
    // of the names would shift every table.
    EXPECT_EQ(emulationIndex("TTY ohne Esc"), 0);
    EXPECT_EQ(emulationIndex("TeleVideo 950"), 6);
    EXPECT_EQ(emulationIndex("ZelTerminal"), 7);
    // Names are compared with their case, and one that is not found gives -1.
    EXPECT_EQ(emulationIndex("zelterminal"), -1);
}

} // namespace
