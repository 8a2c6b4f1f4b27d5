// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI/VT100 emulation on a real line: what the far end asks is answered
// on the line, the cursor report only once everything before it is printed,
// and the title it sets is the terminal window's.
#include "ProgramFixture.h"

#include "program/MainProgram.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>

namespace {

class AnsiLineTest : public RunningProgramFixture {};

TEST_F(AnsiLineTest, AnswersAndTheCursorReportGoBackOnTheLine) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setTerminalEmulation("ANSI/VT100");
    controller->serialPreferencesUpdateHandler();
    // A line editor learning the screen width: to the far right, then where am I?
    remote.write("\x1b[H\x1b[2Jprompt> \x1b[999C\x1b[6n\x1b[c\x1b[18t");
    const std::string attributes = "\x1b[?1;2c", size = "\x1b[8;25;80t";
    const std::string report = "\x1b[1;80R";
    const std::string got = readRemote(remote, attributes.size() + size.size() + report.size());
    // The decoder answers at once; the report and the size follow the printing of what came before them.
    EXPECT_EQ(got, attributes + report + size);
    // In origin mode the report counts from the scroll region's top, as the moves do.
    remote.write("\x1b[5;20r\x1b[?6h\x1b[3;7H\x1b[6n\x1b[4d\x1b[6n\x1b[?6l\x1b[6n");
    EXPECT_EQ(readRemote(remote, 18), "\x1b[3;7R\x1b[4;7R\x1b[1;1R");
    remote.write("\x1b]2;Platine\x07");
    const auto title = [this] { return desktop->title(t_PlatformWindowOf(0)); };
    EXPECT_TRUE(pumpUntil([&] { return title() == "ZelTerminal \xE2\x80\xA2 Platine"; })) << title();
}

// The far end learns the size chosen as `resize` does: CSI 18 t and the
// cursor report after moving as far as it goes; DECCOLM switches the width
// where the port allows it. A vintage emulation keeps its own screen.
TEST_F(AnsiLineTest, TheFarEndLearnsTheSizeChosen) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setTerminalEmulation("ANSI/VT100");
    struct Case {
        const char* size;
        bool columnsOnRequest;
        const char* ask;
        const char* answer;
    };
    const Case cases[] = {
        {"", false, "\x1b[18t\x1b[999;999H\x1b[6n", "\x1b[8;25;80t\x1b[25;80R"},
        {"132×43", false, "\x1b[18t\x1b[999;999H\x1b[6n", "\x1b[8;43;132t\x1b[43;132R"},
        {"100×30", false, "\x1b[18t\x1b[999;999H\x1b[6n", "\x1b[8;30;100t\x1b[30;100R"},
        {"80×24", false, "\x1b[?3h\x1b[18t", "\x1b[8;24;80t"},
        {"80×24", true, "\x1b[?3h\x1b[18t\x1b[?3l\x1b[18t", "\x1b[8;24;132t\x1b[8;24;80t"},
        {"80×25", false, "\x1b[18t", "\x1b[8;25;80t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.columnsOnRequest ? ", 132 on request" : ""));
        port->setScreenSize(c.size);
        port->setColumnsOnRequest(c.columnsOnRequest);
        controller->serialPreferencesUpdateHandler();
        remote.write(c.ask);
        EXPECT_EQ(readRemote(remote, std::string(c.answer).size()), c.answer);
        // The pseudo-terminal's own size follows, for a far end that reads it.
        const auto size = [&] {
            struct winsize w {};
            ::ioctl(remote.descriptor(), TIOCGWINSZ, &w);
            return std::to_string(w.ws_row) + ";" + std::to_string(w.ws_col);
        };
        const std::string shown = std::to_string(t_WindowPos(0, zel::windows::kWindowPosTextLines)) + ";" +
                                  std::to_string(t_WindowPos(0, zel::windows::kWindowPosTextColumns));
        EXPECT_TRUE(pumpUntil([&] { return size() == shown; })) << size() << " for " << shown;
    }
    // The vintage emulations keep the window's own screen.
    port->setScreenSize("132×43");
    controller->serialPreferencesUpdateHandler();
    remote.write("\x1b[18t");
    EXPECT_EQ(readRemote(remote, 11), "\x1b[8;43;132t");
    port->setTerminalEmulation("VT52");
    controller->serialPreferencesUpdateHandler();
    EXPECT_TRUE(pumpUntil([] { return t_WindowPos(0, zel::windows::kWindowPosTextWidth) == 80; }));
    EXPECT_EQ(t_WindowPos(0, zel::windows::kWindowPosTextHeight), 25);
}

}  // namespace
