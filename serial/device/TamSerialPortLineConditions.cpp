// SPDX-License-Identifier: GPL-3.0-or-later
// Break and flush, which a user asks for now and then: a local device gets
// them from its driver (tcsendbreak, tcflush), a network port asks the server
// with COM port commands, and a raw TCP stream has neither.
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "serial/device/TamSerialPortState.h"

#include <termios.h>

#include <thread>

namespace {

// By TamFlush.
constexpr int kDriverQueues[] = {TCIFLUSH, TCOFLUSH, TCIOFLUSH};
constexpr zel::net::ComPortPurge kServerPurges[] = {zel::net::kPurgeReceive, zel::net::kPurgeTransmit,
                                                    zel::net::kPurgeBoth};
constexpr size_t kFlushKinds = std::size(kDriverQueues);

}  // namespace

void TamSerialPort::sendBreak() {
    State& s = *state_;
    if (!s.isUsable()) return;
    auto port = shared_from_this();
    if (zel::isMainThread()) {
        // The break waits for the line to drain; the main thread never does.
        std::thread([port] { port->state_->breakLine(port); }).detach();
        return;
    }
    s.breakLine(port);
}

void TamSerialPort::State::breakLine(const TamSerialPortPtr& port) {
    if (network && network->kind != zel::net::NetworkKind::Rfc2217) {
        noteRawStream(rawBreakLogged, "send a break");
        return;
    }
    // One break at a time: the second would end in the middle of the first.
    std::lock_guard one(breakMutex);
    if (!waitForQueuedOut()) return;
    int err = 0;
    {
        // Held through the break: a close waits for its end, so that no
        // line is left in break.
        std::shared_lock io(ioMutex, std::defer_lock);
        if (!lockForUse(io)) return;
        if (link) {
            // Data waits while the server holds the line in break, as the
            // driver holds writes during a local break.
            breakOn.store(true);
            queueWire(port, link->breakBytes(true, zel::serial::networkNowMs()));
            std::this_thread::sleep_for(kBreakDuration);
            queueWire(port, link->breakBytes(false, zel::serial::networkNowMs()));
            breakOn.store(false);
        } else if (::tcsendbreak(fd.load(), 0) != 0) {  // 250 ms, once the output has drained
            err = errno;
        }
    }
    if (err) report(port, err, false);
}

bool TamSerialPort::State::waitForQueuedOut() {
    std::unique_lock send(sendMutex);
    const uint64_t last = sendQueued;
    while (sendDone < last) {
        if (!isUsable()) return false;
        sendProgress.wait_for(send, std::chrono::milliseconds(50));
    }
    return isUsable();
}

void TamSerialPort::State::noteRawStream(std::atomic<bool>& logged, const char* what) {
    if (!logged.exchange(true))
        zel::logLine("TamSerialPort: " + device.calloutDevice + " is a raw TCP stream and cannot " + what +
                     "; ignored");
}

void TamSerialPort::flush(TamFlush what) {
    State& s = *state_;
    const auto kind = static_cast<size_t>(what);
    if (kind >= kFlushKinds || !s.isUsable()) return;
    if (s.network && s.network->kind != zel::net::NetworkKind::Rfc2217) {
        s.noteRawStream(s.rawFlushLogged, "flush its buffers");
        return;
    }
    auto port = shared_from_this();
    int err = 0;
    {
        std::shared_lock io(s.ioMutex, std::defer_lock);
        if (!s.lockForUse(io)) return;
        if (what != TamFlush::Receive) {
            std::lock_guard send(s.sendMutex);
            s.dropQueueLocked();
        }
        if (s.link)
            s.queueWire(port, s.link->purgeBytes(kServerPurges[kind], zel::serial::networkNowMs()));
        else if (::tcflush(s.fd.load(), kDriverQueues[kind]) != 0)
            err = errno;
    }
    if (err) s.report(port, err, false);
}
