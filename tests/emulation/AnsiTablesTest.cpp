// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI/VT100 emulation: entering and leaving it, the modes the keys
// read, that no split of the bytes changes what it gives, and its keys. What
// each sequence gives is in the scripts tests/emulation/ansi_*.test.
#include "DecoderHarness.h"

#include "emulation/AnsiKeys.h"

#include <gtest/gtest.h>

#include <optional>

using zel::emulation::AnsiKeyModes;
using zel::emulation::AnsiKeyPress;
using zel::emulation::Charset;

namespace {

using namespace conn;

std::string command(int c, int argument) { return bytes({kCtrlEscape, c, argument}); }
const std::string CSI = ESC + "[";
constexpr int kFont = 12, kBack = 0;  // the port's colours in these tests

// A run of the ANSI emulation whose set-up codes (the wrap mode) are already out.
struct AnsiRun : DecodeRun {
    AnsiRun() : DecodeRun(EmulationId::Ansi) {
        context.fontColor = kFont;
        context.backgroundColor = kBack;
        feed("");
        data.clear();
    }
};

TEST(AnsiTables, StartsWithTheVt100sWrapAndLeavesItToTheNextEmulation) {
    DecodeRun run(EmulationId::Ansi);
    run.feed("a");
    EXPECT_EQ(native(run.data), native(command(kEscWrapMode, kWrapDeferred) + "a"));
    run.feed(CSI + "2;5r" + CSI + "1;4m" + CSI + "11m");
    run.data.clear();
    run.context.settings.terminalEmulation = "DEC VT52";
    run.feed("b\x01");  // nor bold and underlined, nor the PC's glyphs
    EXPECT_EQ(native(run.data), native(command(kEscWrapMode, kWrapAtOnce) + command(kEscRegionTop, 0) +
                                       command(kEscRegionBottom, 0) + command(kEscRendition, 0) + "b"));
    run.context.settings.terminalEmulation = "ANSI/VT100";
    run.data.clear();
    run.feed("c\x01");  // the region and the rendition come back with the emulation, the PC's font not
    EXPECT_EQ(native(run.data), native(command(kEscWrapMode, kWrapDeferred) + command(kEscRegionTop, 2) +
                                       command(kEscRegionBottom, 5) + command(kEscRendition, 9) + "c"));
}

// What the keyboard and the paste read of the modes (the codes and the
// cursor switches are in tests/emulation/ansi_modes.test).
TEST(AnsiTables, ModesTheKeysAndPasteRead) {
    AnsiRun run;
    run.feed("\x1b[?1h\x1b[?2004h\x1b=");
    EXPECT_TRUE(run.state.Ansi.ApplicationCursorKeys.load());
    EXPECT_TRUE(run.state.Ansi.BracketedPaste.load());
    EXPECT_TRUE(run.state.Ansi.ApplicationKeypad.load());
    run.feed("\x1b[?1;2004l\x1b[?25l\x1b[?25h\x1b>");
    EXPECT_FALSE(run.state.Ansi.ApplicationCursorKeys.load());
    EXPECT_FALSE(run.state.Ansi.BracketedPaste.load());
    EXPECT_FALSE(run.state.Ansi.ApplicationKeypad.load());
    EXPECT_EQ(run.link.cursorSwitches, (std::vector<bool>{false, true}));
    // A reset, and leaving the emulation, give the next keys plain keypads.
    run.feed("\x1b=\x1b"
             "c");
    EXPECT_FALSE(run.state.Ansi.ApplicationKeypad.load());
    run.feed("\x1b=");
    run.context.settings.terminalEmulation = "DEC VT52";
    run.feed("x");
    EXPECT_FALSE(run.state.Ansi.ApplicationKeypad.load());
}

// A count past a screenful is cut by whole lines (the screen then ends the
// same, see AnsiScreenTest), so that a far end's 9999 costs a few screenfuls.
TEST(AnsiTables, AHugeRepeatCostsAFewScreenfulsAtMost) {
    struct Bound {
        const char* name;
        const char* setUp;
        int64_t rows, columns;
        int count;
        size_t repeats;
    };
    const Bound bounds[] = {
        {"80 x 24", "", 24, 80, 9999, 26 * 80 + 9999 % 80},
        {"132 x 50", "", 50, 132, 9999, 52 * 132 + (9999 - 52 * 132) % 132},
        {"a count below that stays", "", 24, 80, 2159, 2159},
        {"no wrap: the last column is written over", "\x1b[?7l", 24, 80, 9999, 80},
        {"size not known: as the largest window", "", 0, 0, 9998, 52 * 132 + (9998 - 52 * 132) % 132},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        AnsiRun run;
        run.context.textRows = b.rows;
        run.context.textColumns = b.columns;
        run.feed(std::string(b.setUp) + "x");
        run.data.clear();
        run.feed("\x1b[" + std::to_string(b.count) + "b");
        EXPECT_EQ(run.data, std::string(b.repeats, 'x'));
    }
}

// The scripts' sequences in one stream, split at every byte and fed byte by byte.
TEST(AnsiTables, AnySplitGivesTheSameCodesAndAnswers) {
    const std::string input =
        "ab\x1b[31;1mrot\x1b[0m\r\n\x1b[5;10r\x1b[?6h\x1b[3;4H\x1b[2J\x1b[K\x1b[1K\x1b[3L\x1b[2M\x1b[4@\x1b[P"
        "\x1b[X\x1b[S\x1b[T\x1b[?1049h\x1b(0lqk\x1b(B\x1b[?1049l\x1b]0;Titel \xC3\xA4\x07\x1b]2;x\x1b\\"
        "\x1b[c\x1b[6n\x1b[18t\x1b[5n\x1b[38;5;33;48;2;1;2;3m\xE2\x82\xAC\xC3\xA4\x1b[?7l\x1b[4h\x09z\x1b[4l"
        "\x1b"
        "7\x1b"
        "8\x1bM\x1b"
        "D\x1b[?25l\x1b[?1h\x1bP$q\x1b\\\x1b[12;1\xc3\xa4m!\x0e\x0fq\x1b[20h\n"
        "\xE2\x96\x7f\x92\x7f\x1b[2\x7f"
        "C\x1b#8\x1b[?3lr\x1b[12b\xC3\xA4\x1b[3b"
        // Attributes, wide characters and marks that compose with nothing, the PC's font.
        "\x1b[1;2;3;4:2;5;8;9mA\x1b[21;22;23;24;25;28;29mB\xe4\xb8\xad\x1b[2bx\xcc\x81\r\xcc\x88\xe2\x80\x8b"
        "\x1b[11m\xcd\xba\x07\x7f\x1b[12mA\x1b]2;\xc4\x07\x1b[10m\xf0\x9f\x98\x80";
    AnsiRun whole;
    whole.feed(input);
    for (size_t at = 1; at < input.size(); ++at) {
        AnsiRun split;
        split.feed(input.substr(0, at)).feed(input.substr(at));
        ASSERT_EQ(native(split.data), native(whole.data)) << "split at " << at;
        ASSERT_EQ(split.link.replies, whole.link.replies) << "split at " << at;
    }
    AnsiRun single;
    for (char c : input) single.feed(std::string(1, c));
    EXPECT_EQ(native(single.data), native(whole.data));
    EXPECT_EQ(single.link.replies, whole.link.replies);
}

TEST(AnsiKeys, AsXtermSendsThem) {
    struct Key {
        const char* name;
        AnsiKeyPress press;
        bool application;  // DECCKM
        std::optional<std::string> bytes;
        Charset charset = Charset::Utf8;
    };
    const auto cursor = [](int64_t value) { return AnsiKeyPress{value, -1, true, false, false}; };
    const auto function = [](int n) { return AnsiKeyPress{128 + n, -1, false, true, false}; };
    const Key keys[] = {
        {"up", cursor(11), false, "\x1b[A"},
        {"up under DECCKM", cursor(11), true, "\x1bOA"},
        {"down", cursor(10), false, "\x1b[B"},
        {"right", cursor(21), false, "\x1b[C"},
        {"left under DECCKM", cursor(8), true, "\x1bOD"},
        {"home", cursor(2), false, "\x1b[H"},
        {"end", cursor(5), true, "\x1bOF"},
        {"page up", cursor(18), true, "\x1b[5~"},
        {"page down", cursor(3), false, "\x1b[6~"},
        {"F1", function(1), false, "\x1bOP"},
        {"F4", function(4), false, "\x1bOS"},
        {"F5", function(5), false, "\x1b[15~"},
        {"F12", function(12), false, "\x1b[24~"},
        {"F13", function(13), false, ""},
        {"forward delete", {7, 117, false, false, false}, false, "\x1b[3~"},
        {"insert", {-1, 114, false, false, false}, false, "\x1b[2~"},
        {"insert as the key table gives it: a function key", {195, 114, false, true, false}, false, "\x1b[2~"},
        {"backspace", {127, 51, false, false, false}, false, "\x7f"},
        {"Alt+x", {'x', 7, false, false, true}, false, "\x1bx"},
        {"Ctrl-G is no delete", {7, 5, false, false, false}, false, std::nullopt},
        {"a letter", {'a', 0, false, false, false}, true, std::nullopt},
        // Alt and a character beyond ASCII: ESC and the character in the port's set.
        {"Alt+ä in UTF-8", {0xE4, 39, false, false, true}, false, "\x1b\xc3\xa4"},
        {"Alt+ä in Latin-1", {0xE4, 39, false, false, true}, false, "\x1b\xe4", Charset::Latin1},
        {"Alt+€ in UTF-8", {0x20AC, 14, false, false, true}, false, "\x1b\xe2\x82\xac"},
        {"Alt+x in Latin-1", {'x', 7, false, false, true}, false, "\x1bx", Charset::Latin1},
        // What the set cannot carry goes the plain way, which refuses it.
        {"Alt+€ in Latin-1", {0x20AC, 14, false, false, true}, false, std::nullopt, Charset::Latin1},
        {"Alt and a surrogate", {0xD800, 14, false, false, true}, false, std::nullopt},
        {"Alt and no character", {0x110000, 14, false, false, true}, false, std::nullopt},
        {"Alt and a negative value", {-5, 14, false, false, true}, false, std::nullopt},
    };
    for (const Key& k : keys) EXPECT_EQ(AnsiKeyBytes(k.press, {k.application, false}, k.charset), k.bytes) << k.name;
}

// Shift+Tab, Backspace and the keypad; the cursor, editing and function keys
// with every modifier are in tests/program/AnsiKeysTest.cpp, from the key
// table on.
TEST(AnsiKeys, BackTabBackspaceAndTheKeypad) {
    struct Key {
        const char* name;
        AnsiKeyPress press;
        AnsiKeyModes modes;
        std::optional<std::string> bytes;
    };
    const auto keypad = [](int64_t position, int64_t value, bool numLock) {
        AnsiKeyPress k{value, position};
        k.numLock = numLock;
        return k;
    };
    const auto with = [](AnsiKeyPress k, bool shift, bool alt, bool control) {
        k.shift = shift;
        k.alt = alt;
        k.control = control;
        return k;
    };
    const AnsiKeyModes plain{}, application{false, true};
    const AnsiKeyPress tab{20, 48}, backspace{127, 51};
    const Key keys[] = {
        {"Shift+Tab", with(tab, true, false, false), plain, "\x1b[Z"},
        {"Ctrl+Shift+Tab", with(tab, true, false, true), plain, "\x1b[Z"},
        {"Ctrl-T typed is no back-tab", {20, 17}, plain, std::nullopt},
        {"Backspace", backspace, plain, "\x7f"},
        {"Alt+Backspace", with(backspace, false, true, false), plain, "\x1b\x7f"},
        {"Ctrl+Backspace", with(backspace, false, false, true), plain, "\x08"},
        // Num Lock on: the characters, in either mode and without ESC for Alt.
        {"keypad 1", keypad(83, '1', true), plain, std::nullopt},
        {"keypad 1 under DECKPAM", keypad(83, '1', true), application, std::nullopt},
        {"keypad Enter under DECKPAM", keypad(76, 13, true), application, std::nullopt},
        {"Alt+keypad 1", with(keypad(83, 185, true), false, true, false), plain, "1"},
        {"Alt+keypad +", with(keypad(69, '+', true), false, true, false), application, "+"},
        // Num Lock off: the keys that still send characters.
        {"keypad +", keypad(69, '+', false), plain, std::nullopt},
        {"keypad Enter", keypad(76, 13, false), plain, std::nullopt},
        {"keypad Enter under DECKPAM", keypad(76, 13, false), application, "\x1bOM"},
        {"keypad * under DECKPAM", keypad(67, '*', false), application, "\x1bOj"},
        {"keypad + under DECKPAM", keypad(69, '+', false), application, "\x1bOk"},
        {"keypad - under DECKPAM", keypad(78, '-', false), application, "\x1bOm"},
        {"keypad / under DECKPAM", keypad(75, '/', false), application, "\x1bOo"},
        {"keypad = under DECKPAM", keypad(81, '=', false), application, "\x1bOX"},
        {"Ctrl+keypad + under DECKPAM", with(keypad(69, '+', false), false, false, true), application, "\x1bO5k"},
        // Shift gives the digits back with Num Lock off.
        {"Shift+keypad 0 under DECKPAM", with(keypad(82, '0', false), true, false, false), application, "\x1bO2p"},
        {"Shift+keypad 9 under DECKPAM", with(keypad(92, '9', false), true, false, false), application, "\x1bO2y"},
        {"Shift+keypad . under DECKPAM", with(keypad(65, '.', false), true, false, false), application, "\x1bO2n"},
        {"Shift+keypad 5", with(keypad(87, '5', false), true, false, false), plain, std::nullopt},
        // DECKPAM leaves other keys alone.
        {"a letter under DECKPAM", {'a', 0}, application, std::nullopt},
        {"Return under DECKPAM", {13, 36}, application, std::nullopt},
    };
    for (const Key& k : keys) EXPECT_EQ(AnsiKeyBytes(k.press, k.modes, Charset::Utf8), k.bytes) << k.name;
}

}  // namespace
