// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFixture.h"

#include "auxwindows/Console.h"
#include "desktop/platform/ApplicationQuit.h"
#include "events/InputEvents.h"
#include "events/MenuEvents.h"
#include "platform/Threads.h"
#include "render/AutoUpdate.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

using zel::events::ResetEventsForTests;
using zel::events::ResetMenusForTests;
using zel::windows::ResetRuntimeForTests;

// Runs the application inside a test, with the test's thread as main thread. SetUp clears the
// global runtime, event, menu and console state and takes a new delegate through its first launch
// steps; launch supplies the program and takes the last one. The pump methods turn the event loop
// while the program works. TearDown drops the delegate first, then clears the state in reverse
// order.
void DesktopTest::SetUp() {
    zel::registerMainThread();
    ResetRuntimeForTests();
    ResetEventsForTests();
    ResetMenusForTests();
    c_ResetConsoleForTests();
    delegate = std::make_unique<AppDelegate>([this] {
        // Looked up when the entry runs, so launch can set it after SetUp; an empty one counts as
        // done at once.
        if (program_) program_();
        programDone_->store(true);
    });
    delegate->applicationWillFinishLaunching();
    delegate->loadInterface();
    // Ending the program is counted, not done, unless a test asks for it.
    zel::qt::setQuitHandler([this] { ++quitRequests; });
}

void DesktopTest::TearDown() {
    if (AutoUpdateRunning.load()) {
        zel::render::StopAutoUpdate();
        // The auto-update process has to be gone before the delegate and runtime are taken down.
        pumpUntil([] { return !zel::render::AutoUpdateProcessAlive(); });
    }
    delegate.reset();
    c_ResetConsoleForTests();
    ResetMenusForTests();
    ResetEventsForTests();
    ResetRuntimeForTests();
    zel::installPlatform(nullptr);
}

void DesktopTest::launch(std::function<void()> program) {
    program_ = std::move(program);
    delegate->applicationDidFinishLaunching();
    // The flag is not set back to false here, so a test launches once.
    ASSERT_TRUE(pumpUntil([this] { return programDone_->load(); }));
}

void DesktopTest::launchWithWindow0(int width, int height) {
    launch([width, height] {
        zel::windows::WaitForRuntime();
        t_InitWindow(0, 24, true, width, height, 4, 4, EmptyFont, true);
    });
}

bool DesktopTest::pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        // The condition is tested before the time, so one that already holds succeeds even with a
        // zero timeout.
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void DesktopTest::pump(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

zel::qt::DesktopWindow* DesktopTest::windowOf(int n) {
    // Numbers up to 7 are program views, whose window is looked up; higher ones are auxiliary
    // windows.
    return zel::qt::desktopWindow(n <= 7 ? delegate->desktop().windowOfView(delegate->desktop().programView(n))
                                         : delegate->desktop().auxWindow(n));
}

ProgramView* DesktopTest::view(int n) { return static_cast<ProgramView*>(delegate->desktop().programView(n)); }
