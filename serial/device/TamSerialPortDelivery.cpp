// SPDX-License-Identifier: GPL-3.0-or-later
// The port's side of the hand-off to the main thread: bytes read and the
// delegate's events go through one ordered queue, so the delegate hears a
// close, an error or a removal only after every byte read before it.
#include "platform/MainThread.h"
#include "serial/device/ProcessExit.h"
#include "serial/device/TamSerialPortState.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct Completion {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;

    void finish() {
        std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done; });
    }
};

// Held by the queued event: when its last copy goes, after running or
// dropped unrun, the waiting thread goes on.
class FinishWhenGone {
public:
    explicit FinishWhenGone(std::shared_ptr<Completion> completion) : completion_(std::move(completion)) {}
    FinishWhenGone(const FinishWhenGone&) = delete;
    FinishWhenGone& operator=(const FinishWhenGone&) = delete;
    ~FinishWhenGone() { completion_->finish(); }

private:
    std::shared_ptr<Completion> completion_;
};

}  // namespace

void TamSerialPort::State::deliverInOrder(const TamSerialPortPtr& port, PortEvent fn, bool wait) {
    if (zel::isMainThread()) {
        fn(port);
        return;
    }
    if (zel::serial::processExiting()) return;
    if (!wait) {
        queueInOrder(port, std::move(fn));
        return;
    }
    if (zel::runtimeLocksHeld() > 0) {
        std::fputs("TamSerialPort: waiting for the main thread while holding a runtime lock\n", stderr);
        std::abort();
    }
    auto completion = std::make_shared<Completion>();
    {
        auto finisher = std::make_shared<FinishWhenGone>(completion);
        queueInOrder(port, [fn = std::move(fn), finisher = std::move(finisher)](const TamSerialPortPtr& p) { fn(p); });
    }
    completion->wait();
}

void TamSerialPort::State::queueInOrder(const TamSerialPortPtr& port, PortEvent fn) {
    // A weak reference: an event never queued to the main thread must not
    // keep its port alive.
    std::weak_ptr<TamSerialPort> weak = port;
    if (handOff.addEvent([weak, fn = std::move(fn)] {
            if (auto p = weak.lock()) fn(p);
        }))
        queuePass(port);
}

void TamSerialPort::State::handOffBytes(const TamSerialPortPtr& port, std::span<const uint8_t> bytes) {
    {
        // Called under the lock, so that removing the tap waits for a call
        // in progress.
        std::lock_guard lock(tapMutex);
        if (receiveTap) {
            const size_t taken = std::min(receiveTap(bytes), bytes.size());
            // What it leaves follows in order, before anything read later.
            if (taken < bytes.size() && handOff.addBytes(bytes.subspan(taken))) queuePass(port);
            return;
        }
    }
    if (handOff.addBytes(bytes)) queuePass(port);
}

void TamSerialPort::State::queuePass(const TamSerialPortPtr& port) {
    // During process exit the main thread no longer runs its loop.
    if (zel::serial::processExiting()) return;
    zel::runOnMain([port] { port->state_->runPass(port); });
}

void TamSerialPort::State::runPass(const TamSerialPortPtr& port) {
    const bool more = handOff.deliverPass([&](const std::vector<uint8_t>& bytes) {
        if (auto d = port->delegate()) d->serialPortDidReceiveData(port, bytes);
    });
    if (more) queuePass(port);
}

void TamSerialPort::setReceiveTap(ReceiveTap tap) {
    std::lock_guard lock(state_->tapMutex);
    state_->receiveTap = std::move(tap);
}
