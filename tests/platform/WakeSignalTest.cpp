// SPDX-License-Identifier: GPL-3.0-or-later
// The wake-up of waiting threads: no signal is lost, whether it comes before
// or during the wait, a stop ends the wait, and a timed wait ends by its
// condition or at its deadline.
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
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::yield();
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

TEST(WakeSignal, TimedWaitsEndByTheirConditionOrAtTheirDeadline) {
    using Clock = std::chrono::steady_clock;
    enum class Wait { ForSignal, Sleep };
    enum class Comes { Nothing, AlreadyDone, DoneAndSignal, DoneAndWakeAll, SignalOnly };
    const struct {
        const char* what;
        Wait wait;
        Comes comes;
        bool done;            // what the wait gives
        bool beforeDeadline;  // it ended before its (long) deadline
    } rows[] = {
        {"wait, nothing comes", Wait::ForSignal, Comes::Nothing, false, false},
        {"wait, done before it starts", Wait::ForSignal, Comes::AlreadyDone, true, true},
        {"wait, made done and signalled", Wait::ForSignal, Comes::DoneAndSignal, true, true},
        {"sleep, nothing comes", Wait::Sleep, Comes::Nothing, false, false},
        {"sleep, a signal alone", Wait::Sleep, Comes::SignalOnly, false, false},
        {"sleep, made done and woken", Wait::Sleep, Comes::DoneAndWakeAll, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        zel::WakeSignal wake;
        std::atomic<bool> done{row.comes == Comes::AlreadyDone};
        // Nothing-comes rows end at a short deadline; the others must end long before theirs.
        const bool ends = row.beforeDeadline;
        const auto deadline = Clock::now() + (ends ? std::chrono::seconds(60) : std::chrono::milliseconds(50));
        bool gave = !row.done;
        std::thread waiter([&] {
            auto isDone = [&] { return done.load(); };
            gave = row.wait == Wait::ForSignal ? wake.waitFor(isDone, deadline) : wake.sleepUntil(deadline, isDone);
        });
        if (row.wait == Wait::ForSignal && row.comes == Comes::DoneAndSignal) ASSERT_TRUE(waiterArrives(wake));
        switch (row.comes) {
        case Comes::DoneAndSignal:
            done = true;
            wake.signal();
            break;
        case Comes::DoneAndWakeAll:
            done = true;
            wake.wakeAll();
            break;
        case Comes::SignalOnly: wake.signal(); break;
        case Comes::Nothing:
        case Comes::AlreadyDone: break;
        }
        waiter.join();
        EXPECT_EQ(gave, row.done);
        EXPECT_EQ(Clock::now() < deadline, ends);
        EXPECT_EQ(wake.waiters(), 0);
    }
}

}  // namespace
