// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramWake.h"

namespace zel {

void WakeSignal::signal() {
    generation_.fetch_add(1);
    // Both sides are sequentially consistent: either this sees the waiter, or
    // the waiter's check sees the new generation (and what was set before it).
    if (waiters_.load() == 0) return;
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

void WakeSignal::wakeAll() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

void WakeSignal::waitPast(uint64_t seen, const std::atomic<bool>* stop) {
    waitFor([&] { return generation_.load() != seen || (stop && stop->load()); });
}

WakeSignal& ProgramWake() {
    // Built on first use (producers may signal during static initialisation)
    // and never destroyed: the program thread may still wait on it at exit.
    static auto* wake = new WakeSignal;
    return *wake;
}

}  // namespace zel
