// The program thread's wake-up: no signal is lost, whether it comes before
// or during the wait, and a stop ends the wait.
#include "platform/ProgramWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Waits (generously) until someone is inside waitPast.
bool waiterArrives(const zel::WakeSignal& wake) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (wake.waiters() == 0)
        if (std::chrono::steady_clock::now() > deadline) return false;
        else std::this_thread::yield();
    return true;
}

TEST(WakeSignal, ASignalBeforeTheWaitEndsItAtOnce) {
    zel::WakeSignal wake;
    const uint64_t seen = wake.generation();
    wake.signal();
    wake.waitPast(seen, nullptr);  // would hang if the signal were lost
    EXPECT_EQ(wake.waiters(), 0);
}

TEST(WakeSignal, ASignalOrAStopEndsAWaitInProgress) {
    enum class End { Signal, Stop };
    for (End end : {End::Signal, End::Stop}) {
        SCOPED_TRACE(end == End::Signal ? "signal" : "stop");
        zel::WakeSignal wake;
        std::atomic<bool> stop{false};
        std::atomic<bool> woken{false};
        const uint64_t seen = wake.generation();
        std::thread waiter([&] {
            wake.waitPast(seen, &stop);
            woken = true;
        });
        ASSERT_TRUE(waiterArrives(wake));
        EXPECT_FALSE(woken);
        if (end == End::Stop) stop = true;
        wake.signal();
        waiter.join();
        EXPECT_TRUE(woken);
    }
}

TEST(WakeSignal, AStopAlreadySetDoesNotWait) {
    zel::WakeSignal wake;
    std::atomic<bool> stop{true};
    wake.waitPast(wake.generation(), &stop);
    SUCCEED();
}

} // namespace
