// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wake-ups of the threads that wait for work: the program thread's loop, the
// auto-update and printer workers. Producers signal; a waiter, finding
// nothing to do, waits for a signal. The waiter notes the generation (or
// checks its condition under the signal's lock) before it looks for work, so
// a signal that comes while it looks is never lost. Signalling costs one
// atomic increment while nobody waits.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zel {

class WakeSignal {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Any thread.
    void signal();
    uint64_t generation() const { return generation_.load(); }
    // Returns once a signal came after `seen` was read, or *stop is set
    // (a stopper signals after setting it). stop may be null.
    void waitPast(uint64_t seen, const std::atomic<bool>* stop);
    // Returns once done() holds or the deadline (if any) passed; gives done().
    // done() is checked under the signal's lock whenever a signal comes, so
    // whoever makes it hold signals afterwards.
    template <class Done>
    bool waitFor(Done done, std::optional<Deadline> deadline = std::nullopt);
    // Sleeps until the deadline, or until done() holds when a wakeAll() comes;
    // signals do not wake it. Gives done().
    template <class Done>
    bool sleepUntil(Deadline deadline, Done done);
    // Wakes every waiter and sleeper to check done() again without counting
    // a signal: a stopper calls it after setting its flag.
    void wakeAll();
    // Threads inside waitPast or waitFor now (tests wait for an idle waiter with it).
    int waiters() const { return waiters_.load(); }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> waiters_{0};
};

template <class Done>
bool WakeSignal::waitFor(Done done, std::optional<Deadline> deadline) {
    std::unique_lock lock(mutex_);
    // Counted before done() is checked: a signaller either sees the waiter or
    // made done() hold before the check.
    waiters_.fetch_add(1);
    bool held = true;
    if (deadline)
        held = changed_.wait_until(lock, *deadline, done);
    else
        changed_.wait(lock, done);
    waiters_.fetch_sub(1);
    return held;
}

template <class Done>
bool WakeSignal::sleepUntil(Deadline deadline, Done done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, done);
}

// The one wake-up of the program thread.
WakeSignal& ProgramWake();

}  // namespace zel
