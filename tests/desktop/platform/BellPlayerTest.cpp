// SPDX-License-Identifier: GPL-3.0-or-later
// The bell: one sound at a time, the fallback without sound or device.
#include "desktop/platform/BellPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using zel::qt::BellOutput;
using zel::qt::BellPlayer;
using zel::qt::BellSound;

// Plays until released; counts the plays.
class HeldOutput : public BellOutput {
public:
    // `hasDevice` is only what play() answers; false stands for a machine without an audio device.
    explicit HeldOutput(bool hasDevice = true) : hasDevice_(hasDevice) {}
    // Blocks the thread that calls it until release(), so the player has to run it away from the
    // test's thread, which does the releasing. The play is counted before the wait, which lets
    // waitForPlays() see a sound that has started but not ended.
    bool play(const BellSound&) override {
        std::unique_lock lock(mutex_);
        ++plays;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
        // Uses up the release, so that one release() ends one play. If the flag stayed set, the
        // second play in a test would return at once instead of being held.
        released_ = false;
        return hasDevice_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // `n` is the total since construction, not the number of new plays: a second ring is awaited
    // with 2. Gives false after ten seconds rather than hanging the test.
    bool waitForPlays(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return plays >= n; });
    }
    int plays = 0;

private:
    bool hasDevice_;
    bool released_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
};

// 80 samples at 8000 a second on one channel make 10 ms of sound.
BellSound tone() {
    BellSound sound;
    sound.sampleRate = 8000;
    sound.channels = 1;
    sound.samples.assign(80, 1000);
    return sound;
}

// Polls about once a millisecond and gives up after 10000 rounds. The state is read once more at
// the end, so a timeout comes back as false.
bool waitUntilQuiet(const BellPlayer& bell) {
    for (int i = 0; i < 10000 && bell.sounding(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !bell.sounding();
}

TEST(BellPlayerTest, NeverSoundsTwiceAtOnce) {
    auto output = std::make_unique<HeldOutput>();
    // Taken before the pointer is moved into the player; the object itself stays where it is, so
    // the reference still reaches it.
    HeldOutput& held = *output;
    // Atomic because the fallback may be called from the thread that plays.
    std::atomic<int> fallbacks{0};
    BellPlayer bell(tone(), std::move(output), [&] { ++fallbacks; });

    EXPECT_TRUE(bell.ring());
    ASSERT_TRUE(held.waitForPlays(1));
    // The first sound is still held here, so these rings are refused. They are not queued either:
    // after the release the count is still 1.
    EXPECT_FALSE(bell.ring());
    EXPECT_FALSE(bell.ring());
    held.release();
    ASSERT_TRUE(waitUntilQuiet(bell));
    EXPECT_EQ(held.plays, 1);

    // Quiet again: the next bell sounds.
    EXPECT_TRUE(bell.ring());
    ASSERT_TRUE(held.waitForPlays(2));
    held.release();
    ASSERT_TRUE(waitUntilQuiet(bell));
    EXPECT_EQ(fallbacks.load(), 0);
}

TEST(BellPlayerTest, FallsBackWithoutAudioDevice) {
    auto output = std::make_unique<HeldOutput>(false);
    HeldOutput& held = *output;
    std::atomic<int> fallbacks{0};
    BellPlayer bell(tone(), std::move(output), [&] { ++fallbacks; });
    // True although the device will fail: play() is still held when ring() returns, so its result
    // cannot be known yet. The fallback is counted once the bell is quiet.
    EXPECT_TRUE(bell.ring());
    ASSERT_TRUE(held.waitForPlays(1));
    held.release();
    ASSERT_TRUE(waitUntilQuiet(bell));
    EXPECT_EQ(fallbacks.load(), 1);
}

TEST(BellPlayerTest, FallsBackWithoutSound) {
    // A sound that was never filled and one whose file does not exist must behave alike.
    for (BellSound sound : {BellSound{}, zel::qt::loadBellSound("/nonexistent/sysbeep.aif")}) {
        auto output = std::make_unique<HeldOutput>();
        HeldOutput& held = *output;
        int fallbacks = 0;
        BellPlayer bell(std::move(sound), std::move(output), [&] { ++fallbacks; });
        EXPECT_TRUE(bell.ring());
        EXPECT_TRUE(bell.ring());
        // A plain int read straight after ring(), with no wait: without a sound the fallback has
        // to run inside ring() itself, and the output is not touched.
        EXPECT_EQ(fallbacks, 2);
        EXPECT_EQ(held.plays, 0);
    }
}

TEST(BellPlayerTest, TheBuiltSoundIsAShortMonoTone) {
    const BellSound sound = zel::qt::loadBellSound(ZEL_TEST_RESOURCE_DIR "/sysbeep.aif");
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound.channels, 1);
    // Samples divided by rate give seconds only because there is a single channel, checked just
    // above.
    const double seconds = double(sound.samples.size()) / sound.sampleRate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 0.5);
    // Soft ends: no click at the first or last sample.
    EXPECT_LT(std::abs(sound.samples.front()), 100);
    EXPECT_LT(std::abs(sound.samples.back()), 100);
}

TEST(BellPlayerTest, TheDeviceOutputNeverFailsTheCaller) {
    // With or without a sound card here, playing returns, and gives the same
    // answer the next time: a device played once is left ready for the next.
    auto output = zel::qt::makeAlsaBellOutput();
    ASSERT_TRUE(output);
    // Whether this succeeds depends on the machine, so the first answer is not checked, only that
    // the second equals it.
    const bool played = output->play(tone());
    EXPECT_EQ(output->play(tone()), played);
}

}  // namespace
