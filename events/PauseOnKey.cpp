// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/PauseOnKey.h"

#include "events/InputEvents.h"
#include "events/MenuEventCount.h"
#include "platform/MainThread.h"
#include "platform/Time.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

using zel::events::MenuEventCount;

namespace {
constexpr int64_t kPollNanoseconds = 10'000'000;
// Set in the critical section that clears the queue, so that a key found no
// queue before it also finds the hold.
std::atomic<bool> held{false};
}  // namespace

bool OutputHeldOnKey() { return held.load(); }

void t_PauseOnKey(int64_t value, bool wait) {
    if (!KeyEventPending.load()) return;
    // Test and clear in one critical section, so a key appended in between
    // is neither judged nor dropped by mistake. The menu count the wait
    // compares with is read there too: once the cleared queue can be seen,
    // a menu event already counts as a change.
    size_t menuEvents = 0;
    const bool paused = KeyEventQueue.withEvents([value, wait, &menuEvents](std::deque<t_Event>& events) {
        if (events.empty() || events.back().Value != value) return false;
        events.clear();
        menuEvents = MenuEventCount();
        held.store(wait);
        return true;
    });
    if (!paused || !wait) return;
    struct Release {
        ~Release() { held.store(false); }
    } release;

    if (zel::runtimeLocksHeld() > 0) {
        // The main thread needs the lock to deliver the key that ends the wait.
        std::fputs("t_PauseOnKey: called while holding a runtime lock\n", stderr);
        std::abort();
    }
    while (!KeyEventPending.load() && MenuEventCount() == menuEvents) zel::sleepNanoseconds(kPollNanoseconds);
    if (KeyEventPending.load()) t_NextKeyEvent();
}
