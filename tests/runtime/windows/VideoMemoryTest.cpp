// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"

#include <cstring>
#include <functional>
#include <utility>

using zel::windows::WaitForRuntime;

namespace {

// These tests open, reopen and refuse windows and compare the resulting addresses, log lines and
// bytes of Memory. Blocks are taken from the top of memory downwards, the picture first and its
// text block below it, and HighMemory is the last free byte under them. Reinitialising a window
// deletes its blocks and moves the lower ones up before new ones are taken, so the expected
// addresses depend on the order of the calls. Several tests write marker bytes straight into
// Memory to see what a move or a clear reaches.
class VideoMemoryTest : public RuntimeFixture {};

TEST_F(VideoMemoryTest, StartupAllocation) {
    openStartupWindows();
    const t_Window& w0 = WindowTable[0];
    EXPECT_TRUE(w0.Initialized);
    // The picture needs 1280 * 800 * 3 = 3072000 bytes, 0x2EE000, and 0x1000000 - 0x2EE000 is
    // 0xD12000. The text block below it takes 0x1000 bytes, half for the characters and half for
    // the colours.
    EXPECT_EQ(w0.MemoryStart, 0xD12000);
    EXPECT_EQ(w0.MemoryEnd, 0xFFFFFF);
    EXPECT_EQ(w0.TextMemoryStart, 0xD11000);
    EXPECT_EQ(w0.TextMemoryEnd, 0xD11FFF);
    EXPECT_EQ(w0.colourPlaneStart(), 0xD11800);
    EXPECT_EQ(w0.TextWidth, 80);
    EXPECT_EQ(w0.TextHeight, 25);
    const t_Window& w1 = WindowTable[1];
    // 128000 bytes, 0x1F400, below 0xD11000 would start at 0xCF1C00, but alignment lowers the
    // start to 0xCF1400. The block still ends right under window 0's text, so it is 0x800 bytes
    // longer than the picture.
    EXPECT_EQ(w1.MemoryStart, 0xCF1400);
    EXPECT_EQ(w1.MemoryEnd, 0xD10FFF);
    // A window without a font has no text screen, which its record shows as -1 rather than 0,
    // since 0 is a valid address.
    EXPECT_EQ(w1.TextMemoryStart, -1);
    EXPECT_EQ(w1.TextWidth, -1);
    EXPECT_EQ(HighMemory, 0xCF13FF);
    EXPECT_EQ(DefaultWindow.load(), 0);
    EXPECT_EQ(desktop->programWindow(0).title, "ZelTerminal");
    EXPECT_EQ(desktop->programWindow(1).title, "ZelTerminal-Grafik");
    // Text screen cleared to blanks in colour 0xC0; picture black.
    EXPECT_EQ(Memory[0xD11000], 32);
    EXPECT_EQ(Memory[0xD11800], 0xC0);
    EXPECT_EQ(Memory[0xD12000], 0);
    EXPECT_TRUE(log.contains("t_InitMemory: Start."));
    EXPECT_TRUE(log.contains(
        "t_InitWindow: GraphicWindow #0 = 1280 x 800 pixel x 24 bit = 3000.00K video-memory = $00D12000."));
    EXPECT_TRUE(
        log.contains("t_InitWindow: GraphicWindow #1 = 640 x 400 pixel x 4 bit = 125.00K video-memory = $00CF1400."));
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #1 End."));
}

TEST_F(VideoMemoryTest, WindowOneAloneIsAlignedByTheMask) {
    t_InitWindow(1, 4, true, 640, 400, 16, 16, EmptyFont, true);
    // 0x1000000 - 0x1F400 is 0xFE0C00, and alignment lowers that by 0x800.
    EXPECT_EQ(WindowTable[1].MemoryStart, 0xFE0400);
    EXPECT_EQ(WindowTable[1].MemoryEnd, 0xFFFFFF);
}

TEST_F(VideoMemoryTest, ReinitialisingWindowZeroMovesWindowOne) {
    openStartupWindows();
    // The first and last byte of window 1's block are marked, so a move that is short or shifted
    // by one byte shows at one of the ends.
    Memory[0xCF1400] = 0x12;
    Memory[0xD10FFF] = 0x34;
    log.clear();
    t_InitWindow(0, 24, true, 1280, 800, 16, 16, testFont(16, 32), true);
    EXPECT_TRUE(log.contains(
        "t_InitWindow: GraphicWindow #0 high memory = $00FFFFFF, graphic block size to delete = $002EE000."));
    EXPECT_TRUE(
        log.contains("t_InitWindow: GraphicWindow #0 high memory = $00FFFFFF, text block size to delete = $00001000."));
    EXPECT_TRUE(log.contains(
        "t_InitWindow: GraphicWindow #0 moving graphic block for win #1$00CF1400...00D10FFF to$00FE0400...00FFFFFF"));
    const t_Window& w1 = WindowTable[1];
    // Window 0 gives back 0x2EE000 + 0x1000 bytes, and window 1 moves up by just that much:
    // 0xCF1400 + 0x2EF000 = 0xFE0400. Window 0's new blocks then go below it. As the sizes are the
    // same as before, HighMemory ends where it was.
    EXPECT_EQ(w1.MemoryStart, 0xFE0400);
    EXPECT_EQ(w1.MemoryEnd, 0xFFFFFF);
    EXPECT_EQ(Memory[0xFE0400], 0x12);
    EXPECT_EQ(Memory[0xFFFFFF], 0x34);
    const t_Window& w0 = WindowTable[0];
    EXPECT_EQ(w0.MemoryStart, 0xCF2400);
    EXPECT_EQ(w0.MemoryEnd, 0xFE03FF);
    EXPECT_EQ(w0.TextMemoryStart, 0xCF1400);
    EXPECT_EQ(w0.TextMemoryEnd, 0xCF23FF);
    EXPECT_EQ(HighMemory, 0xCF13FF);
}

struct GeometryCase {
    int64_t depth, width, height;
    int64_t expectWidth, expectHeight;
    const char* line;  // expected log line, or nullptr
};

TEST_F(VideoMemoryTest, GeometryCorrections) {
    // A size out of range is replaced by 1280 or 800, not cut to the nearest limit. Widths are
    // rounded to a multiple that depends on the depth, and not in one direction: at 4 bits 641
    // goes down to 640 and 643 up to 644, while at 1 bit 641 goes up to 648. A null line means
    // that the log is not checked for that case.
    const GeometryCase cases[] = {
        {24, 20, 400, 1280, 400, "t_InitWindow: GraphicWindow #2 cannot display 20 horizontal pixel."},
        {24, 640, 9000, 640, 800, "t_InitWindow: GraphicWindow #2 cannot display 9000 vertical pixel."},
        {4, 641, 400, 640, 400, "t_InitWindow: GraphicWindow #2 width with 4 bit depth must be a multiple of 4."},
        {4, 643, 400, 644, 400, nullptr},
        {1, 641, 400, 648, 400, "t_InitWindow: GraphicWindow #2 width with 1 bit depth must be a multiple of 8."},
        {8, 640, 400, 640, 400, nullptr},
    };
    for (const auto& c : cases) {
        log.clear();
        t_InitWindow(2, c.depth, false, c.width, c.height, 0, 0, EmptyFont, true);
        SCOPED_TRACE(c.width);
        EXPECT_TRUE(WindowTable[2].Initialized);
        EXPECT_EQ(WindowTable[2].Width, c.expectWidth);
        EXPECT_EQ(WindowTable[2].Height, c.expectHeight);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(VideoMemoryTest, Refusals) {
    t_InitWindow(8, 24, true, 640, 400, 0, 0, EmptyFont, true);
    EXPECT_TRUE(log.contains("t_InitWindow: Window is not a graphic window."));
    EXPECT_EQ(DefaultWindow.load(), kNoWindow);

    // A refused window must take no memory, so HighMemory is compared with this value after the
    // refusals below.
    const int64_t before = HighMemory;
    t_InitWindow(3, 2, true, 640, 400, 0, 0, EmptyFont, true);
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #3 unsupported 2 bit depth."));
    EXPECT_FALSE(WindowTable[3].Initialized);
    EXPECT_EQ(HighMemory, before);
    // A refusal leaves t_InitWindow before its closing log line.
    EXPECT_FALSE(log.contains("t_InitWindow: GraphicWindow #3 End."));

    // 8192 x 8192 at 32 bits is 256 MiB: far beyond the emulated memory.
    t_InitWindow(4, 32, true, 8192, 8192, 0, 0, EmptyFont, true);
    // The free amount leaves out the reserved 64 KiB and is rounded down: (0xFFFFFF - 0x10000) /
    // 1024 gives 16319.
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #4 has not enough graphic-video-memory (16319K available)."));
    EXPECT_TRUE(log.contains("t_InitWindow: Displaying 8192 x 8192 pixel x 32 bit needs 262144.00K video-memory."));
    EXPECT_FALSE(WindowTable[4].Initialized);

    t_Font zeroCell = testFont(8, 16);
    // The number of columns is the picture's width divided by the cell's, so a cell of width 0 has
    // to be refused before that division.
    zeroCell.Width = 0;
    t_InitWindow(5, 8, true, 640, 400, 0, 0, zeroCell, true);
    EXPECT_FALSE(WindowTable[5].Initialized);
    EXPECT_EQ(HighMemory, before);
}

TEST_F(VideoMemoryTest, TextBlockThatWouldStartBelowZeroIsRefused) {
    // Fill memory so that the picture fits but the text block would cross address 0.
    t_InitWindow(0, 32, false, 4000, 1000, 0, 0, EmptyFont, true);  // 16,000,000 bytes
    ASSERT_TRUE(WindowTable[0].Initialized);
    // Picture (300,000 bytes) and text (600,000) each fit the space above the
    // reserved 64 KiB, but together they would reach below address 0.
    const int64_t avail = HighMemory - kReservedLowMemory;
    // These two assertions guard the premise. If the sizes or the reserve change so that both
    // blocks fit, or one alone does not, the test stops here instead of checking some other
    // refusal.
    ASSERT_LE(600000, avail);
    ASSERT_GT(900000, HighMemory + 1);
    log.clear();
    t_InitWindow(1, 8, false, 1000, 300, 0, 0, testFont(1, 1), true);
    EXPECT_FALSE(WindowTable[1].Initialized);
    EXPECT_GE(HighMemory, 0);
    bool refused = false;
    // Only the start of the line is compared, because the rest depends on the free amount. rfind
    // with position 0 can match nowhere but at the start.
    for (const auto& line : log.lines())
        refused |= line.rfind("t_InitWindow: GraphicWindow #1 has not enough text-video-memory", 0) == 0;
    EXPECT_TRUE(refused);
}

// Index of the first log line that starts with `prefix`, or -1.
int64_t lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return static_cast<int64_t>(i);
    return -1;
}

TEST_F(VideoMemoryTest, TextRefusalComesAfterTheInvisibleTitle) {
    // The picture (2 MB at one bit) fits; its text (one cell per pixel, 32 MB) does not.
    t_InitWindow(1, 1, false, 4096, 4096, 0, 0, testFont(1, 1), false);
    EXPECT_FALSE(WindowTable[1].Initialized);
    // The title bar is already gone although the window was refused, since the text block is
    // checked only after the platform's work.
    EXPECT_FALSE(desktop->programWindow(1).titled);
    const auto lines = log.lines();
    const int64_t title = lineStarting(lines, "t_InitWindow: GraphicWindow #1 title will be invisible.");
    const int64_t refusal = lineStarting(lines, "t_InitWindow: GraphicWindow #1 has not enough text-video-memory");
    // lineStarting gives -1 for a missing line, and -1 would pass the order check below, so both
    // lines must be found first.
    ASSERT_GE(title, 0);
    ASSERT_GE(refusal, 0);
    EXPECT_LT(title, refusal);
    EXPECT_TRUE(log.contains("t_InitWindow: Displaying 4096 x 4096 characters needs 32768.00K text-video-memory."));
}

// A desktop on which hiding a title bar lets another window take the memory
// first, as another thread could while t_InitWindow waits for the main thread.
class CrowdingDesktop : public zel::HeadlessPlatform {
public:
    std::function<void()> whileTitling;
    void setTitled(zel::WindowRef w, bool titled) override {
        HeadlessPlatform::setTitled(w, titled);
        // The hook is emptied before it runs. It calls t_InitWindow itself, and if that came back
        // to setTitled with the hook still set, it would start over again.
        if (auto f = std::exchange(whileTitling, nullptr)) f();
    }
};

TEST_F(VideoMemoryTest, RecheckAfterThePlatformWorkLogsBothRefusalLines) {
    auto crowding = std::make_unique<CrowdingDesktop>();
    // Window 2 needs 4000000 bytes and passes the first check while memory is empty. The hook then
    // takes 2000 * 1600 * 4 = 12800000 bytes for window 3, which leaves less than 4000000 of the
    // 16777216, so only a second check can refuse window 2.
    crowding->whileTitling = [] { t_InitWindow(3, 32, false, 2000, 1600, 0, 0, EmptyFont, true); };
    zel::installPlatform(crowding.get());
    t_InitWindow(2, 32, false, 1000, 1000, 0, 0, EmptyFont, false);
    EXPECT_TRUE(WindowTable[3].Initialized);
    EXPECT_FALSE(WindowTable[2].Initialized);
    const std::string available = std::to_string((HighMemory - kReservedLowMemory) / 1024);
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #2 has not enough graphic-video-memory (" + available +
                             "K available)."));
    EXPECT_TRUE(log.contains("t_InitWindow: Displaying 1000 x 1000 pixel x 32 bit needs 3906.25K video-memory."));
    // The fixture's desktop must be back before crowding is destroyed at the end of the test, or
    // the installed pointer would dangle. The checks above are all EXPECT, so a failure cannot
    // skip this line.
    zel::installPlatform(desktop.get());
}

TEST_F(VideoMemoryTest, FailedReinitialisationLeavesTheWindowUninitialised) {
    openStartupWindows();
    t_InitWindow(0, 2, true, 1280, 800, 16, 16, testFont(16, 32), true);  // deletes the blocks, then refuses
    ASSERT_TRUE(log.contains("t_InitWindow: GraphicWindow #0 unsupported 2 bit depth."));
    EXPECT_FALSE(WindowTable[0].Initialized);
    // Window 1 moved up into the space window 0 had; clearing window 0 must not reach it.
    const t_Window& w1 = WindowTable[1];
    ASSERT_EQ(w1.MemoryStart, 0xFE0400);
    std::memset(Memory + w1.MemoryStart, 0x5A, static_cast<size_t>(w1.MemoryEnd - w1.MemoryStart + 1));
    t_ClearWindowMemory(0);
    for (int64_t a = w1.MemoryStart; a <= w1.MemoryEnd; a += 1021) ASSERT_EQ(Memory[a], 0x5A) << a;
    // Steps of 1021 bytes do not land on the last byte of the block, so it is checked on its own.
    EXPECT_EQ(Memory[w1.MemoryEnd], 0x5A);
    // A later initialisation takes fresh blocks below window 1.
    t_InitWindow(0, 24, true, 1280, 800, 16, 16, testFont(16, 32), true);
    EXPECT_TRUE(WindowTable[0].Initialized);
    EXPECT_LT(WindowTable[0].MemoryEnd, w1.MemoryStart);
    EXPECT_EQ(Memory[w1.MemoryStart], 0x5A);
}

TEST_F(VideoMemoryTest, ClearingAWindowThatIsNotInitialisedDoesNothing) {
    // No window has been opened here, so the test itself waits for the runtime before it touches
    // WindowTable and Memory.
    WaitForRuntime();
    WindowTable[4].Width = 64;  // a record with stale fields but no blocks
    WindowTable[4].Height = 64;
    WindowTable[4].BitDepth = 8;
    WindowTable[4].MemoryStart = 0x100000;
    Memory[0x100000] = 0x77;
    t_ClearWindowMemory(4);
    EXPECT_EQ(Memory[0x100000], 0x77);
}

TEST_F(VideoMemoryTest, MoveMemoryRefusesRangesOutsideMemory) {
    WaitForRuntime();
    Memory[0] = 1;
    Memory[kMemorySize - 1] = 2;
    struct Case {
        int64_t source, destination, count;
    };
    // The rows with count 2 start on the last byte and end one past it. The rows with huge counts
    // overflow when start and count are added: 1 + INT64_MAX wraps to INT64_MIN, and INT64_MAX - 1
    // + INT64_MAX wraps to -3, both of which look smaller than kMemorySize. The limit therefore
    // has to be tested without that sum.
    const Case refused[] = {
        {-1, 0, 1},
        {0, -1, 1},
        {kMemorySize, 0, 1},
        {0, kMemorySize, 1},
        {kMemorySize - 1, 0, 2},
        {0, kMemorySize - 1, 2},
        {0, 1, kMemorySize},
        {INT64_MAX, 0, 1},
        {0, INT64_MIN, 1},
        {1, 0, INT64_MAX},
        {INT64_MAX - 1, INT64_MAX - 2, INT64_MAX},
    };
    for (const Case& c : refused) {
        log.clear();
        t_MoveMemory(c.source, c.destination, c.count);
        EXPECT_TRUE(log.contains("t_MoveMemory: Illegal range (source = " + std::to_string(c.source) +
                                 ", destination = " + std::to_string(c.destination) +
                                 ", count = " + std::to_string(c.count) + ")."))
            << c.source << " " << c.destination << " " << c.count;
    }
    EXPECT_EQ(Memory[0], 1);
    EXPECT_EQ(Memory[kMemorySize - 1], 2);
    // The last byte and a whole-memory copy onto itself are inside.
    log.clear();
    t_MoveMemory(kMemorySize - 1, 0, 1);
    t_MoveMemory(0, 0, kMemorySize);
    // A count of 0 or less copies nothing and is not reported as an illegal range, so the log
    // stays empty.
    t_MoveMemory(5, 6, 0);
    t_MoveMemory(5, 6, INT64_MIN);
    EXPECT_EQ(Memory[0], 2);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VideoMemoryTest, MissingViewKeepsBlocksAndLogsEnd) {
    zel::HeadlessOptions options;
    options.programViews[6] = false;
    start(options);
    t_InitWindow(6, 8, false, 64, 64, 0, 0, testFont(8, 8), true);
    EXPECT_FALSE(WindowTable[6].Initialized);
    EXPECT_TRUE(WindowTable[6].Font == EmptyFont);
    // Unlike a refusal, a missing view is noticed after the blocks were taken. They stay allocated
    // and the closing line is logged, but the window does not count as initialised and its font
    // stays empty.
    EXPECT_LT(HighMemory, kTopOfMemory);
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #6 could not be initialized, resource undefined."));
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #6 End."));
}

TEST_F(VideoMemoryTest, InvisibleTitleMakesWindowBorderless) {
    t_InitWindow(2, 8, false, 64, 64, 4, 4, EmptyFont, false);
    EXPECT_EQ(WindowTable[2].TitleHeight, 0);
    EXPECT_FALSE(desktop->programWindow(2).titled);
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #2 title will be invisible."));
}

TEST_F(VideoMemoryTest, ClearAtDepth32IsOpaqueBlack) {
    t_InitWindow(2, 32, false, 32, 32, 0, 0, EmptyFont, true);
    const int64_t m = WindowTable[2].MemoryStart;
    // Alpha is the first of a pixel's four bytes, so clearing cannot fill the block with a single
    // value. The last pixel starts at 4 * 32 * 32 - 4 = 4092.
    EXPECT_EQ(Memory[m], 0xFF);
    EXPECT_EQ(Memory[m + 1], 0);
    EXPECT_EQ(Memory[m + 4 * 32 * 32 - 4], 0xFF);
}

TEST_F(VideoMemoryTest, MoveMemoryOverlapping) {
    openStartupWindows();
    const uint8_t bytes[] = {1, 2, 3};
    std::memcpy(Memory + 100, bytes, 3);
    // Source and destination share two bytes. Copying upwards from the first byte would overwrite
    // 2 before it is read and leave 1, 1, 1. The move back down needs the opposite order.
    t_MoveMemory(100, 101, 3);
    EXPECT_EQ(Memory[101], 1);
    EXPECT_EQ(Memory[102], 2);
    EXPECT_EQ(Memory[103], 3);
    t_MoveMemory(101, 100, 3);
    EXPECT_EQ(Memory[100], 1);
    EXPECT_EQ(Memory[102], 3);
}

}  // namespace
