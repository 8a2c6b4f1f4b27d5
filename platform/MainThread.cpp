// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MainThread.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zel {
namespace {
// Runs work on the platform's main thread, either queued or with the caller waiting, and counts
// the runtime locks each thread holds.
thread_local int locksHeld = 0;
}

void noteRuntimeLockAcquired() { ++locksHeld; }
void noteRuntimeLockReleased() { --locksHeld; }
int runtimeLocksHeld() { return locksHeld; }

bool isMainThread() { return platform().isMainThread(); }

void runOnMainAndWait(const std::function<void()>& fn) {
    Platform& p = platform();
    if (p.isMainThread()) {
        // Run directly, because waiting for its own queue would block forever.
        fn();
        return;
    }
    // The main thread might need that lock before it reaches the work, and both would hang.
    if (locksHeld > 0) {
        std::fputs("runOnMainAndWait: called while holding a runtime lock\n", stderr);
        std::abort();
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    p.postToMain([&] {
        fn();
        // Notifying under the lock keeps m and cv, which live on the waiter's stack, alive until
        // the notification is done.
        std::lock_guard lock(m);
        done = true;
        cv.notify_one();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
}

void runOnMain(std::function<void()> fn) { platform().postToMain(std::move(fn)); }

void runOnMainAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    platform().postToMainAfter(delay, std::move(fn));
}

}  // namespace zel
