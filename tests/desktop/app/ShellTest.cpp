// SPDX-License-Identifier: GPL-3.0-or-later
// Launch, window numbers, close boxes, layouts and the program thread start.
#include "support/qt/QtFixture.h"

#include "platform/Threads.h"
#include "platform/WindowNumber.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <pthread.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Drops everything before the first line equal to the given one, then keeps only lines with one of
// three prefixes. Other log entries in between therefore cannot upset the expected order. The
// result is empty when the starting line never occurs.
std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& first) {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& line : lines) {
        if (line == first) on = true;
        if (on &&
            (line.rfind("application", 0) == 0 || line.rfind("initkvtools", 0) == 0 || line.rfind("Program:", 0) == 0))
            out.push_back(line);
    }
    return out;
}

TEST_F(DesktopTest, LaunchLogsItsStepsInOrderAndMeasuresTheTitleBar) {
    launch();
    EXPECT_THAT(linesFrom(log.lines(), "applicationWillFinishLaunching: Called."),
                ElementsAre("applicationWillFinishLaunching: Called.", "applicationDidFinishLaunching: Start.",
                            "initkvtools: Start.", "initkvtools: End.", "Program: Start.",
                            "applicationDidFinishLaunching: End."));
    // The test runs on the main thread, so this is the name the launch has given that thread.
    EXPECT_EQ(zel::currentThreadName(), "AppDelegate");

    // Frame height of the pasteboard window minus its scroll view and margins.
    const zel::Rect frame = delegate->desktop().frame(delegate->PasteboardWindow);
    // The 20 is the margin of 10 above and 10 below the scroll view. What remains of the frame
    // height is the chrome, which the window must also report itself.
    EXPECT_EQ(TitleBarHeight(), int64_t(frame.Height) - delegate->PasteboardScrollView->height() - 20);
    EXPECT_GE(TitleBarHeight(), 0);
    EXPECT_EQ(TitleBarHeight(), delegate->PasteboardWindow->chromeHeight());
}

TEST_F(DesktopTest, EveryKnownWindowHasItsNumberAndAStrangerHas255) {
    launch();
    for (int n = 0; n <= 12; ++n) {
        ASSERT_NE(windowOf(n), nullptr) << n;
        EXPECT_EQ(t_WindowNumberOf(windowOf(n)), n);
    }
    // This window is not in the program's table. It gets the same 255 as a null pointer, so
    // callers have one value for "no known window".
    zel::qt::DesktopWindow stranger(QStringLiteral("fremd"));
    EXPECT_EQ(t_WindowNumberOf(&stranger), 255);
    EXPECT_EQ(t_WindowNumberOf(nullptr), 255);
}

TEST_F(DesktopTest, CloseBoxHidesAndFrontShowsAgain) {
    launchWithWindow0();
    for (int n = 0; n <= 12; ++n) {
        SCOPED_TRACE(n);
        t_WindowFront(static_cast<uint8_t>(n));
        ASSERT_TRUE(windowOf(n)->isVisible());
        // Cleared in each round, so the entry found below comes from this close and not from an
        // earlier window.
        log.clear();
        // close() returns false when the close event is ignored. The window is hidden by the
        // program instead and stays usable, which is why t_WindowFront can show it again.
        EXPECT_FALSE(windowOf(n)->close());      // the close is refused ...
        EXPECT_FALSE(windowOf(n)->isVisible());  // ... and the window hidden
        EXPECT_TRUE(log.contains("t_MouseEventPostCloseBoxClick: Window = " + std::to_string(n)));
        t_WindowFront(static_cast<uint8_t>(n));
        EXPECT_TRUE(windowOf(n)->isVisible());
    }
    EXPECT_TRUE(WindowTable[0].Visible);
}

TEST_F(DesktopTest, TextWindowsKeepTheirMarginsAfterAResize) {
    launch();
    const int titleBar = static_cast<int>(TitleBarHeight());
    struct Case {
        int window;
        QFrame* scroll;
        QLineEdit* ruler;
        int margin;
        int top;  // distance of the scroll view from the top of the content
    };
    // The printer and console windows leave 35 at the top for their ruler. The pasteboard window
    // has no ruler and keeps 10 on all sides.
    const Case cases[] = {
        {9, delegate->VirtualPrinterScrollView, delegate->VirtualPrinterRuler, 20, 35},
        {10, delegate->SystemConsoleScrollView, delegate->SystemConsoleRuler, 20, 35},
        {8, delegate->PasteboardScrollView, nullptr, 10, 10},
    };
    for (const Case& c : cases) {
        for (QSize size : {QSize(700, 500), QSize(1000, 720), QSize(400, 300)}) {
            SCOPED_TRACE(c.window);
            zel::qt::DesktopWindow* window = windowOf(c.window);
            t_WindowFront(static_cast<uint8_t>(c.window));
            window->resize(size);
            // Lets the resize reach the layout before the geometry is read.
            pump(std::chrono::milliseconds(20));
            const int contentHeight = window->contentHeight();
            const QRect scroll = c.scroll->geometry();
            EXPECT_EQ(scroll.left(), c.margin);
            // QRect::right() is the last column inside the rectangle, hence the 1. With a width of
            // 700 and a margin of 20 the scroll view covers columns 20 to 679, and 700 - 679 - 1
            // gives 20 again.
            EXPECT_EQ(size.width() - scroll.right() - 1, c.margin);
            EXPECT_EQ(contentHeight - scroll.bottom() - 1, c.margin);
            EXPECT_EQ(scroll.top(), c.top);
            EXPECT_EQ(window->content()->height() + titleBar, window->height());
            if (c.ruler) {
                // The ruler is inset by 4 on both sides of the scroll view. At a width of 700 the
                // scroll view is 660 wide, so the ruler is 652 wide and starts at 24.
                EXPECT_EQ(c.ruler->width(), scroll.width() - 8);
                EXPECT_EQ(c.ruler->height(), 19);
                EXPECT_EQ(c.ruler->x(), scroll.x() + 4);
                EXPECT_LT(c.ruler->geometry().bottom(), scroll.top());
            }
        }
    }
}

TEST_F(DesktopTest, ResizingAProgramOrThePreferencesWindowChangesNoLayout) {
    launchWithWindow0();
    t_WindowFront(0);
    t_WindowFront(11);
    QWidget* program = view(0);
    const QRect before = program->geometry();
    const QSize contentBefore = windowOf(0)->content()->size();
    // Only the width grows, so the content height can be compared with its old value at the end.
    windowOf(0)->resize(windowOf(0)->size() + QSize(100, 0));
    pump(std::chrono::milliseconds(20));
    EXPECT_EQ(program->geometry(), before);

    // The list is taken once and used for both passes, so that children[i] and rects[i] belong to
    // the same widget.
    const auto children = windowOf(11)->content()->findChildren<QWidget*>();
    std::vector<QRect> rects;
    for (QWidget* w : children) rects.push_back(w->geometry());
    windowOf(11)->resize(windowOf(11)->size() + QSize(50, 0));
    pump(std::chrono::milliseconds(20));
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->geometry(), rects[i]);
    EXPECT_EQ(windowOf(0)->content()->height(), contentBefore.height());
}

TEST_F(DesktopTest, StartprocessFromTwoThreadsStartsBothWithTheirOwnStacks) {
    launch();
    struct Seen {
        std::mutex m;
        std::vector<std::pair<int, size_t>> started;  // entry, stack size
    };
    // Shared with the started threads, which keep it alive for as long as they hold their entry.
    auto seen = std::make_shared<Seen>();
    auto entry = [seen](int which) {
        return [seen, which] {
            pthread_attr_t attr;
            size_t size = 0;
            // Asks the running thread for its real attributes, so the test sees the stack the
            // thread got and not just the size that was requested.
            if (pthread_getattr_np(pthread_self(), &attr) == 0) {
                pthread_attr_getstacksize(&attr, &size);
                pthread_attr_destroy(&attr);
            }
            std::lock_guard lock(seen->m);
            seen->started.emplace_back(which, size);
        };
    };
    constexpr int64_t kSmall = 1 << 20, kLarge = 8 << 20;
    std::atomic<int> returned{0};
    std::thread a([&] {
        zel::startprocess(entry(1), kSmall);
        ++returned;
    });
    std::thread b([&] {
        zel::startprocess(entry(2), kLarge);
        ++returned;
    });
    // The threads are created on the main thread: it must keep turning.
    ASSERT_TRUE(pumpUntil([&] {
        // Both conditions are needed: startprocess may have returned before its entry has run.
        // Joining a and b before this point would block the main thread, which they depend on to
        // get their threads created.
        std::lock_guard lock(seen->m);
        return returned.load() == 2 && seen->started.size() == 2;
    }));
    a.join();
    b.join();
    std::lock_guard lock(seen->m);
    for (const auto& [which, size] : seen->started) {
        EXPECT_EQ(size, size_t(which == 1 ? kSmall : kLarge)) << which;
    }
    // Each entry ran once; neither request was replaced by the other.
    EXPECT_NE(seen->started[0].first, seen->started[1].first);
}

TEST_F(DesktopTest, StartprocessOnTheMainThreadReturnsBeforeTheEntryEnds) {
    launch();
    std::atomic<bool> release{false}, ended{false};
    // The entry waits for a flag that is set only after startprocess has returned. If startprocess
    // waited for the entry, this test would hang here.
    zel::startprocess(
        [&] {
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        },
        1 << 20);
    EXPECT_FALSE(ended.load());
    release = true;
    // The entry refers to locals of this test, so the test must not end before it has.
    EXPECT_TRUE(pumpUntil([&] { return ended.load(); }));
}

}  // namespace
