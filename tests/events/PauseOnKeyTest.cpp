// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventsTestSupport.h"

#include "events/PauseOnKey.h"

#include <atomic>
#include <chrono>
#include <thread>

using zel::events::SetMenuEventCounter;

namespace {

constexpr int64_t kControlS = 19;

class PauseOnKeyTest : public EventsFixture {
protected:
    static void press(const char* characters) { t_KeyEventHandler(0, {1, characters, 0}); }
    static void pressControlS() { t_KeyEventHandler(0, {1, "\x13", zel::modifier::kControl}); }

    // Plays the main thread: acts once the pause has taken the queue (and so
    // waits), or after a generous limit so that a broken pause fails, not hangs.
    template <class F>
    static std::thread onceWaiting(F action) {
        return std::thread([action] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (KeyEventPending.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            action();
        });
    }
};

TEST_F(PauseOnKeyTest, AnotherNewestKeyLeavesTheQueueAlone) {
    pressControlS();
    press("a");
    t_PauseOnKey(kControlS, true);
    EXPECT_EQ(KeyEventQueue.size(), 2u);
    EXPECT_TRUE(KeyEventPending.load());
    t_PauseOnKey(kControlS, true);  // empty queue: nothing to judge
}

TEST_F(PauseOnKeyTest, ControlSDropsQueuedKeys) {
    press("a");
    press("b");
    pressControlS();
    t_PauseOnKey(kControlS, false);
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    EXPECT_FALSE(KeyEventPending.load());
    EXPECT_EQ(CurrentEvent, t_Event{});
}

TEST_F(PauseOnKeyTest, WaitEndsWithTheNextKeyWhichIsConsumed) {
    press("a");
    pressControlS();
    std::thread mainThread = onceWaiting([] { press("q"); });
    t_PauseOnKey(kControlS, true);
    mainThread.join();
    EXPECT_EQ(CurrentEvent.Value, 'q');
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    EXPECT_FALSE(KeyEventPending.load());
}

TEST_F(PauseOnKeyTest, WaitEndsWhenTheMenuQueueChanges) {
    std::atomic<size_t> menuEvents{4};
    SetMenuEventCounter([&menuEvents] { return menuEvents.load(); });
    pressControlS();
    std::thread mainThread = onceWaiting([&menuEvents] { ++menuEvents; });
    t_PauseOnKey(kControlS, true);
    mainThread.join();
    EXPECT_EQ(CurrentEvent, t_Event{});
    EXPECT_FALSE(KeyEventPending.load());
}

// The worst moment for a menu event: the instant the cleared queue can be
// seen. The counter plays it by adding the event on the first read that finds
// the queue empty; the wait must still end through it. A key after a
// generous limit ends a pause that missed it, so that the test fails, not hangs.
TEST_F(PauseOnKeyTest, AMenuEventAsTheQueueIsClearedEndsTheWait) {
    std::atomic<size_t> menuEvents{4};
    std::atomic<bool> landed{false}, ended{false};
    SetMenuEventCounter([&] {
        if (!KeyEventPending.load() && !landed.exchange(true)) ++menuEvents;
        return menuEvents.load();
    });
    pressControlS();
    std::thread rescue([&ended] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        if (!ended.load()) press("q");
    });
    t_PauseOnKey(kControlS, true);
    ended.store(true);
    rescue.join();
    EXPECT_TRUE(landed.load());
    EXPECT_EQ(CurrentEvent, t_Event{}) << "the pause missed the menu event";
}

// Keys typed on the main thread while the program thread takes them arrive
// complete and in order.
TEST_F(PauseOnKeyTest, ConcurrentTypingKeepsOrder) {
    constexpr int kKeys = 2000;
    std::thread mainThread([] {
        for (int i = 0; i < kKeys; ++i) {
            const char c[2] = {static_cast<char>('a' + i % 26), 0};
            press(c);
        }
    });
    for (int taken = 0; taken < kKeys;) {
        const int64_t v = t_NextKeyEvent();
        if (v < 0) {
            t_PauseOnKey(kControlS, true);  // never paused: no control-S typed
            continue;
        }
        ASSERT_EQ(v, 'a' + taken % 26);
        ++taken;
    }
    mainThread.join();
    EXPECT_FALSE(KeyEventPending.load());
}

}  // namespace

// A key that may go to the line at once does not while output is held: it
// is the key that ends the hold, and the pause takes it.
TEST_F(PauseOnKeyTest, WhileHeldAKeyIsQueuedNotSentAtOnce) {
    static std::atomic<int> sentAtOnce{0};
    sentAtOnce = 0;
    InstallDirectKeySend([](const t_Event&) { return ++sentAtOnce, true; });
    press("a");
    EXPECT_EQ(sentAtOnce.load(), 1);
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    pressControlS();
    EXPECT_EQ(KeyEventQueue.size(), 1u) << "control-S is the pause's to judge";
    std::thread mainThread([] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!OutputHeldOnKey() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        press("q");
    });
    t_PauseOnKey(kControlS, true);
    mainThread.join();
    InstallDirectKeySend(nullptr);
    EXPECT_EQ(CurrentEvent.Value, 'q');
    EXPECT_EQ(sentAtOnce.load(), 1);
    EXPECT_FALSE(OutputHeldOnKey());
}
