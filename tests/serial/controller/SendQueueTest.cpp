// SPDX-License-Identifier: GPL-3.0-or-later
// What is sent waits in the port's bounded queue for the one writer thread:
// a far end that does not read never holds the main thread, answers beyond a
// full queue are dropped with one log line, typed text and the send field are
// refused with the bell, and a close with a full queue still finishes.
#include "support/ConnectionFixture.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Lets a far end that does not read start reading when the main thread is
// still held after the limit: a fault then fails the test instead of hanging it.
class Rescue {
public:
    Rescue(int farEnd, std::chrono::seconds limit)
            : thread_([this, farEnd, limit] {
                  std::unique_lock lock(mutex_);
                  if (changed_.wait_for(lock, limit, [this] { return disarmed_; })) return;
                  fired_ = true;
                  lock.unlock();
                  char sink[4096];
                  while (!stopped_.load()) {
                      pollfd p{farEnd, POLLIN, 0};
                      if (::poll(&p, 1, 10) > 0) (void)!::read(farEnd, sink, sizeof sink);
                  }
              }) {}
    ~Rescue() {
        disarm();
        stopped_ = true;
        thread_.join();
    }
    // The main thread is free again; false when it needed rescuing.
    bool disarm() {
        std::lock_guard lock(mutex_);
        disarmed_ = true;
        changed_.notify_all();
        return !fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool disarmed_ = false, fired_ = false;
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

constexpr auto kMainThreadLimit = 20s;

class SendQueueTest : public ConnectionFixture {
protected:
    // A task posted from another thread runs on the main thread while it pumps.
    bool mainThreadAnswers() {
        std::atomic<bool> ran{false};
        std::thread poster([&] { zel::runOnMain([&] { ran = true; }); });
        poster.join();
        return pumpUntil([&] { return ran.load(); });
    }
    // Offers bytes until the queue refuses even one. The writer may still be
    // moving bytes into the driver on a slow machine, so keep offering until
    // a refusal is seen, within a deadline rather than a count.
    void fillQueue(TamSerialPort& port) {
        const std::string block(4096, 'f');
        const auto deadline = std::chrono::steady_clock::now() + kMainThreadLimit;
        TamQueueResult last = TamQueueResult::Queued;
        while (last == TamQueueResult::Queued && std::chrono::steady_clock::now() < deadline) {
            last = port.queueData(block);
            while (last == TamQueueResult::Full && (last = port.queueData("f")) == TamQueueResult::Queued) {}
        }
        ASSERT_EQ(last, TamQueueResult::Full);
    }
};

TEST_F(SendQueueTest, AnswersToAFarEndThatDoesNotReadNeverHoldTheMainThread) {
    RemoteEnd remote;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
    ASSERT_TRUE(port);
    port->setTerminalEmulation("DEC VT52");
    openRemote(remote);
    zel::LogCapture log;
    std::string chunk;
    for (int i = 0; i < 512; ++i) chunk += "\x1bZ";
    const std::vector<uint8_t> bytes(chunk.begin(), chunk.end());
    {
        Rescue rescue(remote.descriptor(), kMainThreadLimit);
        // 200,000 identity requests, each answered with ten bytes.
        for (int sent = 0; sent < 200'000; sent += 512) controller->serialPortDidReceiveData(port, bytes);
        EXPECT_TRUE(rescue.disarm()) << "the main thread waited for the line";
    }
    EXPECT_TRUE(mainThreadAnswers());
    // A line when dropping starts, not one per dropped answer (the driver
    // may take a little more now and then, which starts a new run of drops).
    const size_t dropLines = log.count("reply: Send queue full, answers dropped.");
    EXPECT_GE(dropLines, 1u);
    EXPECT_LT(dropLines, 100u);
    EXPECT_LE(port->queuedBytes(), TamSerialPort::kSendQueueCapacity);
    // What went out is whole answers, in order.
    const std::string answer = "\tDEC VT52\t";
    const std::string got = readRemote(remote, 100 * answer.size());
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += answer;
    EXPECT_EQ(got, expected);
}

TEST_F(SendQueueTest, TheSendFieldQueuesAtOnceAndRefusesWithTheBellWhenFull) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    std::string field;
    for (int i = 0; field.size() < 64 * 1024; ++i) field += "Zeile " + std::to_string(i) + "\r";
    zel::LogCapture log;
    const int beeps = desktop->beepCount();
    {
        Rescue rescue(remote.descriptor(), kMainThreadLimit);
        controls.field = field;
        for (int i = 0; i < 8; ++i) controller->send();
        EXPECT_TRUE(rescue.disarm()) << "the main thread waited for the line";
    }
    // 8 × 64 KiB is more than the queue and the driver hold: the last ones were refused.
    EXPECT_TRUE(pumpUntil([&] { return desktop->beepCount() > beeps; }));
    EXPECT_TRUE(log.contains("send: Send queue full, text refused."));
    EXPECT_TRUE(mainThreadAnswers());
    // Each field went out whole or not at all.
    const std::string got = readRemote(remote, 2 * field.size());
    EXPECT_EQ(got, field + field);
}

TEST_F(SendQueueTest, ATypedKeyThatFindsTheQueueFullRingsTheBell) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    const int beeps = desktop->beepCount();
    bool queued = true;
    // The driver may take a little more after the queue was found full: fill again until the key is refused.
    for (int attempt = 0; attempt < 100 && queued; ++attempt) {
        fillQueue(*port);
        runOnProgramThread([&] { queued = s_SerialSendString("f"); });
    }
    EXPECT_FALSE(queued);
    EXPECT_TRUE(pumpUntil([&] { return desktop->beepCount() == beeps + 1; }));
    // Once the far end reads, typing goes out again, behind what waited.
    std::string drained;
    while (port->queuedBytes() > 0) {
        const std::string piece = readRemote(remote, 4096);
        ASSERT_FALSE(piece.empty());
        drained += piece;
    }
    runOnProgramThread([&] { queued = s_SerialSendString("y"); });
    EXPECT_TRUE(queued);
    while (drained.empty() || drained.back() != 'y') {
        const std::string piece = readRemote(remote, 1);
        ASSERT_FALSE(piece.empty());
        drained += piece;
    }
    EXPECT_EQ(drained.find_first_not_of('f'), drained.size() - 1);
}

TEST_F(SendQueueTest, ClosingOrLosingTheFarEndWithAFullQueueFinishes) {
    for (const bool hangUp : {false, true}) {
        auto remote = std::make_unique<RemoteEnd>();
        TamSerialPortPtr port = openRemote(*remote);
        fillQueue(*port);
        // A sender off the main thread waits for the line; the close ends its wait.
        std::atomic<int> result{-1};
        std::thread sender([&] { result = port->sendData(std::string(1000, 's')) ? 1 : 0; });
        if (hangUp)
            remote.reset();
        else
            port->close();
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(0ms) && !port->isOpen(); })) << hangUp;
        EXPECT_TRUE(pumpUntil([&] { return result.load() != -1; })) << hangUp;
        sender.join();
        EXPECT_EQ(result.load(), 0) << hangUp;
        EXPECT_EQ(port->queuedBytes(), 0u) << hangUp;
        EXPECT_EQ(port->queueData("z"), TamQueueResult::NotOpen) << hangUp;
        controller->setSerialPort(nullptr);
    }
}

TEST_F(SendQueueTest, AWaitingSenderAndTheQueueKeepOneOrder) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    EXPECT_EQ(port->queueData("eins "), TamQueueResult::Queued);
    bool sent = false;
    runOnProgramThread([&] { sent = port->sendData(std::string("zwei ")); });
    EXPECT_TRUE(sent);
    EXPECT_EQ(port->queueData("drei"), TamQueueResult::Queued);
    EXPECT_EQ(readRemote(remote, 14), "eins zwei drei");
}

}  // namespace
