// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing a port: the exclusive open, the two-stage close, the
// close-and-reopen of a flow-control change, and removal. Every step of the
// lifecycle moves the one TamPortLifecycle state under the lifecycle lock.
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "serial/device/FarEnd.h"
#include "serial/device/ProcessExit.h"
#include "serial/device/SendWriter.h"
#include "serial/device/TamSerialPortState.h"
#include "serial/lines/ModemLines.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace {

using Lifecycle = TamPortLifecycle;

// Closing must go on when the line attributes cannot be put back (the
// device may be gone), but the failure is worth a line in the log.
void logCloseStep(const std::string& path, const char* step, int err) {
    if (err)
        zel::logLine("TamSerialPort close: " + std::string(step) + " of " + path + " failed: " + std::strerror(err) +
                     " (" + std::to_string(err) + ")");
}

}  // namespace

void TamSerialPort::State::report(const TamSerialPortPtr& port, int code, bool wait, const std::string& text) {
    TamSerialError error = TamSerialError::posix(code, device.calloutDevice);
    if (!text.empty()) error.localizedDescription = text;
    deliverInOrder(
        port,
        [error](const TamSerialPortPtr& p) {
            if (auto d = p->delegate()) d->serialPortDidEncounterError(p, error);
        },
        wait);
}

void TamSerialPort::open() { state_->openPort(State::OpenRequest::Asked); }

void TamSerialPort::State::openPort(OpenRequest request, int socket) {
    auto port = self();
    std::vector<PortError> errors;
    const bool onMain = zel::isMainThread();
    {
        std::lock_guard life(lifecycleMutex);
        if (!mayOpenLocked(request)) {
            // A connection made for an open that a close cancelled meanwhile.
            if (socket >= 0) ::close(socket);
            return;
        }
        if (network && request != OpenRequest::Connected) {
            // Resolving and connecting can take seconds: never on the caller's thread.
            setLifecycleLocked(Lifecycle::Connecting);
            startConnecting(port);
            return;
        }
        joinFinishedReader();
        AcquiredPort acquired = acquireDescriptor(port, socket);
        if (acquired.error) {
            errors.push_back({acquired.error, acquired.errorText});
            setLifecycleLocked(Lifecycle::Closed);
        } else {
            setUpOpenedLocked(acquired, errors);
            // Off the main thread the errors are queued, and must go ahead of
            // the opened callback; on it they are delivered at once below.
            if (!onMain) {
                for (auto& [code, message] : errors) report(port, code, false, message);
                errors.clear();
            }
            queueInOrder(port, [](const TamSerialPortPtr& p) {
                if (auto d = p->delegate()) d->serialPortWasOpened(p);
            });
            startReader(port);
        }
    }
    for (auto& [code, message] : errors) report(port, code, false, message);
}

bool TamSerialPort::State::mayOpenLocked(OpenRequest request) {
    switch (lifecycle.load()) {
    case Lifecycle::Closing:
        if (request == OpenRequest::Asked) setLifecycleLocked(Lifecycle::ClosingThenReopen);
        return false;
    case Lifecycle::Open:
    case Lifecycle::ClosingThenReopen:
    case Lifecycle::ClosingForCaller: return false;
    case Lifecycle::Closed:
        // A reopen or a connection whose open was cancelled meanwhile does nothing.
        if (request != OpenRequest::Asked) return false;
        break;
    case Lifecycle::ReopenPending:
        if (request == OpenRequest::Connected) return false;
        break;
    case Lifecycle::Connecting:
        if (request != OpenRequest::Connected) return false;
        break;
    }
    return fd.load() == 0;
}

void TamSerialPort::State::joinFinishedReader() {
    if (!reader.joinable()) return;
    if (reader.get_id() == std::this_thread::get_id())
        reader.detach();
    else
        reader.join();  // past its last wait for the main thread
}

TamSerialPort::State::AcquiredPort TamSerialPort::State::acquireDescriptor(const TamSerialPortPtr& port, int socket) {
    AcquiredPort acquired;
    if (network) {
        // The connection is made; it has no line attributes and no lock.
        if ((acquired.cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0) {
            acquired.error = errno;
            ::close(socket);
            return acquired;
        }
        acquired.descriptor = socket;
        return acquired;
    }
    // A device with a far end of its own gets its node when it opens.
    std::string node = device.calloutDevice;
    if (TamFarEndFactory factory = TamFarEndFor(device.calloutDevice)) {
        errno = 0;
        farEnd = factory(port);
        if (farEnd) {
            node = farEnd->node();
        } else {
            acquired.error = errno ? errno : ENODEV;
            return acquired;
        }
    }
    int descriptor = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor == 0) {
        // 0 means closed here; keep the device on another number.
        int moved = ::fcntl(0, F_DUPFD_CLOEXEC, 1);
        ::close(0);
        descriptor = moved;
    }
    int err = descriptor < 0 ? errno : 0;
    // flock holds against every other opener, root included (root
    // passes TIOCEXCL); TIOCEXCL keeps out those who do not flock.
    if (!err && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        err = errno == EWOULDBLOCK ? EBUSY : errno;
        if (err == EBUSY) acquired.errorText = "Device or resource busy: the port is already open in another program";
    }
    if (!err) ::ioctl(descriptor, TIOCEXCL);
    if (!err) err = zel::serial::readAttributes(descriptor, acquired.original);
    if (!err && (acquired.cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0) err = errno;
    if (err) {
        if (descriptor >= 0) ::close(descriptor);
        if (farEnd) farEnd->stop();
        farEnd.reset();
        acquired.error = err;
        return acquired;
    }
    acquired.descriptor = descriptor;
    return acquired;
}

void TamSerialPort::State::setUpOpenedLocked(const AcquiredPort& acquired, std::vector<PortError>& errors) {
    std::unique_lock io(ioMutex);
    originalPortAttributes = acquired.original;
    cancelFd = acquired.cancel;
    if (network)
        setUpNetworkLocked(self());
    else
        activeModemDriver = modemDriver ? modemDriver : TamSystemModemLineDriver();
    noModemLines.store(false);
    noModemLinesLogged.store(false);
    gatingUnsupportedReported.store(false);
    removalHandled.store(false);
    fd.store(acquired.descriptor);
    setLifecycleLocked(Lifecycle::Open);
    // A network port sent its settings with the opening negotiation.
    if (!link)
        if (int e = applySettings(acquired.descriptor)) errors.push_back({e, ""});
    int e = writeModemLines(acquired.descriptor);
    if (zel::serial::meansNoModemLines(e)) {
        for (int m : noteNoModemLines(e)) errors.push_back({m, ""});
    } else if (e) {
        errors.push_back({e, ""});
    }
}

void TamSerialPort::State::startReader(const TamSerialPortPtr& port) {
    reader = std::thread([port] { port->state_->readerMain(port); });
    // The one writer exists from the first open on, before anything is sent.
    zel::serial::wakeWriter();
}

bool TamSerialPort::close() {
    State& s = *state_;
    std::lock_guard life(s.lifecycleMutex);
    switch (s.lifecycle.load()) {
    case Lifecycle::Open: s.beginCloseLocked(Lifecycle::Closing); break;
    case Lifecycle::ClosingThenReopen:
    case Lifecycle::ClosingForCaller: s.setLifecycleLocked(Lifecycle::Closing); break;
    case Lifecycle::ReopenPending:
    case Lifecycle::Connecting: s.setLifecycleLocked(Lifecycle::Closed); break;
    case Lifecycle::Closed:
    case Lifecycle::Closing: break;
    }
    return true;
}

bool TamSerialPort::waitUntilClosed(std::chrono::milliseconds timeout) {
    State& s = *state_;
    std::unique_lock life(s.lifecycleMutex);
    return s.lifecycleChanged.wait_for(life, timeout, [&] { return !s.closeInProgress(); });
}

void TamSerialPort::State::beginCloseLocked(Lifecycle next) {
    if (fd.load() == 0 || lifecycle.load() != Lifecycle::Open) return;
    setLifecycleLocked(next);
    uint64_t one = 1;
    (void)!::write(cancelFd, &one, sizeof one);
}

void TamSerialPort::State::changeFlowControl(std::atomic<bool>& setting, bool value) {
    if (setting.load() == value) return;
    if (network) {
        // The server changes its flow control at once; gating is our own.
        setting.store(value);
        applyIfOpen();
        return;
    }
    std::unique_lock life(lifecycleMutex);
    if (lifecycle.load() != Lifecycle::Open) {
        // Closed, or closing: a pending reopen picks the value up.
        setting.store(value);
        return;
    }
    if (zel::isMainThread()) {
        // The second stage of the close needs this thread, so it cannot
        // wait here: the reopen follows when the close is complete.
        setting.store(value);
        beginCloseLocked(Lifecycle::ClosingThenReopen);
        return;
    }
    beginCloseLocked(Lifecycle::ClosingForCaller);
    lifecycleChanged.wait(life, [&] { return !closeInProgress(); });
    setting.store(value);
    life.unlock();
    // Nothing happens when a close cancelled the reopen meanwhile.
    openPort(OpenRequest::Reopen);
}

void TamSerialPort::State::secondStageOfClose(const TamSerialPortPtr& port, int descriptor) {
    int closeError = 0;
    // A break waits for the output to drain while it holds the io lock: a
    // line held by flow control must go before the lock is waited for.
    if (!network) zel::serial::clearFlowControl(descriptor);
    {
        // Waits for senders and setters to let go; they see the port is
        // closing and do not come back.
        std::unique_lock io(ioMutex);
        if (link) {
            flushNetworkWithoutWaiting(descriptor);
            link.reset();
            // What the server's flood left counted belongs to this connection.
            speedInUseLog.flush();
            malformedAnswerLog.flush();
        } else {
            // Without flow control the drain below cannot hang on a held line.
            logCloseStep(device.calloutDevice, "clearing flow control", zel::serial::clearFlowControl(descriptor));
            // What the driver takes now still goes out; the rest of the queue is dropped below.
            flushQueueWithoutWaiting(descriptor);
            logCloseStep(device.calloutDevice, "restoring the line attributes",
                         zel::serial::restoreAttributes(descriptor, originalPortAttributes, true));
            ::ioctl(descriptor, TIOCNXCL);
        }
        if (::close(descriptor) != 0) closeError = errno;
    }
    {
        std::lock_guard life(lifecycleMutex);
        // Linux releases the descriptor even when close reports an error.
        fd.store(0);
        ::close(cancelFd);
        cancelFd = -1;
    }
    {
        // What still waits to be sent belonged to this connection, not the next.
        std::lock_guard send(sendMutex);
        dropQueueLocked();
    }
    if (closeError) report(port, closeError, false);
    std::unique_ptr<TamFarEnd> end;
    {
        std::lock_guard life(lifecycleMutex);
        end = std::move(farEnd);
    }
    if (end) end->stop();
    deliverInOrder(
        port,
        [](const TamSerialPortPtr& p) {
            if (auto d = p->delegate()) d->serialPortWasClosed(p);
        },
        true);
    bool queueReopen = false;
    {
        std::lock_guard life(lifecycleMutex);
        const bool exiting = zel::serial::processExiting();
        switch (lifecycle.load()) {
        case Lifecycle::ClosingThenReopen:
            queueReopen = !exiting;
            setLifecycleLocked(exiting ? Lifecycle::Closed : Lifecycle::ReopenPending);
            break;
        case Lifecycle::ClosingForCaller:
            setLifecycleLocked(exiting ? Lifecycle::Closed : Lifecycle::ReopenPending);
            break;
        default: setLifecycleLocked(Lifecycle::Closed); break;
        }
    }
    if (queueReopen) zel::runOnMain([port] { port->state_->openPort(OpenRequest::Reopen); });
}

void TamSerialPort::cleanupAfterSystemRemoval() {
    State& s = *state_;
    if (s.removalHandled.exchange(true)) return;
    auto port = shared_from_this();
    s.deliverInOrder(
        port,
        [](const TamSerialPortPtr& p) {
            if (auto d = p->delegate()) d->serialPortWasRemovedFromSystem(p);
        },
        true);
    close();
}

void TamSerialPort::deviceAppeared() { state_->removalHandled.store(false); }
