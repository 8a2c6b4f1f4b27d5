// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/SendWriter.h"

#include "platform/ProgramWake.h"
#include "platform/Threads.h"
#include "serial/device/TamSerialPortState.h"

#include <poll.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace zel::serial {
namespace {

using Turn = TamSerialPort::State::WriterTurn;

// While a line does not take bytes the writer waits for it this long at a
// time, then serves the other ports and looks again; held by DSR or DCD it
// looks again after the shorter time.
constexpr int kBlockedWaitMs = 10;
constexpr int kHeldRecheckMs = 1;

class Writer {
public:
    Writer() {
        std::thread([this] { run(); }).detach();
    }

    void add(TamSerialPortPtr port) {
        {
            std::lock_guard lock(mutex_);
            ports_.push_back(std::move(port));
        }
        wake_.signal();
    }

    void wake() { wake_.signal(); }

private:
    void run() {
        zel::nameCurrentThread("TamSerialPort writer");
        std::vector<TamSerialPortPtr> ports;
        std::vector<pollfd> blocked;
        for (;;) {
            const uint64_t seen = wake_.generation();
            {
                std::lock_guard lock(mutex_);
                ports = ports_;
            }
            blocked.clear();
            bool held = false;
            bool progress = false;
            for (const TamSerialPortPtr& port : ports) {
                int descriptor = -1;
                switch (TamSerialPort::State::turnOf(port, descriptor)) {
                case Turn::Emptied: forget(port); break;
                case Turn::Progress: progress = true; break;
                case Turn::Blocked: blocked.push_back({descriptor, POLLOUT, 0}); break;
                case Turn::Held: held = true; break;
                }
            }
            // No port outlives its last reference in here while the writer waits.
            ports.clear();
            if (progress) continue;
            if (!blocked.empty() || held) {
                const int timeout = held ? kHeldRecheckMs : kBlockedWaitMs;
                ::poll(blocked.data(), blocked.size(), timeout);
                continue;
            }
            bool any;
            {
                std::lock_guard lock(mutex_);
                any = !ports_.empty();
            }
            if (!any) wake_.waitPast(seen, nullptr);
        }
    }

    // The port's queue was empty under its send lock, so any later bytes
    // hand it over again.
    void forget(const TamSerialPortPtr& port) {
        std::lock_guard lock(mutex_);
        auto it = std::find(ports_.begin(), ports_.end(), port);
        if (it != ports_.end()) ports_.erase(it);
    }

    zel::WakeSignal wake_;
    std::mutex mutex_;
    std::vector<TamSerialPortPtr> ports_;
};

Writer& writer() {
    static auto* w = new Writer;  // never destroyed: ports may send until the process ends
    return *w;
}

}  // namespace

void handToWriter(TamSerialPortPtr port) { writer().add(std::move(port)); }
void wakeWriter() { writer().wake(); }

}  // namespace zel::serial
