// SPDX-License-Identifier: GPL-3.0-or-later
// The reader thread of an open port: reads what arrives (as much as is
// there, up to 64 KiB at a time) and hands it on in order, polls the modem
// lines every 10 ms, notices a device that went away, and performs the
// second stage of closing once a close is asked. While the receive backlog
// is too long it stops reading and waits for the backlog to shrink, still
// watching for a close, a hang-up and the modem lines.
#include "platform/Threads.h"
#include "serial/device/ReceiveBacklog.h"
#include "serial/device/TamSerialPortState.h"
#include "serial/lines/ModemLines.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace {
using Clock = std::chrono::steady_clock;
// As much as one delivery carries: a read takes whatever the kernel holds.
constexpr size_t kReadChunk = zel::serial::ReceiveHandOff::kBlockBytes;
constexpr auto kModemPollInterval = std::chrono::milliseconds(10);
}  // namespace

void TamSerialPort::State::readerMain(const TamSerialPortPtr& port) {
    zel::nameCurrentThread("TamSerialPort reader " + device.ttyDevice);
    const int descriptor = fd.load();
    const int cancel = cancelFd;
    bool reading = true;
    bool polling = !noModemLines.load();
    bool seenCTS = cts.load(), seenDSR = dsr.load(), seenDCD = dcd.load();
    int lastPollError = 0;
    auto nextPoll = Clock::now();
    std::vector<uint8_t> buffer(kReadChunk);
    zel::serial::ReceiveBacklog& backlog = zel::serial::receiveBacklog();

    for (;;) {
        int timeout = -1;
        if (polling) {
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextPoll - Clock::now()).count();
            timeout = static_cast<int>(std::max<decltype(wait)>(0, wait));
        }
        // Held back: only a hang-up or an error of the line (always reported)
        // or the backlog's resumption ends the wait.
        const bool held = reading && backlog.paused();
        pollfd fds[3] = {{cancel, POLLIN, 0},
                         {reading ? descriptor : -1, static_cast<short>(held ? 0 : POLLIN), 0},
                         {held ? backlog.resumeDescriptor() : -1, POLLIN, 0}};
        int r = ::poll(fds, 3, timeout);
        if (r < 0 && errno != EINTR) std::this_thread::sleep_for(kModemPollInterval);
        if (!isUsable() || (fds[0].revents & POLLIN)) break;
        if (reading && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            reading = readChunk(port, descriptor, buffer);
        if (link) checkNetworkAnswers(port);
        if (polling && Clock::now() >= nextPoll) {
            polling = pollModemLines(port, descriptor, seenCTS, seenDSR, seenDCD, lastPollError);
            nextPoll += kModemPollInterval;
            if (nextPoll < Clock::now()) nextPoll = Clock::now() + kModemPollInterval;
        }
    }
    secondStageOfClose(port, descriptor);
}

// False when reading must stop. Reads (the descriptor does not block) until
// the kernel has nothing more or the buffer is full: a terminal driver hands
// out a few KiB per read while a flood keeps it filled.
bool TamSerialPort::State::readChunk(const TamSerialPortPtr& port, int descriptor, std::vector<uint8_t>& buffer) {
    size_t filled = 0;
    ssize_t n = 0;
    int err = 0;
    while (filled < buffer.size()) {
        n = ::read(descriptor, buffer.data() + filled, buffer.size() - filled);
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        filled += static_cast<size_t>(n);
    }
    if (filled > 0) {
        // A failure after some bytes shows again at the next read.
        const std::span<const uint8_t> bytes(buffer.data(), filled);
        if (link)
            receivedFromNetwork(port, bytes);
        else
            handOffBytes(port, bytes);
        return true;
    }
    if (n < 0 && (err == EAGAIN || err == EINTR)) return true;
    if (n == 0) err = ENXIO;
    // A connection that fails in any way is gone, like an unplugged device.
    if (n == 0 || zel::serial::meansDeviceGone(err) || link) {
        deviceGone(port, err);
    } else {
        // Unexpected: reported once; the port stays open for sending.
        report(port, err, false);
    }
    return false;
}

// False when polling must stop.
bool TamSerialPort::State::pollModemLines(const TamSerialPortPtr& port, int descriptor, bool& seenCTS, bool& seenDSR,
                                          bool& seenDCD, int& lastError) {
    int bits = 0;
    if (int err = activeModemDriver->getModemLines(descriptor, bits)) {
        if (zel::serial::meansNoModemLines(err)) {
            for (int e : noteNoModemLines(err)) report(port, e, false);
            return false;
        }
        if (zel::serial::meansDeviceGone(err)) {
            deviceGone(port, err);
            return false;
        }
        // Other failures are reported once each time they start.
        if (err != lastError) report(port, err, false);
        lastError = err;
        return true;
    }
    lastError = 0;
    bool c = bits & TamModemLineCTS, d = bits & TamModemLineDSR, k = bits & TamModemLineDCD;
    if (c != seenCTS || d != seenDSR || k != seenDCD) {
        seenCTS = c;
        seenDSR = d;
        seenDCD = k;
        deliverInOrder(
            port,
            [c, d, k](const TamSerialPortPtr& p) {
                State& s = *p->state_;
                s.cts.store(c);
                s.dsr.store(d);
                s.dcd.store(k);
                TamModemLinesChanged();
            },
            false);
    }
    return true;
}

void TamSerialPort::State::deviceGone(const TamSerialPortPtr& port, int err) {
    if (removalHandled.load()) return;
    report(port, err, true);
    port->cleanupAfterSystemRemoval();
}
