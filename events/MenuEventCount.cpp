// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/MenuEventCount.h"

#include <mutex>

namespace {
// Holds one replaceable counter callback behind a mutex.
std::mutex counterMutex;
std::function<size_t()> counterFn;
}  // namespace

namespace zel::events {
void SetMenuEventCounter(std::function<size_t()> counter) {
    std::lock_guard lock(counterMutex);
    counterFn = std::move(counter);
}

size_t MenuEventCount() {
    std::function<size_t()> fn;
    {
        // The callback is copied here and called after unlocking, so it may itself call
        // SetMenuEventCounter without deadlock.
        std::lock_guard lock(counterMutex);
        fn = counterFn;
    }
    return fn ? fn() : 0;
}
}  // namespace zel::events
