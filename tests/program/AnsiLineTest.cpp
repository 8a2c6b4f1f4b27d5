// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI/VT100 emulation on a real line: what the far end asks is answered
// on the line, the cursor report only once everything before it is printed,
// and the title it sets is the terminal window's.
#include "ProgramFixture.h"

#include "program/MainProgram.h"
#include "runtime/windows/VideoMemory.h"

#include <gtest/gtest.h>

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
    // The decoder answers at once; the report follows the printing of what came before it.
    EXPECT_EQ(got, attributes + size + report);
    // In origin mode the report counts from the scroll region's top, as the moves do.
    remote.write("\x1b[5;20r\x1b[?6h\x1b[3;7H\x1b[6n\x1b[4d\x1b[6n\x1b[?6l\x1b[6n");
    EXPECT_EQ(readRemote(remote, 18), "\x1b[3;7R\x1b[4;7R\x1b[1;1R");
    remote.write("\x1b]2;Platine\x07");
    const auto title = [this] { return desktop->title(t_PlatformWindowOf(0)); };
    EXPECT_TRUE(pumpUntil([&] { return title() == "ZelTerminal \xE2\x80\xA2 Platine"; })) << title();
}

}  // namespace
