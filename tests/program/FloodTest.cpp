// SPDX-License-Identifier: GPL-3.0-or-later
// A flood of 80-column lines from the line while the whole program runs: the
// receive backlog holds the line back while the program prints, and the
// screen ends with exactly the flood's last lines.
#include "ProgramFixture.h"
#include "support/FloodWriter.h"

#include "platform/ProgramWake.h"
#include "program/MainProgram.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/ReceiveBacklog.h"
#include "serial/device/ReceiveHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

// Until lines are drawn lazily the plain pixel path prints about 1 MB/s, so
// the flood is kept small enough for CI, yet above the 4 MiB that hold the
// line back (far smaller under the sanitizers, which slow printing a
// hundredfold); the 50 MB flood runs against the receive buffer alone.
constexpr uint64_t kFlood = ZEL_TEST_SANITIZED ? 400'000 : 6'000'000;
// One read of the port and the block being decoded (counted twice meanwhile).
constexpr size_t kSlack = 2 * zel::serial::ReceiveHandOff::kBlockBytes;
constexpr size_t kRows = 25;

std::vector<std::string> rowsOf(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row, '\r');) rows.push_back(row);
    return rows;
}

class FloodTest : public ProgramFixture {};

TEST_F(FloodTest, TheScreenEndsWithTheFloodsLastLines) {
    RemoteEnd remote;
    openRemote(remote);
    startProgram();
    zel::serial::receiveBacklog().resetMostWaiting();
    std::atomic<bool> stop{false};
    std::thread loop([&] { RunProgramLoop(&stop); });

    const FloodText text(79, "\r\n");
    const uint64_t lines = kFlood / text.lineLength();
    FloodWriter writer(remote.descriptor(), text, lines * text.lineLength());
    // Nothing waits and the program idles: that also holds for a moment
    // while the tail of the flood is still in the kernel, so the last line
    // must show as well.
    const std::string lastLine = text.line(lines - 1);
    const bool printed = desktop->pumpUntil(
        [&] {
            return writer.done() && zel::serial::receiveBacklog().waiting() == 0 && zel::ProgramWake().waiters() == 1 &&
                   screen().find(lastLine) != std::string::npos;
        },
        std::chrono::minutes(4));
    EXPECT_TRUE(stopLoopAndJoin(stop, {&loop}));
    ASSERT_TRUE(printed);

    EXPECT_LE(zel::serial::receiveBacklog().mostWaiting(), zel::serial::kBacklogPauseAbove + kSlack);
    // After the last line end the cursor stands on an empty last row, which
    // the screen text leaves out.
    const std::vector<std::string> rows = rowsOf(screen());
    ASSERT_EQ(rows.size(), kRows - 1);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], text.line(lines - (kRows - 1) + i)) << "row " << i;
}

}  // namespace
