// SPDX-License-Identifier: GPL-3.0-or-later
// A flood from the line while nobody prints: the port's reader stops reading
// above 4 MiB of unprinted text and goes on below 1 MiB, so memory stays
// bounded and nothing is lost; a close or an unplug while it waits still ends
// the connection.
#include "support/ConnectionFixture.h"
#include "support/FloodWriter.h"

#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/ReceiveBacklog.h"
#include "serial/device/ReceiveHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using zel::serial::kBacklogPauseAbove;
using zel::serial::receiveBacklog;

// On top of the limit: one read of the port, and the block being decoded,
// which counts as in flight and, once appended, as buffered.
constexpr size_t kSlack = 2 * zel::serial::ReceiveHandOff::kBlockBytes;
constexpr uint64_t kFlood = ZEL_TEST_SANITIZED ? 12'000'000 : 50'000'000;
constexpr size_t kMostResident = 150u << 20;

class BacklogTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        receiveBacklog().resetMostWaiting();
    }
    // Pumps the main thread until pred holds, for as long as a big flood may take.
    bool pumpLong(const std::function<bool()>& pred) { return desktop->pumpUntil(pred, std::chrono::minutes(3)); }
    // Pumps a while longer, so that whatever the reader would still read arrives.
    void pumpAWhile() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        pumpLong([&] { return std::chrono::steady_clock::now() > until; });
    }
};

TEST_F(BacklogTest, AFloodWaitsInTheLineWhileNobodyPrintsAndArrivesWholeAfterwards) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setTerminalEmulation("TTY");
    SerialReceiveBuffer.clear();
    const FloodText text(71, "");  // printable only: the decoder passes it on as it is
    FloodWriter writer(remote.descriptor(), text, kFlood);

    ASSERT_TRUE(pumpLong([] { return receiveBacklog().paused(); }));
    pumpAWhile();
    EXPECT_TRUE(receiveBacklog().paused());
    EXPECT_FALSE(writer.done());
    EXPECT_LE(SerialReceiveBuffer.unprinted(), kBacklogPauseAbove + kSlack);

    // Now a program that prints, checking every byte as it goes.
    std::atomic<uint64_t> checked{0};
    std::atomic<uint64_t> firstWrong{UINT64_MAX};
    std::atomic<bool> stop{false};
    std::thread program([&] {
        while (!stop.load()) {
            const std::vector<uint8_t> bytes = s_GetSerialBufferText();
            if (bytes.empty()) std::this_thread::sleep_for(std::chrono::microseconds(100));
            for (uint8_t b : bytes) {
                const uint64_t at = checked.load();
                if (firstWrong.load() == UINT64_MAX && static_cast<char>(b) != text.at(at)) firstWrong = at;
                checked = at + 1;
            }
        }
    });
    const bool whole = pumpLong([&] { return checked.load() >= kFlood; });
    stop = true;
    program.join();
    EXPECT_TRUE(whole);
    EXPECT_EQ(checked.load(), kFlood);
    EXPECT_EQ(firstWrong.load(), UINT64_MAX) << "first wrong byte";
    EXPECT_TRUE(writer.done());
    EXPECT_FALSE(receiveBacklog().paused());
    EXPECT_LE(receiveBacklog().mostWaiting(), kBacklogPauseAbove + kSlack);
    if (!ZEL_TEST_SANITIZED) {
        EXPECT_LT(PeakResidentBytes(), kMostResident);
    }
}

TEST_F(BacklogTest, ClosingOrUnpluggingAHeldBackPortStillEndsTheConnection) {
    enum class End { Close, Unplug };
    for (End end : {End::Close, End::Unplug}) {
        SCOPED_TRACE(end == End::Close ? "close" : "unplug");
        auto remote = std::make_unique<RemoteEnd>();
        TamSerialPortPtr port = openRemote(*remote);
        log.clear();
        auto writer = std::make_unique<FloodWriter>(remote->descriptor(), FloodText(71, ""), 3 * kBacklogPauseAbove);
        ASSERT_TRUE(pumpLong([] { return receiveBacklog().paused(); }));
        writer.reset();
        if (end == End::Close) {
            controller->openOrClosePort();
        } else {
            remote.reset();
        }
        EXPECT_TRUE(pumpUntil([&] { return log.contains("serialPortWasClosed: Called."); }));
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        EXPECT_FALSE(SerialConnection.connected());
        controller->setSerialPort(nullptr);
        SerialReceiveBuffer.clear();
        EXPECT_FALSE(receiveBacklog().paused());
    }
}

}  // namespace
