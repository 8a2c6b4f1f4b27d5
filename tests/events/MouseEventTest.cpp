// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventsTestSupport.h"

#include "platform/Threads.h"
#include "runtime/windows/InitWindow.h"

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace {

using namespace zel::modifier;

class MouseEventTest : public EventsFixture {
protected:
    // Window 2: 64 x 48 pixels inside a border of 4 x 6 points.
    void openWindow() { t_InitWindow(2, 8, false, 64, 48, 4, 6, EmptyFont, true); }
};

TEST_F(MouseEventTest, ClickPositionsInAndAroundTheDrawingArea) {
    openWindow();
    struct Case {
        double x, y;
        int64_t clickX, clickY;
    } cases[] = {
        {4, 54, 0, 0},        // top left pixel: y counts from the bottom
        {67.9, 7.5, 63, 47},  // bottom right pixel, truncated
        {3, 30, -1, 24},      // left border
        {68, 30, -2, 24},     // right of the drawing area
        {10, 6, 6, -2},       // dy = Height
        {10, 55, 6, -1},      // above the drawing area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MouseEventQueue.clear();
        log.clear();
        t_MouseEventHandler(2, {1, kControl | kFunction, c.x, c.y}, c.x, c.y);
        auto events = MouseEventQueue.snapshot();
        ASSERT_EQ(events.size(), 1u);
        const t_Event& e = events.back();
        EXPECT_EQ(e.Kind, 2);
        EXPECT_EQ(e.Index, 1);
        EXPECT_EQ(e.WindowX, static_cast<int64_t>(c.x));
        EXPECT_EQ(e.WindowY, static_cast<int64_t>(c.y));
        EXPECT_EQ(e.ClickX, c.clickX);
        EXPECT_EQ(e.ClickY, c.clickY);
        EXPECT_EQ(e.Mods, 0x84);
        EXPECT_TRUE(e.ControlPressed);
        EXPECT_FALSE(e.FnPressed);
        EXPECT_TRUE(e.FunctionKeyPressed);
        EXPECT_EQ(e.Value, 0);
        EXPECT_TRUE(e.Description.empty());
        EXPECT_TRUE(MouseEventPending.load());
        EXPECT_TRUE(log.contains("t_MouseEventHandler: Graphic #2 window, X = " + std::to_string(c.clickX) +
                                 ", Y = " + std::to_string(c.clickY)));
        EXPECT_TRUE(log.contains("t_MouseEventHandler: Calling program mouse handler asynchronously."));
    }
}

TEST_F(MouseEventTest, ExtremePositionsClipWithoutOverflow) {
    openWindow();
    const double inf = std::numeric_limits<double>::infinity();
    // Converting a double beyond the int64 range is undefined in C++, and 9.3e18 lies just above
    // the maximum of about 9.22e18. NaN taken as 0 gives x = -4, hence -1, and y = 48 + 6 = 54,
    // hence -2.
    struct Case {
        double x, y;
        int64_t clickX, clickY;
    } cases[] = {
        {1e300, -1e300, -2, -2},
        {-1e300, 1e300, -1, -1},
        {inf, -inf, -2, -2},
        {-inf, inf, -1, -1},
        {std::nan(""), std::nan(""), -1, -2},  // NaN counts as 0
        {9.3e18, -9.3e18, -2, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MouseEventQueue.clear();
        t_MouseEventHandler(2, {1, 0, c.x, c.y}, c.x, c.y);
        auto events = MouseEventQueue.snapshot();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events.back().ClickX, c.clickX);
        EXPECT_EQ(events.back().ClickY, c.clickY);
    }
}

TEST_F(MouseEventTest, RefusedPressesLogAndQueueNothing) {
    t_MouseEventHandler(9, {0, 0, 12.7, -3.5}, 12.7, -3.5);
    EXPECT_TRUE(log.contains("t_MouseEventHandler: Unknown window, AbsX = 12, AbsY = -3"));
    t_MouseEventHandler(2, {}, 1, 1);  // runtime not started
    EXPECT_TRUE(log.contains("t_MouseEventHandler: Window #2 not initialized."));
    // Both refused presses log this line without a window name; -3 is kept apart from the -1 and
    // -2 of a missed drawing area.
    EXPECT_EQ(log.count("t_MouseEventHandler:  window, X = -3, Y = -3"), 2u);
    EXPECT_EQ(log.count("t_MouseEventHandler: Calling program mouse handler asynchronously."), 2u);
    EXPECT_EQ(MouseEventQueue.size(), 0u);
    EXPECT_FALSE(MouseEventPending.load());
}

TEST_F(MouseEventTest, ViewMouseDownSetsButtonsAndSkipsIgnoringWindows) {
    openWindow();
    viewMouseDown(2, {2, 0, 10, 10}, true);
    EXPECT_TRUE(RightButtonDown.load());
    EXPECT_FALSE(LeftButtonDown.load());
    EXPECT_EQ(MouseEventQueue.size(), 1u);

    WindowTable[2].IgnoreEvents = true;
    viewMouseDown(2, {1, 0, 10, 10}, false);
    // The button state changes even though the window takes no events, and a left press also
    // lowers the right flag.
    EXPECT_TRUE(LeftButtonDown.load());
    EXPECT_FALSE(RightButtonDown.load());
    EXPECT_EQ(MouseEventQueue.size(), 1u);

    viewMouseDown(5, {1, 0, 10, 10}, false);
    EXPECT_TRUE(log.contains("viewMouseDown: Graphic window (5) not initialized."));

    // A release names no button and lowers both.
    viewMouseUp();
    EXPECT_FALSE(LeftButtonDown.load());
    EXPECT_FALSE(RightButtonDown.load());
}

TEST_F(MouseEventTest, EveryPressRunsTheProgramHandlerOnAWorker) {
    struct Seen {
        std::mutex m;
        std::condition_variable cv;
        int runs = 0;
        std::string threadName;
    };
    // Shared ownership, captured by value, because the worker may still be leaving the handler and
    // its mutex when the test returns.
    auto seen = std::make_shared<Seen>();
    ProgramMouseHandler.set([seen] {
        std::lock_guard lock(seen->m);
        ++seen->runs;
        seen->threadName = zel::currentThreadName();
        seen->cv.notify_all();
    });
    // Workers are named only from thread number 3 on (2 is the program thread):
    // start one thread first so that this test does not depend on test order.
    zel::startprocess([] {}, 64 * 1024);
    t_MouseEventHandler(9, {}, 0, 0);  // refused, but the handler still runs
    std::unique_lock lock(seen->m);
    seen->cv.wait(lock, [&] { return seen->runs >= 1; });
    EXPECT_EQ(seen->threadName, "t_EventMouse");
}

}  // namespace
