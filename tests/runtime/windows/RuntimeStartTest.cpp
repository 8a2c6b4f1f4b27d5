// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "runtime/windows/VideoMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using zel::windows::ResetRuntimeForTests;

namespace {

// Another thread may set the start flag between this thread's look at it and
// its own attempt to start the runtime; it then returns from t_InitMemory at
// once and must still wait for MemoryReady. A second thread flips the flag
// all the time, so that this interleaving comes up (in about one round of
// thirty); a third one plays the thread that finishes the start a little later.
TEST(RuntimeStartTest, AThreadThatLosesTheRaceToStartTheRuntimeStillWaitsUntilItIsReady) {
    zel::HeadlessPlatform desktop;
    zel::installPlatform(&desktop);
    zel::LogCapture log{true};

    int returnedEarly = 0;
    for (int round = 0; round < 150 && returnedEarly == 0; ++round) {
        ResetRuntimeForTests();
        std::atomic<bool> stop{false}, flipping{false};
        std::thread flipper([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                MemoryInitStarted.store(true);
                MemoryInitStarted.store(false);
                flipping.store(true, std::memory_order_relaxed);
            }
        });
        while (!flipping.load()) std::this_thread::yield();
        std::thread finisher([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stop.store(true);
            flipper.join();
            MemoryInitStarted.store(true);
            MemoryReady.store(true);
        });
        zel::windows::WaitForRuntime();
        if (!MemoryReady.load()) ++returnedEarly;
        finisher.join();
    }
    EXPECT_EQ(returnedEarly, 0);

    ResetRuntimeForTests();
    zel::installPlatform(nullptr);
}

}  // namespace
