#include "EventsTestSupport.h"

#include "events/PauseOnKey.h"
#include "platform/Time.h"

#include <atomic>
#include <thread>

namespace {

constexpr int64_t kControlS = 19;

class PauseOnKeyTest : public EventsFixture {
protected:
    static void press(const char* characters) { t_KeyEventHandler(0, {1, characters, 0}); }
    static void pressControlS() { t_KeyEventHandler(0, {1, "\x13", zel::modifier::kControl}); }

    // Plays the main thread: acts after a short while.
    template <class F>
    static std::thread later(F action) {
        return std::thread([action] {
            zel::sleepNanoseconds(30'000'000);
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
    std::thread mainThread = later([] { press("q"); });
    t_PauseOnKey(kControlS, true);
    mainThread.join();
    EXPECT_EQ(CurrentEvent.Value, 'q');
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    EXPECT_FALSE(KeyEventPending.load());
}

TEST_F(PauseOnKeyTest, WaitEndsWhenTheMenuQueueChanges) {
    std::atomic<size_t> menuEvents{4};
    t_SetMenuEventCounter([&menuEvents] { return menuEvents.load(); });
    pressControlS();
    std::thread mainThread = later([&menuEvents] { ++menuEvents; });
    t_PauseOnKey(kControlS, true);
    mainThread.join();
    EXPECT_EQ(CurrentEvent, t_Event{});
    EXPECT_FALSE(KeyEventPending.load());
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

} // namespace
