// SPDX-License-Identifier: GPL-3.0-or-later
// Sending: bytes wait in the port's bounded send queue until the one writer
// thread (SendWriter.cpp) hands them to the driver, and, with DTR/DSR or DCD
// flow control, only while those lines are up. Nobody but the writer ever
// waits for the line; sendData waits for the writer, off the main thread.
#include "platform/MainThread.h"
#include "serial/device/SendWriter.h"
#include "serial/device/TamSerialPortState.h"
#include "serial/lines/ModemLines.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace {
// Gated output (DTR/DSR, DCD) goes out in small pieces so that a line that
// drops stops it soon.
constexpr size_t kGatedPiece = 64;
// Otherwise one turn hands at most this much to the driver, so that ports
// take turns.
constexpr size_t kTurnPiece = 64 * 1024;
// A waiting sender looks at the port this often besides being woken.
constexpr auto kSenderRecheck = std::chrono::milliseconds(50);
}  // namespace

bool TamSerialPort::State::lockForUse(std::shared_lock<std::shared_mutex>& lock) {
    if (!isUsable()) return false;
    if (!lock.try_lock()) {
        if (!isUsable()) return false;
        lock.lock();
    }
    return fd.load() != 0 && isUsable();
}

int TamSerialPort::State::outputLinesState(const TamSerialPortPtr& port, int descriptor) {
    if (!gatingWanted() || noModemLines.load()) return 0;
    int bits = 0;
    if (int err = activeModemDriver->getModemLines(descriptor, bits)) {
        if (!zel::serial::meansNoModemLines(err)) return err;
        for (int e : noteNoModemLines(err)) report(port, e, false);
        return 0;
    }
    const bool dsrUp = !dtrDsr.load() || (bits & TamModemLineDSR);
    const bool dcdUp = !dcdOutput.load() || (bits & TamModemLineDCD);
    return dsrUp && dcdUp ? 0 : zel::serial::kOutputHeld;
}

void TamSerialPort::State::enqueueLocked(const TamSerialPortPtr& port, std::span<const uint8_t> data) {
    if (sendHead > 0 && sendHead >= sendQueue.size() / 2) {
        sendQueue.erase(sendQueue.begin(), sendQueue.begin() + static_cast<std::ptrdiff_t>(sendHead));
        sendHead = 0;
    }
    sendQueue.insert(sendQueue.end(), data.begin(), data.end());
    sendQueued += data.size();
    if (!inWriterList) {
        inWriterList = true;
        zel::serial::handToWriter(port);
    } else {
        zel::serial::wakeWriter();
    }
}

void TamSerialPort::State::dropQueueLocked() {
    const size_t waiting = sendQueue.size() - sendHead;
    if (waiting == 0) return;
    sendDone += waiting;
    sendDropped += waiting;
    sendQueue.clear();
    sendHead = 0;
    sendProgress.notify_all();
}

void TamSerialPort::State::flushQueueWithoutWaiting(int descriptor) {
    // Output held by DSR or DCD stays held.
    if (gatingWanted() && !noModemLines.load()) return;
    std::lock_guard lock(sendMutex);
    while (sendHead < sendQueue.size()) {
        const ssize_t n = ::write(descriptor, sendQueue.data() + sendHead, sendQueue.size() - sendHead);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sendHead += static_cast<size_t>(n);
        sendDone += static_cast<uint64_t>(n);
    }
    sendProgress.notify_all();
}

TamSerialPort::State::WriterTurn TamSerialPort::State::writeSome(const TamSerialPortPtr& port, int& descriptor) {
    if (network) return writeNetwork(port, descriptor);
    std::shared_lock io(ioMutex, std::defer_lock);
    std::unique_lock send(sendMutex);
    if (sendQueue.size() == sendHead) {
        inWriterList = false;
        return WriterTurn::Emptied;
    }
    send.unlock();
    if (!lockForUse(io)) {
        // Closing: the close hands the driver what it takes and drops the rest.
        if (closeInProgress()) return WriterTurn::Held;
        // Closed: what waits will never go out.
        send.lock();
        dropQueueLocked();
        inWriterList = false;
        return WriterTurn::Emptied;
    }
    descriptor = fd.load();
    size_t piece = kTurnPiece;
    if (gatingWanted()) {
        const int lines = outputLinesState(port, descriptor);
        if (lines == zel::serial::kOutputHeld) return WriterTurn::Held;
        if (lines != 0) {
            report(port, lines, false);
            send.lock();
            dropQueueLocked();
            inWriterList = false;
            return WriterTurn::Emptied;
        }
        if (!noModemLines.load()) piece = kGatedPiece;
    }
    send.lock();
    const size_t waiting = sendQueue.size() - sendHead;
    ssize_t n;
    do {
        n = ::write(descriptor, sendQueue.data() + sendHead, std::min(piece, waiting));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno == EAGAIN) return WriterTurn::Blocked;
        const int err = errno;
        dropQueueLocked();
        inWriterList = false;
        send.unlock();
        report(port, err, false);
        return WriterTurn::Emptied;
    }
    sendHead += static_cast<size_t>(n);
    sendDone += static_cast<uint64_t>(n);
    sendProgress.notify_all();
    if (sendHead == sendQueue.size()) {
        sendQueue.clear();
        sendHead = 0;
    }
    return WriterTurn::Progress;
}

TamSerialPort::State::WriterTurn TamSerialPort::State::turnOf(const TamSerialPortPtr& port, int& descriptor) {
    return port->state_->writeSome(port, descriptor);
}

TamQueueResult TamSerialPort::queueData(std::span<const uint8_t> data) {
    State& s = *state_;
    if (!s.isUsable()) return TamQueueResult::NotOpen;
    if (data.empty()) return TamQueueResult::Queued;
    // Bytes with nothing waiting before them (a typed key, mostly) go to the
    // driver at once from this thread: the writer's wake-up is most of a
    // key's way to the line. Never waits: a close holding the port, a gated
    // or network line, and whatever the driver does not take now go the
    // queue's way.
    std::shared_lock io(s.ioMutex, std::defer_lock);
    const bool direct = !s.network && !s.gatingWanted() && io.try_lock() && s.fd.load() != 0 && s.isUsable();
    std::lock_guard lock(s.sendMutex);
    if (data.size() > kSendQueueCapacity - (s.sendQueue.size() - s.sendHead)) return TamQueueResult::Full;
    if (direct && !s.inWriterList && s.sendQueue.size() == s.sendHead) data = s.writeDirectLocked(data);
    if (!data.empty()) s.enqueueLocked(shared_from_this(), data);
    return TamQueueResult::Queued;
}

std::span<const uint8_t> TamSerialPort::State::writeDirectLocked(std::span<const uint8_t> data) {
    ssize_t n;
    do {
        n = ::write(fd.load(), data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    // A failing driver is the writer's to report, with the bytes still queued.
    if (n <= 0) return data;
    sendQueued += static_cast<uint64_t>(n);
    sendDone += static_cast<uint64_t>(n);
    sendProgress.notify_all();
    return data.subspan(static_cast<size_t>(n));
}

size_t TamSerialPort::queuedBytes() const {
    std::lock_guard lock(state_->sendMutex);
    return state_->sendQueue.size() - state_->sendHead;
}

bool TamSerialPort::sendData(std::span<const uint8_t> data) {
    State& s = *state_;
    if (!isOpen()) return false;
    if (data.empty()) return true;
    if (zel::isMainThread()) return queueData(data) == TamQueueResult::Queued;
    auto self = shared_from_this();
    std::unique_lock lock(s.sendMutex);
    const uint64_t droppedBefore = s.sendDropped;
    size_t offered = 0;
    uint64_t last = 0;
    while (offered < data.size()) {
        if (!s.isUsable()) return false;
        const size_t room = kSendQueueCapacity - (s.sendQueue.size() - s.sendHead);
        if (room == 0) {
            s.sendProgress.wait_for(lock, kSenderRecheck);
            continue;
        }
        const size_t n = std::min(room, data.size() - offered);
        s.enqueueLocked(self, data.subspan(offered, n));
        offered += n;
        last = s.sendQueued;
    }
    while (s.sendDone < last) {
        if (!s.isUsable()) return false;
        s.sendProgress.wait_for(lock, kSenderRecheck);
    }
    return s.sendDropped == droppedBefore;
}
