// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless desktop whose main thread is the test's, a fake device registry,
// pseudo-terminal pairs standing in for serial devices, and a delegate that
// records what it hears.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Both ends of a pseudo-terminal. The far end (master) plays the remote
// machine; the port opens the near end by its path.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& path() const { return path_; }
    int farEnd() const { return master_; }
    void write(const std::vector<uint8_t>& bytes);
    // Reads until `count` bytes came or a few seconds passed.
    std::vector<uint8_t> read(size_t count);
    // What is waiting now, without waiting.
    std::vector<uint8_t> readAvailable();
    void closeFarEnd();

private:
    int master_ = -1;
    std::string path_;
};

// The far end of a pair in packet mode (TIOCPKT) while it lives: besides the
// data it hears the near end's flushes, as the status bits
// TIOCPKT_FLUSHREAD (received bytes dropped) and TIOCPKT_FLUSHWRITE (bytes
// to send dropped). A pseudo-terminal has no break to show.
class FlushWatch {
public:
    explicit FlushWatch(const PtyPair& pty);
    ~FlushWatch();
    // Reads until every status bit of `bits` was seen since the last call or
    // a few seconds passed; returns the bits seen.
    int waitFor(int bits);
    // Reads what waits now: the flushes of the connection's start are nobody's news.
    void drain();
    // Reads until `data` holds at least `count` bytes or a few seconds passed.
    bool waitForData(size_t count);
    // The data read so far, without the packet headers.
    std::vector<uint8_t> data;

private:
    // One packet if one comes within `waitMs`; false when none came.
    bool readPacket(int waitMs);
    int master_;
    int seen_ = 0;
};

// Each flush and the status bits the far end of a pair hears for it.
struct FlushCase {
    TamFlush what;
    int bits;
};
inline constexpr FlushCase kFlushCases[] = {
    {TamFlush::Receive, TIOCPKT_FLUSHREAD},
    {TamFlush::Transmit, TIOCPKT_FLUSHWRITE},
    {TamFlush::Both, TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE},
};

// Records the delegate calls in order; checks each runs on the main thread.
class RecordingDelegate : public TamSerialPortDelegate {
public:
    void serialPortWasOpened(const TamSerialPortPtr& port) override;
    void serialPortWasClosed(const TamSerialPortPtr& port) override;
    void serialPortDidReceiveData(const TamSerialPortPtr& port, const std::vector<uint8_t>& data) override;
    void serialPortWasRemovedFromSystem(const TamSerialPortPtr& port) override;
    void serialPortDidEncounterError(const TamSerialPortPtr& port, const TamSerialError& error) override;

    // "opened", "closed", "removed", "error <code>" (data is not listed).
    std::vector<std::string> events;
    std::vector<uint8_t> received;
    std::vector<size_t> chunkSizes;
    std::vector<TamSerialError> errors;
    int count(const std::string& event) const;
    int errorCount(int code) const;
    bool offMainCall = false;
};

class SerialFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pumps the main thread until pred holds; false after `limit`.
    bool pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Pumps for a while (for checks that something does not happen).
    void pumpFor(std::chrono::milliseconds span);
    // A port on the pair with a recording delegate.
    TamSerialPortPtr portOn(const PtyPair& pty);
    // Opens and waits for the opened callback.
    void openAndWait(const TamSerialPortPtr& port);
    // Closes and waits until the close is complete.
    void closeAndWait(const TamSerialPortPtr& port);

    std::unique_ptr<zel::HeadlessPlatform> desktop;
    std::shared_ptr<TamFakeSerialDeviceRegistry> registry;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    zel::LogCapture log{true};
};
