// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running work on the main thread. A wait on the main thread from the main
// thread itself cannot happen: there the closure runs directly. Waiting while
// holding a runtime lock is refused (the main thread takes the same lock to
// render), which makes that deadlock impossible instead of rare.
#include "platform/Platform.h"

#include <chrono>
#include <functional>
#include <type_traits>

namespace zel {

bool isMainThread();
void runOnMainAndWait(const std::function<void()>& fn);
void runOnMain(std::function<void()> fn);
void runOnMainAfter(std::chrono::milliseconds delay, std::function<void()> fn);

template <class F>
auto onMain(F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        runOnMainAndWait(std::function<void()>(std::forward<F>(fn)));
    } else {
        R result{};
        runOnMainAndWait([&] { result = fn(); });
        return result;
    }
}

// Bookkeeping of runtime locks held by the calling thread.
void noteRuntimeLockAcquired();
void noteRuntimeLockReleased();
int runtimeLocksHeld();

}  // namespace zel
