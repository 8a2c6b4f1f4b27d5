#pragma once
// The program thread's wake-up: producers of work for the main program's loop
// (a queued key or menu event, appended received text, a queued event file, a
// stop request) signal it; the loop, finding nothing to do, waits for it. The
// loop notes the generation before it looks for work, so a signal that comes
// while it looks is never lost.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zel {

class WakeSignal {
public:
    // Any thread.
    void signal();
    uint64_t generation() const;
    // Returns once a signal came after `seen` was read, or *stop is set
    // (a stopper signals after setting it). stop may be null.
    void waitPast(uint64_t seen, const std::atomic<bool>* stop);
    // Threads inside waitPast now (tests wait for an idle loop with it).
    int waiters() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t generation_ = 0;
    int waiters_ = 0;
};

// The one wake-up of the program thread.
WakeSignal& ProgramWake();

} // namespace zel
