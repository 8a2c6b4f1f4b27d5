// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's reactions to its "Ablage" menu, one menu event per pass.
#include "ProgramFixture.h"

#include "events/InputEvents.h"
#include "events/MenuEvents.h"
#include "program/MainProgram.h"
#include "program/MenuReactions.h"
#include "render/Graphics.h"
#include "runtime/text/Text.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

// Builds the event a menu choice would leave in MenuEventQueue, so a test can append it and let
// ProgramPass react without a real menu.
t_MenuEvent menuEvent(const std::string& menu, const std::string& item) {
    t_MenuEvent e;
    e.Kind = kMenuEvent;
    e.MenuTitle = menu;
    e.ItemTitle = item;
    return e;
}

// The program is started but no loop thread runs: the tests call ProgramPass themselves, which
// lets them say exactly what a single pass does.
class MenuReactionTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        startProgram();
    }
    // rfind with position 0 matches only at the start of a line, so a log line that merely
    // mentions a title is not counted. The log's order is kept.
    std::vector<std::string> titleLines() {
        std::vector<std::string> out;
        for (const std::string& line : log.lines())
            if (line.rfind("Titel = ", 0) == 0) out.push_back(line);
        return out;
    }
    // A byte holds two pixels of four bits each, hence half of Width * Height bytes: a window
    // filled with colour 5 reads 0x55 throughout. The guard keeps the runtime from changing the
    // memory during the check.
    bool graphicsWindowIs(uint8_t byte) {
        RuntimeGuard guard;
        const t_Window& w = WindowTable[1];
        return std::all_of(Memory + w.MemoryStart, Memory + w.MemoryStart + w.Width * w.Height / 2,
                           [byte](uint8_t b) { return b == byte; });
    }
};

// Each pair misses a real command by one part: a known item in another menu, an unknown item in
// the right menu, and the right title with a small first letter, which shows that case counts.
TEST_F(MenuReactionTest, OtherMenusAndOtherItemsOnlyLogTheTitle) {
    const std::string before = screen();
    const int beeps = desktop->beepCount();
    for (const auto& [menu, item] : std::vector<std::pair<std::string, std::string>>{
             {"Bearbeiten", kClearTerminalItem}, {"Ablage", "Sichern"}, {"ablage", kResetItem}}) {
        MenuEventQueue.append(menuEvent(menu, item));
        EXPECT_TRUE(ProgramPass().menuTaken);
        EXPECT_EQ(titleLines().back(), "Titel = '" + menu + "'");
    }
    EXPECT_EQ(screen(), before);
    // Lets a beep that is still pending reach the counter; without this the comparison could pass
    // too early.
    desktop->processEvents();
    EXPECT_EQ(desktop->beepCount(), beeps);
}

TEST_F(MenuReactionTest, ResetAndBreakWithoutAPortRingTheBell) {
    for (const auto& [item, line] :
         {std::pair{kResetItem, "s_SerialPortReset: Called."}, std::pair{kBreakItem, "SendBreak: Called."}}) {
        SCOPED_TRACE(item);
        const int beeps = desktop->beepCount();
        MenuEventQueue.append(menuEvent(kFileMenuTitle, item));
        ProgramPass();
        // The beep may arrive after the pass has returned, so it is waited for. The result is not
        // checked here because the comparison below reports a missing beep.
        pumpUntil([&] { return desktop->beepCount() == beeps + 1; });
        EXPECT_EQ(desktop->beepCount(), beeps + 1);
        EXPECT_FALSE(log.contains(line));
    }
}

TEST_F(MenuReactionTest, BreakFollowsWhatWasTypedAndTheLineGoesOn) {
    RemoteEnd remote;
    openRemote(remote);
    // A pseudo-terminal shows no break; the order and the line afterwards can be seen.
    runOnProgramThread([] {
        // All of this runs as one call on the program thread, so the break is handled after "ab"
        // was handed over and before "cd" is.
        s_SerialSendString("ab");
        MenuEventQueue.append(menuEvent(kFileMenuTitle, kBreakItem));
        ProgramPass();
        s_SerialSendString("cd");
    });
    EXPECT_TRUE(log.contains("SendBreak: Called."));
    EXPECT_EQ(readRemote(remote, 4), "abcd");
}

TEST_F(MenuReactionTest, ClearingTheTerminalWindowDropsWhatTheDriverHoldsUnread) {
    RemoteEnd remote;
    openRemote(remote);
    // In packet mode the far end hears the near end's flushes.
    int on = 1;
    // From here on each read from the pseudo-terminal's master side starts with a status byte:
    // zero before data, otherwise flags for events such as a flush.
    ASSERT_EQ(::ioctl(remote.descriptor(), TIOCPKT, &on), 0);
    MenuEventQueue.append(menuEvent(kFileMenuTitle, kClearTerminalItem));
    runOnProgramThread([] { ProgramPass(); });
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Flags may come in several packets, so they are gathered until the read flush shows up or ten
    // seconds have passed. Data packets add nothing, their first byte being zero. The short poll
    // keeps the deadline in force when nothing arrives.
    while (!(status & TIOCPKT_FLUSHREAD) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{remote.descriptor(), POLLIN, 0};
        uint8_t packet[4097];
        if (::poll(&p, 1, 50) == 1 && ::read(remote.descriptor(), packet, sizeof packet) > 0) status |= packet[0];
    }
    EXPECT_TRUE(status & TIOCPKT_FLUSHREAD);
    EXPECT_FALSE(status & TIOCPKT_FLUSHWRITE) << "what was typed must still go out";
}

TEST_F(MenuReactionTest, ResetSendsTenUnitSeparatorsAndOpensAgain) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    MenuEventQueue.append(menuEvent(kFileMenuTitle, kResetItem));
    runOnProgramThread([] { ProgramPass(); });
    EXPECT_EQ(readRemote(remote, 10), std::string(10, '\x1f'));
    EXPECT_TRUE(log.contains("s_SerialPortReset: Called."));
    // Opening again may finish after the pass, so the test waits until both the port and
    // SerialConnection report it.
    EXPECT_TRUE(pumpUntil([&] { return port->isOpen() && SerialConnection.connected(); }));
}

TEST_F(MenuReactionTest, ClearGraphicsWindowClearsAllOfWindowOne) {
    // Fills the window with colour 5 first, as a window that was already empty would pass the
    // final check without being cleared.
    g_ClearScreen(1, 5, -1);
    ASSERT_TRUE(graphicsWindowIs(0x55));
    MenuEventQueue.append(menuEvent(kFileMenuTitle, kClearGraphicsItem));
    ProgramPass();
    EXPECT_TRUE(graphicsWindowIs(0x00));
}

// Text is placed both on the screen and in the receive buffer, since clearing has to remove both;
// otherwise the buffered text would appear on the cleared screen in a later pass.
TEST_F(MenuReactionTest, ClearTerminalDropsUnprintedTextAndClearsInTheTerminalColours) {
    SerialConnection.FontColor = 13;
    SerialConnection.BackgroundColor = 15;
    t_Print(0, std::string_view("some text"));
    SerialReceiveBuffer.append("not yet printed");
    MenuEventQueue.append(menuEvent(kFileMenuTitle, kClearTerminalItem));
    // A key pass: the received text is skipped, the menu step still runs.
    t_Event key;
    key.Kind = kKeyboardEvent;
    key.Value = 'x';
    KeyEventQueue.append(key);
    const zel::program::PassResult pass = ProgramPass();
    EXPECT_TRUE(pass.menuTaken);
    EXPECT_EQ(screen(), "");
    EXPECT_EQ(SerialReceiveBuffer.size(), 0u);
    // Emptying the buffer must not switch reception off.
    EXPECT_TRUE(SerialReceiveBuffer.Enabled);
    // The font colour sits in the upper four bits and the background in the lower: 13 * 16 + 15 =
    // 223.
    EXPECT_EQ(t_GetColor(0), 13 * 16 + 15);
    RuntimeGuard guard;
    // Text positions count from 1, so this is the top left corner.
    EXPECT_EQ(WindowTable[0].TextHpos, 1);
    EXPECT_EQ(WindowTable[0].TextVpos, 1);
}

// Both events are queued before the first pass, so a pass that drained the queue would log two
// titles at once. The third pass finds nothing and reports menuTaken as false.
TEST_F(MenuReactionTest, OneMenuEventPerPassInOrder) {
    MenuEventQueue.append(menuEvent("Fenster", "a"));
    MenuEventQueue.append(menuEvent("Ablage", "b"));
    EXPECT_TRUE(ProgramPass().menuTaken);
    EXPECT_EQ(titleLines(), std::vector<std::string>{"Titel = 'Fenster'"});
    EXPECT_TRUE(ProgramPass().menuTaken);
    EXPECT_EQ(titleLines(), (std::vector<std::string>{"Titel = 'Fenster'", "Titel = 'Ablage'"}));
    EXPECT_FALSE(ProgramPass().menuTaken);
}

}  // namespace
