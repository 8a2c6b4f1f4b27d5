// SPDX-License-Identifier: GPL-3.0-or-later
// A port on another machine: its descriptor is a TCP socket, made by a
// connecting thread of its own so that no caller waits for the network.
// Data and COM port commands share the link's wire, which only the writer
// sends; the reader turns what arrives into data, answers and modem lines.
#include "platform/Log.h"
#include "platform/Threads.h"
#include "serial/device/SendWriter.h"
#include "serial/device/TamSerialPortState.h"
#include "serial/network/NetworkConnect.h"
#include "serial/network/NetworkProblems.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// One writer turn moves at most this much data onto the wire, so that ports
// take turns and settings do not wait behind a flood.
constexpr size_t kWirePiece = 64 * 1024;

// Errors of a connection that went away: the reader reports them as the
// loss of the port.
bool meansConnectionGone(int err) { return err == EPIPE || err == ECONNRESET || err == ENOTCONN; }

}  // namespace

void TamSerialPort::State::startConnecting(const TamSerialPortPtr& port) {
    const uint64_t attempt = ++connectAttempt;
    std::thread([port, attempt] {
        State& s = *port->state_;
        zel::nameCurrentThread("TamSerialPort connect " + s.device.ttyDevice);
        const zel::net::Connection c = zel::net::ConnectTo(*s.network, [&s, attempt] {
            return s.lifecycle.load() != TamPortLifecycle::Connecting || s.connectAttempt.load() != attempt;
        });
        if (c.error == 0) {
            zel::logLine("TamSerialPort: connected to " + s.network->url());
            s.openPort(OpenRequest::Connected, c.descriptor);
            return;
        }
        {
            std::lock_guard life(s.lifecycleMutex);
            // Closed or opened again meanwhile: this attempt is nobody's news.
            if (s.lifecycle.load() != TamPortLifecycle::Connecting || s.connectAttempt.load() != attempt) return;
            s.setLifecycleLocked(TamPortLifecycle::Closed);
        }
        zel::logLine("TamSerialPort: connecting to " + s.network->url() + " failed: " + std::strerror(c.error));
        s.report(port, c.error, false, zel::net::NetworkFailureText(c.error, s.network->url()).value_or(""));
    }).detach();
}

void TamSerialPort::State::setUpNetworkLocked(const TamSerialPortPtr& port) {
    link = std::make_shared<zel::net::NetworkLink>(*network);
    std::weak_ptr<TamSerialPort> weak = port;
    activeModemDriver = zel::net::NetworkModemLineDriver(
        link,
        [weak](std::vector<uint8_t> bytes) {
            if (auto p = weak.lock()) p->state_->queueWire(p, std::move(bytes));
        },
        zel::serial::networkNowMs);
    queueWire(port, link->openingBytes(comPortSettings(), zel::serial::networkNowMs()));
}

void TamSerialPort::State::queueWire(const TamSerialPortPtr& port, std::vector<uint8_t> bytes) {
    if (bytes.empty() || !link) return;
    std::lock_guard send(sendMutex);
    if (!link->appendWire(bytes, zel::serial::networkNowMs())) return;
    if (!inWriterList) {
        inWriterList = true;
        zel::serial::handToWriter(port);
    } else {
        zel::serial::wakeWriter();
    }
}

TamSerialPort::State::WriterTurn TamSerialPort::State::writeNetwork(const TamSerialPortPtr& port, int& descriptor) {
    std::shared_lock io(ioMutex, std::defer_lock);
    if (!lockForUse(io)) {
        std::lock_guard send(sendMutex);
        if (closeInProgress()) return WriterTurn::Held;
        dropQueueLocked();
        inWriterList = false;
        return WriterTurn::Emptied;
    }
    descriptor = fd.load();
    zel::net::NetworkLink& wire = *link;
    // DSR and DCD gating as for a local port, on the lines the server reports.
    const bool gatedOpen = !gatingWanted() || outputLinesState(port, descriptor) == 0;
    std::unique_lock send(sendMutex);
    const size_t waiting = sendQueue.size() - sendHead;
    if (waiting > 0 && gatedOpen && !wire.suspended() && !breakOn.load() && wire.wireWaiting() < kWirePiece) {
        const size_t n = std::min(waiting, kWirePiece);
        wire.appendData(std::span<const uint8_t>(sendQueue.data() + sendHead, n));
        sendHead += n;
        sendDone += n;
        if (sendHead == sendQueue.size()) {
            sendQueue.clear();
            sendHead = 0;
        }
        sendProgress.notify_all();
    }
    if (wire.wireWaiting() == 0) {
        if (sendQueue.size() == sendHead) {
            inWriterList = false;
            return WriterTurn::Emptied;
        }
        // Held by the server (FLOWCONTROL-SUSPEND), a break or DSR/DCD.
        return WriterTurn::Held;
    }
    const std::span<const uint8_t> next = wire.wireNext();
    ssize_t n;
    do {
        n = ::send(descriptor, next.data(), next.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno == EAGAIN) return WriterTurn::Blocked;
        const int err = errno;
        wire.dropWire();
        dropQueueLocked();
        inWriterList = false;
        send.unlock();
        // A lost connection is the reader's to report, as the port's loss.
        if (!meansConnectionGone(err)) report(port, err, false);
        return WriterTurn::Emptied;
    }
    wire.wireSent(static_cast<size_t>(n));
    return WriterTurn::Progress;
}

size_t TamSerialPort::networkWireBytes() const {
    State& s = *state_;
    // The link is reset under the io lock; its wire belongs to the send lock.
    std::shared_lock io(s.ioMutex, std::defer_lock);
    if (!s.network || !s.lockForUse(io)) return 0;
    std::lock_guard send(s.sendMutex);
    return s.link ? s.link->wireWaiting() : 0;
}

void TamSerialPort::State::flushNetworkWithoutWaiting(int descriptor) {
    std::lock_guard send(sendMutex);
    if (!gatingWanted() || outputLinesState(self(), descriptor) == 0)
        link->appendData(std::span<const uint8_t>(sendQueue.data() + sendHead, sendQueue.size() - sendHead));
    while (link->wireWaiting() > 0) {
        const std::span<const uint8_t> next = link->wireNext();
        const ssize_t n = ::send(descriptor, next.data(), next.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        link->wireSent(static_cast<size_t>(n));
    }
    link->dropWire();
}

void TamSerialPort::State::receivedFromNetwork(const TamSerialPortPtr& port, std::span<const uint8_t> bytes) {
    const int64_t now = zel::serial::networkNowMs();
    zel::net::NetworkLink::Received r;
    link->received(bytes, r, now);
    if (!r.data.empty()) handOffBytes(port, r.data);
    if (!r.reply.empty()) queueWire(port, std::move(r.reply));
    const std::string url = network->url();
    if (r.comPortRefused) {
        zel::logLine("RFC 2217: " + url + " refused the COM port option; going on as plain Telnet");
        report(port, zel::net::kNoComPortAnswer, false, zel::net::NoComPortText(url));
    }
    if (r.malformed)
        malformedAnswerLog.event("RFC 2217: " + url + " sent a malformed COM port answer; ignored", now, r.malformed);
    if (r.baudRateInUse && *r.baudRateInUse != baudRate.load()) {
        speedInUseLog.event("RFC 2217: " + url + " runs at " + std::to_string(*r.baudRateInUse) + " baud instead of " +
                                std::to_string(baudRate.load()),
                            now);
        // The speed in use is the one to show; the setter is not called, so
        // nothing goes back to the server.
        const uint32_t inUse = *r.baudRateInUse;
        deliverInOrder(
            port, [inUse](const TamSerialPortPtr& p) { p->state_->baudRate.store(inUse); }, false);
    }
    if (r.endlessNegotiation) {
        zel::logLine("Telnet: " + url + " sent more than " + std::to_string(zel::net::kMostNegotiationsPerSecond) +
                     " negotiation commands within a second; closing the connection");
        report(port, zel::net::kEndlessNegotiation, false, zel::net::EndlessNegotiationText(url));
        // The reader sees the close at its next turn and stops reading.
        port->close();
    }
}

void TamSerialPort::State::checkNetworkAnswers(const TamSerialPortPtr& port) {
    const int64_t now = zel::serial::networkNowMs();
    if (link->comPortSilent(now)) {
        const std::string url = network->url();
        zel::logLine("RFC 2217: " + url + " did not take up the COM port option within 1 s; going on as plain Telnet");
        report(port, zel::net::kNoComPortAnswer, false, zel::net::NoComPortText(url));
    }
    for (const std::string& line : link->overdue(now)) zel::logLine(line);
    link->tick(now);
    speedInUseLog.tick(now);
    malformedAnswerLog.tick(now);
}
