// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MainThread.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The destructor body runs before the members are destroyed, so the platform is uninstalled while
// desktop still exists.
struct Installed {
    zel::HeadlessPlatform desktop;
    Installed() { zel::installPlatform(&desktop); }
    ~Installed() { zel::installPlatform(nullptr); }
};

TEST(MainThread, WaitFromMainRunsDirectly) {
    Installed p;
    int ran = 0;
    zel::runOnMainAndWait([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(zel::onMain([] { return 7; }), 7);
}

TEST(MainThread, OtherThreadWaitsUntilMainPumps) {
    Installed p;
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        zel::runOnMainAndWait([&] { ranOn = std::this_thread::get_id(); });
        done = true;
    });
    // Pumping has to come before join(), since joining first would block the very thread the
    // worker is waiting for.
    ASSERT_TRUE(p.desktop.pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadDeathTest, WaitingWhileHoldingARuntimeLockIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Installed p;
            std::thread worker([] {
                zel::noteRuntimeLockAcquired();
                zel::runOnMainAndWait([] {});
            });
            worker.join();
        },
        "holding a runtime lock");
}

TEST(Threads, TheMainThreadIsOneAndOthersFollow) {
    zel::registerMainThread();
    EXPECT_EQ(zel::currentThreadNumber(), 1);
    std::atomic<int64_t> number{0};
    zel::startprocess([&] { number = zel::currentThreadNumber(); }, 1 << 20);
    while (number.load() == 0) std::this_thread::yield();
    EXPECT_GT(number.load(), 1);
}

}  // namespace
