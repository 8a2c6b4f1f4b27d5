// SPDX-License-Identifier: GPL-3.0-or-later
// The native emulation: its escape commands, arguments and the graphics
// window it drives.
#include "emulation/DecoderHarness.h"

#include "emulation/NativeProtocol.h"
#include "render/Graphics.h"
#include "runtime/windows/Color.h"
#include "serial/controller/SerialConnection.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace conn;

// The four argument bytes of (first, second).
std::string coordinates(int first, int second) {
    // Each number is split into two digits of base 64, low digit first, shifted by 32 to stay
    // clear of control codes; the second number goes first. For (1344, 1808): 1808 = 28 * 64 + 16
    // gives bytes 48 and 60, 1344 = 21 * 64 + 0 gives 32 and 53, together "0< 5". Two digits reach
    // up to 4095.
    return bytes({second % 64 + 32, second / 64 + 32, first % 64 + 32, first / 64 + 32});
}

TEST(NativeProtocol, TextCommands) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Colour arguments count modulo 16: "O" is 79 and gives 15, CR is 13 and gives 13. An address
    // is row, then column, each minus 32: "!!" means one down and one right from home. Too large
    // values stop at the edge, so 71 and 121, meaning 39 and 89, become 23 and 79. After a cursor
    // move the escape state stays, and the next unknown letter ends it and is swallowed.
    const std::vector<Case> cases = {
        {"text colour", ESC + "f2", bytes({kCtrlEscape, kEscTextColour + 2})},
        {"background colour", ESC + "bO", bytes({kCtrlEscape, kEscBackground + 15})},
        {"border colour", ESC + "c?", bytes({kCtrlEscape, kEscBorder + 15})},
        {"tab of 20 columns", ESC + bytes({9}), bytes({kCtrlEscape, kEscTab20})},
        {"up keeps the escape state", ESC + "IIx", bytes({kCtrlUp, kCtrlUp})},
        {"left and right keep it", ESC + "JKJy", bytes({kCtrlLeft, kCtrlRight, kCtrlLeft})},
        {"line feed keeps it", ESC + "MMz", bytes({kCtrlDown, kCtrlDown})},
        {"escape state ends with a plain command", ESC + "IHx", bytes({kCtrlUp, kCtrlHome}) + "x"},
        {"ESC ESC drops the second", ESC + ESC + "A", "A"},
        {"address !!", ESC + "=!!", bytes({kCtrlHome, kCtrlDown, kCtrlRight})},
        {"address two blanks", ESC + "=  ", bytes({kCtrlHome})},
        {"address with a byte below 32", ESC + "=" + bytes({31}) + "!a", "a"},
        {"address beyond the screen", ESC + "=" + bytes({31 + 40, 31 + 90}),
         bytes({kCtrlHome}) + repeat(23, kCtrlDown) + repeat(79, kCtrlRight)},
        {"control codes are argument bytes", ESC + "f" + CR + "a", bytes({kCtrlEscape, kEscTextColour + 13}) + "a"},
        {"clear with the terminal colours", ESC + "*",
         bytes({kCtrlDisplayMode0, kCtrlNormal, kCtrlEscape, kEscTextColour + 12, kCtrlEscape, kEscBackground,
                kCtrlEscape, kEscBorder, kCtrlClearWindow})},
    };
    for (const Case& c : cases) {
        // The decoder remembers an unfinished command, so each case needs a decoder of its own.
        DecodeRun run(EmulationId::ZelTerminal);
        run.feed(c.input);
        EXPECT_EQ(native(run.data), native(c.expected)) << c.name;
    }
}

// Both commands reach the link as cursor calls, off and then on, in the order they arrived.
TEST(NativeProtocol, CursorDuringOutputSwitch) {
    DecodeRun run(EmulationId::ZelTerminal);
    run.feed(ESC + "<" + ESC + ">");
    EXPECT_THAT(run.link.cursorSwitches, testing::ElementsAre(false, true));
}

// The display of control characters is switched on while ESC f still waits for its colour. Byte 1
// is then shown as an inverse "A" (1 + 64 = 65) and the command goes on waiting, so the "2" behind
// it becomes the colour.
TEST(NativeProtocol, ShownControlCharactersAreNoArguments) {
    DecodeRun run(EmulationId::ZelTerminal);
    run.feed(ESC + "f");
    run.context.settings.showCtrlCharacters = true;
    run.feed(bytes({1}) + "2");
    EXPECT_EQ(native(run.data), native(bytes({kCtrlInverse, 'A', kCtrlNormal, kCtrlEscape, kEscTextColour + 2})));
}

// The byte that arrived first is the highest of the packed value, and the second number of the
// result comes from the upper half. In 0x303C2035 the upper half gives 16 + 28 * 64 = 1808, the
// lower 0 + 21 * 64 = 1344. No digit is masked, so 0xFF gives 255 - 32 = 223.
TEST(NativeProtocol, DecodeTwelveBitPairs) {
    zel::LogCapture log;
    struct Case {
        uint32_t packed;
        std::pair<int64_t, int64_t> expected;
    };
    const std::vector<Case> cases = {
        {0x303C2035u, {1344, 1808}},
        {0x20202020u, {0, 0}},
        {0x5F5F5F5Fu, {4095, 4095}},
        {0xFF202020u, {0, 223}},  // no upper limit
    };
    for (const Case& c : cases) EXPECT_EQ(s_SerialDecode2x12bit(c.packed), c.expected);
    EXPECT_TRUE(log.lines().empty());
    // One byte below 32 spoils the whole value. The result (0, 0) is also a valid pair, so the log
    // line is what tells the two apart.
    EXPECT_EQ(s_SerialDecode2x12bit(0x3030301Fu), (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_TRUE(log.contains("s_SerialDecode2x12bit: Bit sequence is not valid."));
}

TEST(NativeProtocol, GraphicsCommandsAreLinkCalls) {
    zel::LogCapture log;
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> calls;
    };
    // The window command opens a window for a usable size and clears for a size of 0 or an invalid
    // one; each way the colour becomes 15. Drawing colours count modulo 16, so "4" (52) and "T"
    // (84) both mean 4.
    const std::vector<Case> cases = {
        {"window of a size", {ESC + bytes({7}) + "0< 5"}, {"open 1344x1808", "colour 15"}},
        {"a size of 0 clears", {ESC + bytes({7}) + coordinates(0, 300)}, {"clear", "colour 15"}},
        {"a byte below 32 clears", {ESC + bytes({7}) + bytes({0, 40, 40, 40})}, {"clear", "colour 15"}},
        {"drawing colour modulo 16", {ESC + bytes({3}) + "4" + ESC + bytes({3}) + "T"}, {"colour 4", "colour 4"}},
        {"plot", {ESC + bytes({16}) + coordinates(100, 50)}, {"plot 100,50"}},
        {"line split across chunks",
         {ESC + bytes({12}) + coordinates(120, 7).substr(0, 2), coordinates(120, 7).substr(2)},
         {"line 120,7"}},
        {"in order of arrival",
         {ESC + bytes({3}) + "1" + ESC + bytes({16}) + coordinates(1, 2) + ESC + bytes({12}) + coordinates(3, 4)},
         {"colour 1", "plot 1,2", "line 3,4"}},
        {"incomplete: nothing yet", {ESC + bytes({16}) + "!!!"}, {}},
    };
    for (const Case& c : cases) {
        DecodeRun run(EmulationId::ZelTerminal);
        // Chunks of one case go into the same decoder, which must keep the arguments gathered so
        // far.
        for (const std::string& chunk : c.chunks) run.feed(chunk);
        EXPECT_EQ(run.link.graphics, c.calls) << c.name;
        // Graphics commands leave nothing in the text output, not even when incomplete.
        EXPECT_TRUE(run.data.empty()) << c.name;
    }
}

// Graphics drawn for real, through the connection's link.
class NativeGraphicsTest : public RuntimeFixture {
protected:
    // Inherits the real drawing of the connection's link. Replies are dropped, as no port is there
    // to take them.
    struct DrawingLink : SerialConnectionLink {
        void reply(const std::string&) override {}
    };
    // The base setup and the startup windows come first, because the commands draw into window 1.
    // The decoder is then pointed at the drawing link in place of its recording one.
    void SetUp() override {
        RuntimeFixture::SetUp();
        openStartupWindows();
        run.context.link = &drawing;
    }
    // Declared before the decoder run that points to it, so it is destroyed after it.
    DrawingLink drawing;
    DecodeRun run{EmulationId::ZelTerminal};
};

TEST_F(NativeGraphicsTest, CreatesTheGraphicsWindow) {
    run.feed(ESC + bytes({7}) + "0< 5");
    const t_Window& w = WindowTable[1];
    EXPECT_EQ(w.Width, 1344);
    EXPECT_EQ(w.Height, 1808);
    // Four bits for each pixel hold the 16 colours the drawing command can choose.
    EXPECT_EQ(w.BitDepth, 4);
    EXPECT_EQ(w.BorderWidth, 0);
    EXPECT_EQ(desktop->programWindow(1).title, "ZelTerminal Grafikfenster");
    EXPECT_GE(desktop->programWindow(1).orderFrontCount, 1);
    // Creating the window also leaves colour 15 as its current drawing colour.
    EXPECT_EQ(w.RGBColor, t_PaletteColor(15));
    EXPECT_TRUE(run.data.empty());
}

// No size command is sent: drawing goes to the window 1 opened at startup.
TEST_F(NativeGraphicsTest, PlotsAndLinesLandInWindowOne) {
    run.feed(ESC + bytes({3}) + "4" + ESC + bytes({16}) + coordinates(100, 50));
    EXPECT_EQ(g_Scrn(1, 100, 50), t_PaletteColor(4));
    EXPECT_EQ(g_Scrn(1, 101, 50), t_PaletteColor(0));
    // A line from the plotted point, its command split across two chunks.
    const std::string line = ESC + bytes({12}) + coordinates(120, 50);
    // ESC, the command byte and two of the four argument bytes: nothing may be drawn yet.
    run.feed(line.substr(0, 4));
    EXPECT_EQ(g_Scrn(1, 110, 50), t_PaletteColor(0));
    run.feed(line.substr(4));
    // The point (110, 50) lies halfway between the plotted (100, 50) and the end (120, 50), so it
    // is coloured only if the line starts where the last plot was.
    EXPECT_EQ(g_Scrn(1, 110, 50), t_PaletteColor(4));
    EXPECT_EQ(g_Scrn(1, 120, 50), t_PaletteColor(4));
    EXPECT_TRUE(run.data.empty());
}

// A plot with an invalid argument is not skipped. The decoder logs it and returns (0, 0), so the
// point appears in the corner.
TEST_F(NativeGraphicsTest, ArgumentsBelow32DrawAtTheOrigin) {
    run.feed(ESC + bytes({3}) + "1" + ESC + bytes({16}) + bytes({5, 40, 40, 40}));
    EXPECT_TRUE(log.contains("s_SerialDecode2x12bit: Bit sequence is not valid."));
    EXPECT_EQ(g_Scrn(1, 0, 0), t_PaletteColor(1));
}

TEST_F(NativeGraphicsTest, InvalidSizeClearsInsteadOfCreating) {
    // A visible point is set first, so that the clearing can be seen.
    run.feed(ESC + bytes({3}) + "2" + ESC + bytes({16}) + coordinates(3, 3));
    ASSERT_EQ(g_Scrn(1, 3, 3), t_PaletteColor(2));
    run.feed(ESC + bytes({7}) + bytes({0, 40, 40, 40}));
    EXPECT_TRUE(log.contains("s_SerialDecode2x12bit: Bit sequence is not valid."));
    // The width is still 640, so the window kept its size; only its content and drawing colour
    // were reset.
    EXPECT_EQ(WindowTable[1].Width, 640);
    EXPECT_EQ(g_Scrn(1, 3, 3), t_PaletteColor(0));
    EXPECT_EQ(WindowTable[1].RGBColor, t_PaletteColor(15));
}

}  // namespace
