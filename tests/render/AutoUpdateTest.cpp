// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopFixture.h"

#include "render/AutoUpdate.h"
#include "render/Graphics.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Blink.h"
#include "runtime/windows/CellWord.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/WindowChanges.h"

#include <span>
#include <thread>

using zel::render::AutoUpdatePacer;
using zel::render::AutoUpdateProcessAlive;
using zel::windows::WindowChangeCount;

namespace {

constexpr int64_t kT0 = 800'000'000'000;  // absolute milliseconds
constexpr int64_t kInterval = 33;

class AutoUpdateTest : public DesktopFixture {
protected:
    // Windows 0 and 1 update automatically, window 2 does not.
    void openWindows() {
        openStartupWindows();
        t_InitWindow(2, 8, false, 64, 48, 4, 4, EmptyFont, true);
        log.clear();
    }
    // One pass of the pacer at a fake time; the redraw counts of windows 0..2 after it.
    std::array<int, 3> passAt(int64_t ms) {
        pacer.pass([ms] { return ms; });
        return {desktop->view(0).needsDisplayCount, desktop->view(1).needsDisplayCount,
                desktop->view(2).needsDisplayCount};
    }
    AutoUpdatePacer pacer;
};

TEST_F(AutoUpdateTest, RequestsOnlyForChangedAutoUpdatedWindows) {
    openWindows();
    // Initialisation changed all three; the window without automatic updating is never asked.
    EXPECT_EQ(passAt(kT0), (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(WindowTable[0].UpdateStarted, kT0);
    // Nothing changed: no requests, however much time passes, and nothing to wait for.
    EXPECT_EQ(passAt(kT0 + 100), (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(passAt(kT0 + 100'000), (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(pacer.nextDue(), AutoUpdatePacer::kNothingDue);
    // Writing into window 2 still asks nothing.
    g_Plot(2, 1, 1);
    EXPECT_EQ(passAt(kT0 + 200'000), (std::array<int, 3>{1, 1, 0}));
    // A change after a long quiet time is asked for in the same pass.
    g_Plot(1, 1, 1);
    EXPECT_EQ(passAt(kT0 + 300'000), (std::array<int, 3>{1, 2, 0}));
}

TEST_F(AutoUpdateTest, RequestsForOneWindowAreAtLeastOneIntervalApart) {
    openWindows();
    passAt(kT0);
    struct Step {
        int64_t at;  // ms after kT0
        bool change;
        int requests;     // of window 0 after the pass
        int64_t nextDue;  // ms after kT0, or -1 for nothing due
    } steps[] = {
        {1, true, 1, kInterval},  // changed, not due yet: wait for the interval
        {32, false, 1, kInterval},
        {33, false, 2, -1},  // due: asked, then nothing waits
        {34, true, 2, 33 + kInterval},
        {65, true, 2, 33 + kInterval},
        {66, false, 3, -1},
        {500, true, 4, -1},  // long after: asked at once
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        if (s.change) g_Plot(0, 2, 2);
        EXPECT_EQ(passAt(kT0 + s.at)[0], s.requests);
        EXPECT_EQ(pacer.nextDue(), s.nextDue < 0 ? AutoUpdatePacer::kNothingDue : kT0 + s.nextDue);
    }
}

TEST_F(AutoUpdateTest, EveryKindOfWriteMarksItsWindow) {
    openWindows();
    struct Case {
        const char* what;
        uint8_t window;
        std::function<void()> write;
    } cases[] = {
        {"plot", 1, [] { g_Plot(1, 3, 3); }},
        {"line", 1, [] { g_Line(1, 0, 0, 10, 10); }},
        {"line to", 1, [] { g_LineTo(1, 5, 5); }},
        {"clear", 1, [] { g_ClearScreen(1, 3); }},
        {"text", 0, [] { t_Print(0, "Hallo"); }},
        {"scrolling", 0, [] { t_Print(0, std::string(30, '\n')); }},
        {"hiding", 0, [] { t_WindowVisible(0, false); }},
        {"memory move", 1,
         [] {
             RuntimeGuard guard;
             t_MoveMemory(WindowTable[1].MemoryStart + 10, WindowTable[1].MemoryStart, 10);
         }},
        {"new size", 1, [] { t_InitWindow(1, 8, true, 320, 200, 0, 0, EmptyFont, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t other = WindowChangeCount(c.window == 0 ? 2 : 0);
        const uint64_t before = WindowChangeCount(c.window);
        c.write();
        EXPECT_GT(WindowChangeCount(c.window), before);
        if (c.window == 1) {
            EXPECT_EQ(WindowChangeCount(0), other);
        }
    }
}

TEST_F(AutoUpdateTest, WindowZeroWaitsWhileItsViewBuildsAnImage) {
    openWindows();
    passAt(kT0);
    g_Plot(0, 1, 1);
    {
        RuntimeGuard guard;
        WindowTable[0].VerticalBlank = false;
    }
    EXPECT_EQ(passAt(kT0 + 100)[0], 1);
    EXPECT_EQ(pacer.nextDue(), kT0 + 101);  // looks again soon
    {
        RuntimeGuard guard;
        WindowTable[0].VerticalBlank = true;
    }
    EXPECT_EQ(passAt(kT0 + 101)[0], 2);
}

TEST_F(AutoUpdateTest, UnusualRatesAndClocks) {
    openWindows();
    passAt(kT0);
    struct Case {
        const char* what;
        int64_t rate, updateStarted, now;
        bool asked;
    } cases[] = {
        {"rate 0 is never updated", 0, 0, kT0 + 1000, false},
        {"negative rate", -5, 0, kT0 + 1000, false},
        {"rate above 1000 has no gap", 5000, kT0 + 1000, kT0 + 1000, true},
        {"largest rate", INT64_MAX, kT0, kT0, true},
        {"clock set back", 30, kT0 + 50'000, kT0 + 1000, true},
        {"oldest start", 30, INT64_MIN, kT0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            RuntimeGuard guard;
            WindowTable[1].RefreshRate = c.rate;
            WindowTable[1].UpdateStarted = c.updateStarted;
        }
        g_Plot(1, 1, 1);
        const int before = desktop->view(1).needsDisplayCount;
        EXPECT_EQ(passAt(c.now)[1] - before, c.asked ? 1 : 0);
        if (!c.asked) {
            // Undo the pending change for the next case.
            RuntimeGuard guard;
            WindowTable[1].RefreshRate = 30;
            WindowTable[1].UpdateStarted = 0;
        }
        if (!c.asked) passAt(c.now + 1);
    }
}

TEST_F(AutoUpdateTest, MissingViewIsReportedOncePerInterval) {
    openWindows();
    passAt(kT0);
    {
        // A record whose view has gone: the desktop has no view for window 3.
        RuntimeGuard guard;
        WindowTable[3] = WindowTable[1];
    }
    zel::HeadlessOptions options;
    options.programViews[3] = false;
    auto other = std::make_unique<zel::HeadlessPlatform>(options);
    zel::installPlatform(other.get());
    zel::windows::MarkWindowChanged(3);
    const std::string line = "t_WindowAutoUpdateProcess: Window #3 view is nil, resource undefined.";
    struct Step {
        int64_t at;
        size_t lines;
    } steps[] = {{0, 1}, {1, 1}, {32, 1}, {33, 2}, {34, 2}, {66, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        pacer.pass([&] { return kT0 + 1000 + s.at; });
        EXPECT_EQ(log.count(line), s.lines);
    }
    {
        RuntimeGuard guard;
        EXPECT_EQ(WindowTable[3].UpdateStarted, WindowTable[1].UpdateStarted);
    }
    zel::installPlatform(desktop.get());
}

// The worker on its own thread, with the real clock.
class AutoUpdateProcessTest : public AutoUpdateTest {
protected:
    void TearDown() override {
        stop();
        AutoUpdateTest::TearDown();
    }
    void startWorker() {
        zel::render::StartAutoUpdate();
        ASSERT_TRUE(desktop->pumpUntil([] { return AutoUpdateRunning.load(); }));
    }
    void stop() {
        if (!AutoUpdateProcessAlive()) return;
        // Stops the worker even when it was slow to start, so no test leaves it running.
        EXPECT_TRUE(desktop->pumpUntil([] { return AutoUpdateRunning.load() || !AutoUpdateProcessAlive(); }));
        zel::render::StopAutoUpdate();
        EXPECT_TRUE(desktop->pumpUntil([] { return !AutoUpdateProcessAlive(); }));
    }
    // Pumps the main thread for a while, calling `each` between pumps.
    void pumpFor(std::chrono::milliseconds span, const std::function<void()>& each = {}) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            if (each) each();
            desktop->processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// Records the pacing time of every redraw request.
class StampingDesktop : public zel::HeadlessPlatform {
public:
    void setNeedsDisplay(zel::ViewRef v) override {
        HeadlessPlatform::setNeedsDisplay(v);
        for (uint8_t n = 0; n < 8; ++n) {
            if (programView(n) != v) continue;
            RuntimeGuard guard;
            stamps[n].push_back(WindowTable[n].UpdateStarted);
        }
    }
    std::array<std::vector<int64_t>, 8> stamps;
};

TEST_F(AutoUpdateProcessTest, NotReadyAtStartEndsAtOnce) {
    t_WindowAutoUpdateProcess();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"t_WindowAutoUpdateProcess: Start.", "t_WindowAutoUpdateProcess: End."}));
    EXPECT_FALSE(AutoUpdateRunning.load());
}

TEST_F(AutoUpdateProcessTest, PacesABusyWindowAndLeavesQuietOnesAlone) {
    auto stamping = std::make_unique<StampingDesktop>();
    desktop = std::move(stamping);
    zel::installPlatform(desktop.get());
    auto& stamps = static_cast<StampingDesktop*>(desktop.get())->stamps;
    desktop->setMenuBar(zel::events::ApplicationMenuBar());
    openWindows();
    t_WindowFront(0);
    t_WindowFront(1);
    startWorker();
    // Both windows changed at initialisation; let the worker ask for them.
    ASSERT_TRUE(desktop->pumpUntil([&] { return stamps[0].size() >= 1 && stamps[1].size() >= 1; }));
    const size_t quietRequests = stamps[1].size();

    // Keep window 0 busy until it was asked for five more times.
    const size_t first = stamps[0].size();
    int64_t x = 0;
    while (stamps[0].size() < first + 5) {
        g_Plot(0, x++ % 100, 3);
        desktop->processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (size_t i = 1; i < stamps[0].size(); ++i) EXPECT_GE(stamps[0][i] - stamps[0][i - 1], kInterval) << i;
    EXPECT_EQ(stamps[1].size(), quietRequests);
    EXPECT_TRUE(stamps[2].empty());

    // Once the last write was asked for, a quiet window is asked no more.
    const uint64_t last = WindowChangeCount(0);
    ASSERT_TRUE(desktop->pumpUntil([&] { return zel::render::AutoUpdateRequestedCount(0) == last; }));
    const size_t settled = stamps[0].size();
    pumpFor(std::chrono::milliseconds(150));
    EXPECT_EQ(stamps[0].size(), settled);
    // A change is then asked for again.
    g_Plot(0, 7, 7);
    ASSERT_TRUE(desktop->pumpUntil([&] { return stamps[0].size() > settled; }));

    stop();
    EXPECT_TRUE(log.contains("t_WindowAutoUpdateProcess: End."));
    EXPECT_FALSE(AutoUpdateRunning.load());
}

TEST_F(AutoUpdateProcessTest, WritersOnOtherThreadsWakeTheWorker) {
    openWindows();
    t_WindowFront(1);
    startWorker();
    ASSERT_TRUE(desktop->pumpUntil([&] { return desktop->view(1).needsDisplayCount >= 1; }));
    std::atomic<bool> done{false};
    std::thread program([&] {
        for (int i = 0; i < 2000; ++i) g_Plot(1, i % 640, i % 400);
        done = true;
    });
    ASSERT_TRUE(desktop->pumpUntil([&] { return done.load(); }));
    program.join();
    const int before = desktop->view(1).needsDisplayCount;
    std::thread last([] { g_Line(1, 0, 0, 639, 399); });
    last.join();
    ASSERT_TRUE(desktop->pumpUntil([&] { return desktop->view(1).needsDisplayCount > before; }));
}

// Blinking text is flipped (a change of its window) about twice a second
// with nothing printed, and not at all once nothing blinks.
TEST_F(AutoUpdateProcessTest, BlinkingFlipsUntilNothingBlinks) {
    openWindows();
    t_WindowFront(0);
    startWorker();
    const uint8_t blinking[] = {kCtrlEscape, kEscRendition, kRenditionBlink, 'B', kCtrlEscape, kEscRendition, 0};
    t_Print(0, std::span<const uint8_t>(blinking));
    ASSERT_TRUE(zel::windows::Blinking());
    const uint64_t printed = WindowChangeCount(0);
    ASSERT_TRUE(desktop->pumpUntil([&] { return WindowChangeCount(0) >= printed + 2; }));
    t_Print(0, std::string("\bx"));
    ASSERT_TRUE(desktop->pumpUntil([] { return !zel::windows::Blinking(); }));
    const uint64_t still = WindowChangeCount(0);
    pumpFor(std::chrono::milliseconds(1200));
    EXPECT_EQ(WindowChangeCount(0), still);
}

}  // namespace
