#include "platform/ProgramWake.h"

namespace zel {

void WakeSignal::signal() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    changed_.notify_all();
}

uint64_t WakeSignal::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void WakeSignal::waitPast(uint64_t seen, const std::atomic<bool>* stop) {
    std::unique_lock lock(mutex_);
    ++waiters_;
    changed_.wait(lock, [&] { return generation_ != seen || (stop && stop->load()); });
    --waiters_;
}

int WakeSignal::waiters() const {
    std::lock_guard lock(mutex_);
    return waiters_;
}

WakeSignal& ProgramWake() {
    // Built on first use (producers may signal during static initialisation)
    // and never destroyed: the program thread may still wait on it at exit.
    static auto* wake = new WakeSignal;
    return *wake;
}

} // namespace zel
