// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialFixture.h"

#include "platform/MainThread.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

// Lets tests run serial ports against pseudo-terminals and see what both sides hear. PtyPair holds
// the far end as a non-blocking descriptor, which FlushWatch borrows and switches to packet mode.
// RecordingDelegate collects the port's callbacks, and SerialFixture turns the main thread's loop
// until a condition on the delegate or the port holds. The waits have deadlines, so a missing
// event becomes a test failure or a short result.
PtyPair::PtyPair() {
    int slave = -1;
    char name[128] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed";
        return;
    }
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    // The near end is kept by path only; its descriptor is closed above, leaving the port under
    // test to open it.
    path_ = name;
}

PtyPair::~PtyPair() { closeFarEnd(); }

void PtyPair::closeFarEnd() {
    if (master_ >= 0) ::close(master_);
    // Makes a second close, such as the destructor's after a test's own, do nothing.
    master_ = -1;
}

void PtyPair::write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EAGAIN && errno != EINTR) {
                ADD_FAILURE() << "write to the far end failed: " << errno;
                return;
            }
            // The terminal's buffer is full or a signal came in: wait up to 100 ms for room, then
            // try the remaining bytes again.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        done += static_cast<size_t>(n);
    }
}

std::vector<uint8_t> PtyPair::read(size_t count) {
    std::vector<uint8_t> out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master_, POLLIN, 0};
        // The short wait brings the loop back to its deadline check even when nothing arrives.
        if (::poll(&p, 1, 50) <= 0) continue;
        uint8_t buffer[4096];
        // Takes no more than is missing, so later bytes stay for the next reader: for a count of
        // 5000, at most 4096 and then the remaining 904.
        ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - out.size()));
        if (n > 0) out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

std::vector<uint8_t> PtyPair::readAvailable() {
    std::vector<uint8_t> out;
    uint8_t buffer[4096];
    ssize_t n;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
    // The loop ended because the non-blocking read had nothing more to give.
    return out;
}

// The descriptor is borrowed, so the pair must outlive the watch. Meanwhile every read of the far
// end starts with a header byte; take the bytes from `data`, not from PtyPair::read.
FlushWatch::FlushWatch(const PtyPair& pty) : master_(pty.farEnd()) {
    int on = 1;
    EXPECT_EQ(::ioctl(master_, TIOCPKT, &on), 0);
}

FlushWatch::~FlushWatch() {
    int off = 0;
    ::ioctl(master_, TIOCPKT, &off);
}

bool FlushWatch::readPacket(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return false;
    // One header byte and up to 4096 bytes of data.
    uint8_t packet[4097];
    const ssize_t n = ::read(master_, packet, sizeof packet);
    if (n <= 0) return false;
    // A zero header announces data; any other is a set of status bits, gathered until waitFor or
    // drain clears them.
    if (packet[0] == TIOCPKT_DATA)
        data.insert(data.end(), packet + 1, packet + n);
    else
        seen_ |= packet[0];
    return true;
}

int FlushWatch::waitFor(int bits) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((seen_ & bits) != bits && std::chrono::steady_clock::now() < deadline) readPacket(50);
    const int seen = seen_;
    // Cleared so that the next wait needs new flushes. After a timeout the result lacks some of
    // the wanted bits, so callers compare it.
    seen_ = 0;
    return seen;
}

bool FlushWatch::waitForData(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (data.size() < count && std::chrono::steady_clock::now() < deadline) readPacket(50);
    // `data` is not emptied here: the count covers everything since the last drain, including what
    // waitFor read on its way.
    return data.size() >= count;
}

void FlushWatch::drain() {
    while (readPacket(0)) {}
    seen_ = 0;
    data.clear();
}

void RecordingDelegate::serialPortWasOpened(const TamSerialPortPtr&) {
    // Once set, the flag stays set, and TearDown fails the test for it.
    offMainCall |= !zel::isMainThread();
    events.push_back("opened");
}
void RecordingDelegate::serialPortWasClosed(const TamSerialPortPtr&) {
    offMainCall |= !zel::isMainThread();
    events.push_back("closed");
}
void RecordingDelegate::serialPortDidReceiveData(const TamSerialPortPtr&, const std::vector<uint8_t>& data) {
    offMainCall |= !zel::isMainThread();
    received.insert(received.end(), data.begin(), data.end());
    // Keeps the chunk borders that `received` loses: chunks of 3 and 5 bytes give 8 bytes and the
    // sizes 3, 5.
    chunkSizes.push_back(data.size());
}
void RecordingDelegate::serialPortWasRemovedFromSystem(const TamSerialPortPtr&) {
    offMainCall |= !zel::isMainThread();
    events.push_back("removed");
}
void RecordingDelegate::serialPortDidEncounterError(const TamSerialPortPtr&, const TamSerialError& error) {
    offMainCall |= !zel::isMainThread();
    events.push_back("error " + std::to_string(error.code));
    errors.push_back(error);
}
int RecordingDelegate::count(const std::string& event) const {
    // Whole strings are compared, so "error" alone does not count "error 5"; errorCount builds the
    // full text.
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}
int RecordingDelegate::errorCount(int code) const { return count("error " + std::to_string(code)); }

void SerialFixture::SetUp() {
    desktop = std::make_unique<zel::HeadlessPlatform>();
    zel::installPlatform(desktop.get());
    registry = std::make_shared<TamFakeSerialDeviceRegistry>();
    TamInstallSerialDeviceRegistry(registry);
}

void SerialFixture::TearDown() {
    // Every port closed and gone, so that the next test starts from nothing
    // (pseudo-terminal numbers come back).
    for (const auto& port : TamSerialPort::livePorts()) port->close();
    EXPECT_TRUE(pumpUntil([] {
        // The list is fetched anew on each turn, and the zero wait only asks, so the main loop
        // keeps running between checks.
        for (const auto& port : TamSerialPort::livePorts())
            if (port->isOpen() || !port->waitUntilClosed(std::chrono::milliseconds(0))) return false;
        return true;
    })) << "a port did not close";
    // Must come before the fixture lets go of the delegate.
    EXPECT_FALSE(delegate->offMainCall) << "a delegate call ran off the main thread";
    delegate.reset();
    EXPECT_TRUE(pumpUntil([] { return TamSerialPort::livePorts().empty(); })) << "a port object outlived its test";
    TamInstallSerialDeviceRegistry(nullptr);
    registry.reset();
    zel::installPlatform(nullptr);
}

bool SerialFixture::pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    return desktop->pumpUntil(pred, limit);
}

void SerialFixture::pumpFor(std::chrono::milliseconds span) {
    auto end = std::chrono::steady_clock::now() + span;
    // The limit lies a second beyond the span, so that the clock test normally ends the wait: 200
    // ms has a limit of 1200 ms.
    pumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, span + std::chrono::seconds(1));
}

TamSerialPortPtr SerialFixture::portOn(const PtyPair& pty) {
    auto port = TamSerialPort::serialPortWithPath(pty.path());
    // No port for the path means a null result, which the caller has to check.
    if (port) port->setDelegate(delegate);
    return port;
}

void SerialFixture::openAndWait(const TamSerialPortPtr& port) {
    // Counted before opening, so that reopening a port waits for a new callback and is not
    // satisfied by an earlier one.
    int before = delegate->count("opened");
    port->open();
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("opened") > before; })) << "no opened callback";
    ASSERT_TRUE(port->isOpen());
}

void SerialFixture::closeAndWait(const TamSerialPortPtr& port) {
    port->close();
    // Both must hold: the port reports itself not open, and its closing has finished.
    ASSERT_TRUE(pumpUntil([&] { return !port->isOpen() && port->waitUntilClosed(std::chrono::milliseconds(0)); }))
        << "the close did not complete";
}
