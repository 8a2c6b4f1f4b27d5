// The ANSI/VT100 emulation: every sequence it knows against the native codes
// it must give, what it answers, and that no split of the bytes changes that.
#include "DecoderHarness.h"

#include "emulation/AnsiKeys.h"
#include "emulation/AsciiCodes.h"
#include "runtime/windows/CellCodes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace conn;

std::string code(int native) { return bytes({native}); }
std::string command(int c) { return bytes({kCtrlEscape, c}); }
std::string command(int c, int argument) { return bytes({kCtrlEscape, c, argument}); }
std::string colours(int fg, int bg, bool inverse = false) {
    return command(kEscTextColour + fg) + command(kEscBackground + bg) + code(inverse ? kCtrlInverse : kCtrlNormal);
}
const std::string CSI = ESC + "[";
constexpr int kFont = 12, kBack = 0;  // the port's colours in these tests

// A run of the ANSI emulation whose set-up codes (the wrap mode) are already out.
struct AnsiRun : DecodeRun {
    AnsiRun() : DecodeRun(kAnsiEmulation) {
        context.fontColor = kFont;
        context.backgroundColor = kBack;
        feed("");
        data.clear();
    }
};

struct Case {
    std::string sequence;
    std::string expected;
};

void expectTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        AnsiRun run;
        run.feed(c.sequence);
        EXPECT_EQ(native(run.data), native(c.expected)) << "sequence " << SpellNativeCodes(c.sequence);
    }
}

TEST(AnsiTables, StartsWithTheVt100sWrapAndLeavesItToTheNextEmulation) {
    DecodeRun run(kAnsiEmulation);
    run.feed("a");
    EXPECT_EQ(native(run.data), native(command(kEscWrapMode, kWrapDeferred) + "a"));
    run.feed(CSI + "2;5r");
    run.data.clear();
    run.context.settings.terminalEmulation = "DEC VT52";
    run.feed("b");
    EXPECT_EQ(native(run.data), native(command(kEscWrapMode, kWrapAtOnce) + command(kEscRegionTop, 0) +
                                       command(kEscRegionBottom, 0) + "b"));
    run.context.settings.terminalEmulation = "ANSI/VT100";
    run.data.clear();
    run.feed("c");  // the region comes back with the emulation
    EXPECT_EQ(native(run.data), native(command(kEscWrapMode, kWrapDeferred) + command(kEscRegionTop, 2) +
                                       command(kEscRegionBottom, 5) + "c"));
}

TEST(AnsiTables, ControlCharacters) {
    expectTable({
        {"\x07x", code(kCtrlBell) + "x"},
        {"\x08x", command(kEscLeftBy, 1) + "x"},
        {"\x09x", command(kEscTabForward, 1) + "x"},
        {"\x0ax\x0bx\x0cx", code(kCtrlDown) + "x" + code(kCtrlDown) + "x" + code(kCtrlDown) + "x"},
        {"\x0dx", code(kCtrlColumnOne) + "x"},
        {bytes({kNUL, kSOH, kENQ, kDC1, kDC3, 0x7F, 'x'}), "x"},
        {"\x18\x1ax", "x"},
    });
}

TEST(AnsiTables, CursorMoves) {
    expectTable({
        {"\x1b[5A", command(kEscUpBy, 5)},
        {"\x1b[A", command(kEscUpBy, 1)},
        {"\x1b[0A", command(kEscUpBy, 1)},
        {"\x1b[2B", command(kEscDownBy, 2)},
        {"\x1b[3e", command(kEscDownBy, 3)},
        {"\x1b[4C", command(kEscRightBy, 4)},
        {"\x1b[a", command(kEscRightBy, 1)},
        {"\x1b[6D", command(kEscLeftBy, 6)},
        {"\x1b[300D", command(kEscLeftBy, 255)},
        {"\x1b[2E", command(kEscDownBy, 2) + code(kCtrlColumnOne)},
        {"\x1b[F", command(kEscUpBy, 1) + code(kCtrlColumnOne)},
        {"\x1b[17G", command(kEscGotoColumn, 17)},
        {"\x1b[12`", command(kEscGotoColumn, 12)},
        {"\x1b[7d", command(kEscGotoLine, 7)},
        {"\x1b[3;9H", command(kEscGotoLine, 3) + command(kEscGotoColumn, 9)},
        {"\x1b[H", command(kEscGotoLine, 1) + command(kEscGotoColumn, 1)},
        {"\x1b[;5f", command(kEscGotoLine, 1) + command(kEscGotoColumn, 5)},
        {"\x1b"
         "D",
         code(kCtrlDown)},
        {"\x1b"
         "E",
         code(kCtrlReturn)},
        {"\x1bM", code(kCtrlUp)},
        {"\x1b"
         "7",
         command(kEscSaveCursor)},
        {"\x1b[s", command(kEscSaveCursor)},
        {"\x1b"
         "8",
         command(kEscRestoreCursor) + colours(kFont, kBack)},
        {"\x1b[u", command(kEscRestoreCursor) + colours(kFont, kBack)},
        {"\x1bH", command(kEscTabSet)},
        {"\x1b[g", command(kEscTabClear, 0)},
        {"\x1b[3g", command(kEscTabClear, 3)},
        {"\x1b[2g", ""},
        {"\x1b[2I", command(kEscTabForward, 2)},
        {"\x1b[Z", command(kEscTabBackward, 1)},
    });
}

TEST(AnsiTables, ErasingAndEditing) {
    expectTable({
        {"\x1b[J", code(kCtrlClearEndOfWindow)},
        {"\x1b[0J", code(kCtrlClearEndOfWindow)},
        {"\x1b[1J", command(kEscEraseBefore, kEraseWindowStart)},
        {"\x1b[2J", command(kEscEraseBefore, kEraseWindowStart) + code(kCtrlClearEndOfWindow)},
        {"\x1b[3J", command(kEscEraseBefore, kEraseWindowStart) + code(kCtrlClearEndOfWindow)},
        {"\x1b[K", code(kCtrlClearEndOfLine)},
        {"\x1b[1K", command(kEscEraseBefore, kEraseLineStart)},
        {"\x1b[2K", command(kEscEraseBefore, kEraseLineStart) + code(kCtrlClearEndOfLine)},
        {"\x1b[2L", command(kEscInsertLines, 2) + code(kCtrlColumnOne)},
        {"\x1b[M", command(kEscDeleteLines, 1) + code(kCtrlColumnOne)},
        {"\x1b[3@", command(kEscInsertCells, 3)},
        {"\x1b[P", command(kEscDeleteCells, 1)},
        {"\x1b[4X", command(kEscEraseCells, 4)},
        {"\x1b[2S", command(kEscScrollRegionUp, 2)},
        {"\x1b[T", command(kEscScrollRegionDown, 1)},
        {"\x1b[1;2;3;4;5T", ""},  // mouse tracking
        {"\x1b[5;10r", command(kEscRegionTop, 5) + command(kEscRegionBottom, 10) + command(kEscGotoLine, 1) +
                           command(kEscGotoColumn, 1)},
        {"\x1b[r", command(kEscRegionTop, 0) + command(kEscRegionBottom, 0) + command(kEscGotoLine, 1) +
                       command(kEscGotoColumn, 1)},
        {"\x1b[1;24r", command(kEscRegionTop, 0) + command(kEscRegionBottom, 0) + command(kEscGotoLine, 1) +
                           command(kEscGotoColumn, 1)},
        {"\x1b[9;3r\x1b[5;30r", ""},  // upside down, below the screen
    });
}

TEST(AnsiTables, AttributesToTheNearestPaletteColour) {
    expectTable({
        {"\x1b[m", colours(kFont, kBack)},
        {"\x1b[0m", colours(kFont, kBack)},
        {"\x1b[31m", colours(1, kBack)},     // red: "Rot"
        {"\x1b[32m", colours(12, kBack)},    // green: "Grün"
        {"\x1b[34;47m", colours(6, 15)},     // blue on white
        {"\x1b[30;1m", colours(5, kBack)},   // bright black: "Dunkelgrau"
        {"\x1b[1;33m", colours(13, kBack)},  // bright yellow: "Gelb"
        {"\x1b[93;104m", colours(13, 7)},    // xterm's light blue 92,92,255 is nearest "Hellblau"
        {"\x1b[7m", colours(kFont, kBack, true)},
        {"\x1b[7;27m", colours(kFont, kBack)},
        {"\x1b[31;39m", colours(kFont, kBack)},
        {"\x1b[41;49m", colours(kFont, kBack)},
        {"\x1b[38;5;196m", colours(1, kBack)},   // cube red
        {"\x1b[38;5;244m", colours(10, kBack)},  // grey ramp 128: "Grau"
        {"\x1b[48;2;255;255;0m", colours(kFont, 13)},
        {"\x1b[38:2:0:0:255m", colours(6, kBack)},
        {"\x1b[38;5m", colours(kFont, kBack)},               // malformed: the rest is ignored
        {"\x1b[2;3;4;5;8;9;10;11m", colours(kFont, kBack)},  // what cannot be shown
        {"\x1b[1m\x1b[22m", colours(kFont, kBack) + colours(kFont, kBack)},
    });
}

TEST(AnsiTables, Modes) {
    expectTable({
        {"\x1b[?7l", command(kEscWrapMode, kWrapNever)},
        {"\x1b[?7h", command(kEscWrapMode, kWrapDeferred)},
        {"\x1b[4ha\x1b[4lb", command(kEscInsertCells, 1) + "a" + "b"},
        {"\x1b[20h\n\x1b[20l\n", code(kCtrlReturn) + code(kCtrlDown)},
        {"\x1b[?1049h", command(kEscSaveCursor) + command(kEscSaveScreen) +
                            command(kEscEraseBefore, kEraseWindowStart) + code(kCtrlClearEndOfWindow)},
        {"\x1b[?1049h\x1b[?1049l", command(kEscSaveCursor) + command(kEscSaveScreen) +
                                       command(kEscEraseBefore, kEraseWindowStart) + code(kCtrlClearEndOfWindow) +
                                       command(kEscRestoreScreen) + command(kEscRestoreCursor) + colours(kFont, kBack)},
        {"\x1b[?1049l", ""},  // not on the alternate screen
        {"\x1b[?47h\x1b[?47l", command(kEscSaveScreen) + command(kEscRestoreScreen)},
        {"\x1b[?6h", command(kEscGotoLine, 1) + command(kEscGotoColumn, 1)},
        {"\x1b[5;10r\x1b[?6h\x1b[3;4H\x1b[20d",
         command(kEscRegionTop, 5) + command(kEscRegionBottom, 10) + command(kEscGotoLine, 1) +
             command(kEscGotoColumn, 1) + command(kEscGotoLine, 5) + command(kEscGotoColumn, 1) +
             command(kEscGotoLine, 7) + command(kEscGotoColumn, 4) + command(kEscGotoLine, 10)},
        {"\x1b[?1;2004;1000;1006h\x1b[?12l\x1b[?3h", ""},
        {"\x1b=\x1b>", ""},
    });
    AnsiRun run;
    run.feed("\x1b[?1h\x1b[?2004h");
    EXPECT_TRUE(run.state.Ansi.ApplicationCursorKeys.load());
    EXPECT_TRUE(run.state.Ansi.BracketedPaste.load());
    run.feed("\x1b[?1;2004l\x1b[?25l\x1b[?25h");
    EXPECT_FALSE(run.state.Ansi.ApplicationCursorKeys.load());
    EXPECT_FALSE(run.state.Ansi.BracketedPaste.load());
    EXPECT_EQ(run.link.cursorSwitches, (std::vector<bool>{false, true}));
}

TEST(AnsiTables, Answers) {
    struct Answer {
        const char* sequence;
        std::vector<std::string> replies;
        std::string expected;
    };
    const Answer answers[] = {
        {"\x1b[c", {"\x1b[?1;2c"}, ""},
        {"\x1b[0c", {"\x1b[?1;2c"}, ""},
        {"\x1bZ", {"\x1b[?1;2c"}, ""},
        {"\x1b[>c\x1b[=c", {}, ""},
        {"\x1b[5n", {"\x1b[0n"}, ""},
        {"\x1b[6n", {}, command(kEscReportCursor, kReportFromWindow)},
        // Under DECOM the host counts lines from the region's top.
        {"\x1b[?6h\x1b[6n",
         {},
         command(kEscGotoLine, 1) + command(kEscGotoColumn, 1) + command(kEscReportCursor, kReportFromRegion)},
        {"\x1b[?6h\x1b[?6l\x1b[6n",
         {},
         command(kEscGotoLine, 1) + command(kEscGotoColumn, 1) + command(kEscGotoLine, 1) + command(kEscGotoColumn, 1) +
             command(kEscReportCursor, kReportFromWindow)},
        {"\x1b[18t", {"\x1b[8;24;80t"}, ""},
        {"\x1b[14t\x1b[22;0t", {}, ""},
        {"\x1b[x", {"\x1b[2;1;1;112;112;1;0x"}, ""},
        {"\x1b[1x", {"\x1b[3;1;1;112;112;1;0x"}, ""},
    };
    for (const Answer& a : answers) {
        AnsiRun run;
        run.feed(a.sequence);
        EXPECT_EQ(run.link.replies, a.replies) << SpellNativeCodes(a.sequence);
        EXPECT_EQ(native(run.data), native(a.expected)) << SpellNativeCodes(a.sequence);
    }
    AnsiRun offline;
    offline.context.connected = false;
    offline.feed("\x1b[c\x1b[5n");
    EXPECT_TRUE(offline.link.replies.empty());
}

TEST(AnsiTables, LineDrawingThroughG0AndG1) {
    expectTable({
        {"\x1b(0lqkx\x1b(Bq",
         bytes({DecGraphicsCell('l'), DecGraphicsCell('q'), DecGraphicsCell('k'), DecGraphicsCell('x')}) + "q"},
        {"\x1b)0q\x0eq\x0fq", "q" + bytes({DecGraphicsCell('q')}) + "q"},
        {"\x1b(0A_`", "A" + bytes({DecGraphicsCell('_'), DecGraphicsCell('`')})},
        {"\x1b(0\x1b"
         "7\x1b(B\x1b"
         "8q",
         command(kEscSaveCursor) + command(kEscRestoreCursor) + colours(kFont, kBack) + bytes({DecGraphicsCell('q')})},
    });
    EXPECT_EQ(DecGraphicsCell('q'), kCellLightFirst + static_cast<int>(CellLine::Horizontal));
}

TEST(AnsiTables, TitlesAndOtherStrings) {
    struct Title {
        const char* sequence;
        std::vector<std::string> titles;
    };
    struct TitleLink : RecordingLink {
        std::vector<std::string> titles;
        void setTitle(const std::string& title) override { titles.push_back(title); }
    };
    const Title cases[] = {
        {"\x1b]0;Hallo\x07x", {"ZelTerminal \xE2\x80\xA2 Hallo"}},
        {"\x1b]2;Gr\xC3\xBC\xC3\x9F"
         "e\x1b\\x",
         {"ZelTerminal \xE2\x80\xA2 Gr\xC3\xBC\xC3\x9F"
          "e"}},
        {"\x1b]1;Symbol\x07\x1b]8;;http://x\x07\x1b]52;c;YQ==\x07x", {}},
        {"\x1b]0;ohne Ende\x1b[1mx", {"ZelTerminal \xE2\x80\xA2 ohne Ende"}},
        {"\x1bP1$qm\x1b\\\x1b^privat\x1b\\\x1b_apc\x1b\\x", {}},
    };
    for (const Title& c : cases) {
        AnsiRun run;
        TitleLink link;
        run.context.link = &link;
        run.feed(c.sequence);
        EXPECT_EQ(link.titles, c.titles) << SpellNativeCodes(c.sequence);
        EXPECT_TRUE(run.data.ends_with("x")) << SpellNativeCodes(c.sequence);
    }
}

TEST(AnsiTables, UnknownAndMalformedSequencesAreConsumedNeverPrinted) {
    expectTable({
        {"\x1b[1;2;3zx", "x"},
        {"\x1b[?1000h\x1b[>4;2mx", "x"},
        {"\x1b[ qx\x1b[!px", "xx"},
        {"\x1b#8x\x1b%Gx", "xx"},
        {"\x1b[12;1\xc3\xa4mx", "x"},  // a character inside: ignored to the final byte
        {"\x1b[1;2<3Hx", "x"},
        {"\x1b[3\x18x", "x"},  // CAN abandons
        {"\x1b[2\x08"
         "C",
         command(kEscLeftBy, 1) + command(kEscRightBy, 2)},  // controls inside still act
        {"\x1b\x1b[Ax", command(kEscUpBy, 1) + "x"},
        {"\x1b[99999999999999999999Ax", command(kEscUpBy, 255) + "x"},
        {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;31mx", colours(kFont, kBack, true) + "x"},
    });
}

TEST(AnsiTables, Utf8BecomesCells) {
    expectTable({
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xE4\xF6\xFC"},
        {"\xE2\x82\xAC", bytes({kCellEuro})},
        {"\xE2\x94\x80\xE2\x94\x82", bytes({kCellLightFirst, kCellLightFirst + 1})},
        {"\xC3x", bytes({kCellReplacement}) + "x"},  // malformed: the next character survives
        {"\xFF\xC0\x80y", bytes({kCellReplacement, kCellReplacement, kCellReplacement}) + "y"},
        {"\xED\xA0\x80", bytes({kCellReplacement, kCellReplacement, kCellReplacement})},  // a surrogate
        {"\xF0\x9F\x98\x80", bytes({kCellReplacement})},                                  // no glyph
        // The shade shares its cell with DEL, which a VT100 ignores on input.
        {"\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93", bytes({kCellLightShade, kCellMediumShade, kCellDarkShade})},
        {"a\x7f"
         "b\xE2\x96\x7f\x92",
         "ab" + bytes({kCellMediumShade})},
        {"\x1b[\x7f"
         "3\x7f"
         "A\x1b(0a",
         command(kEscUpBy, 3) + bytes({kCellMediumShade})},
    });
}

// Everything above in one stream, split at every byte and fed byte by byte.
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
        "C";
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
        t_AnsiKeyPress press;
        bool application;
        std::optional<std::string> bytes;
        t_Charset charset = t_Charset::Utf8;
    };
    const auto cursor = [](int64_t value) { return t_AnsiKeyPress{value, -1, true, false, false}; };
    const auto function = [](int n) { return t_AnsiKeyPress{128 + n, -1, false, true, false}; };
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
        {"backspace", {127, 51, false, false, false}, false, "\x7f"},
        {"Alt+x", {'x', 7, false, false, true}, false, "\x1bx"},
        {"Ctrl-G is no delete", {7, 5, false, false, false}, false, std::nullopt},
        {"a letter", {'a', 0, false, false, false}, true, std::nullopt},
        // Alt and a character beyond ASCII: ESC and the character in the port's set.
        {"Alt+ä in UTF-8", {0xE4, 39, false, false, true}, false, "\x1b\xc3\xa4"},
        {"Alt+ä in Latin-1", {0xE4, 39, false, false, true}, false, "\x1b\xe4", t_Charset::Latin1},
        {"Alt+€ in UTF-8", {0x20AC, 14, false, false, true}, false, "\x1b\xe2\x82\xac"},
        {"Alt+x in Latin-1", {'x', 7, false, false, true}, false, "\x1bx", t_Charset::Latin1},
        // What the set cannot carry goes the plain way, which refuses it.
        {"Alt+€ in Latin-1", {0x20AC, 14, false, false, true}, false, std::nullopt, t_Charset::Latin1},
        {"Alt and a surrogate", {0xD800, 14, false, false, true}, false, std::nullopt},
        {"Alt and no character", {0x110000, 14, false, false, true}, false, std::nullopt},
        {"Alt and a negative value", {-5, 14, false, false, true}, false, std::nullopt},
    };
    for (const Key& k : keys) EXPECT_EQ(AnsiKeyBytes(k.press, k.application, k.charset), k.bytes) << k.name;
}

}  // namespace
