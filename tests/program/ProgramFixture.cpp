// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"

#include "auxwindows/Printer.h"
#include "events/EventFiles.h"
#include "events/InputEvents.h"
#include "events/MenuEvents.h"
#include "program/MainProgram.h"
#include "render/ScreenText.h"

using zel::events::ResetEventFilesForTests;
using zel::events::ResetEventsForTests;
using zel::events::ResetMenusForTests;

// Log lines and window calls may come from different threads, so the list is changed and copied
// only under the mutex.
void TimelinePlatform::note(const std::string& entry) {
    std::lock_guard lock(mutex_);
    timeline_.push_back(entry);
}

std::vector<std::string> TimelinePlatform::timeline() const {
    std::lock_guard lock(mutex_);
    return timeline_;
}

// Gives windows stable numbers for the timeline: 0 to 7 for program views, 8 to 12 for auxiliary
// windows, and 255 for a window that is neither.
int TimelinePlatform::numberOf(zel::WindowRef w) {
    for (int n = 0; n < 8; ++n)
        if (windowOfView(programView(n)) == w) return n;
    for (int n = 8; n <= 12; ++n)
        if (auxWindow(n) == w) return n;
    return 255;
}

void TimelinePlatform::setTitle(zel::WindowRef w, const std::string& title) {
    note("title " + std::to_string(numberOf(w)) + " " + title);
    HeadlessPlatform::setTitle(w, title);
}

void TimelinePlatform::setFrame(zel::WindowRef w, const zel::Rect& frame) {
    // The height is cut to a whole number, so 300.7 is noted as 300.
    note("frame " + std::to_string(numberOf(w)) + " height " + std::to_string(static_cast<long>(frame.Height)));
    HeadlessPlatform::setFrame(w, frame);
}

void TimelinePlatform::center(zel::WindowRef w) {
    note("center " + std::to_string(numberOf(w)));
    HeadlessPlatform::center(w);
}

void TimelinePlatform::orderFront(zel::WindowRef w) {
    note("front " + std::to_string(numberOf(w)));
    HeadlessPlatform::orderFront(w);
}

void ProgramFixture::SetUp() {
    ConnectionFixture::SetUp();
    // The desktop of the connection fixture, replaced by one that keeps a
    // timeline (the runtime restarts on it).
    zel::windows::ResetRuntimeForTests();
    auto recording = std::make_unique<TimelinePlatform>();
    timeline = recording.get();
    // The new platform is installed before the assignment below gives up the old desktop, so the
    // runtime is not left pointing at a destroyed one. desktop then owns the object, and timeline
    // is only a plain pointer to it.
    zel::installPlatform(recording.get());
    desktop = std::move(recording);
    // Log lines join the window calls in one list, so a test can check their order against each
    // other.
    zel::setLogSink([this](std::string_view line) { timeline->note("log " + std::string(line)); });
    ResetMainProgramForTests();
    ResetEventsForTests();
    ResetMenusForTests();
    ResetEventFilesForTests();
}

void ProgramFixture::TearDown() {
    if (PrinterAutoUpdateRunning) {
        // The worker claims the flag as it starts, possibly after this
        // clears it: clear it until the worker has ended.
        EXPECT_TRUE(pumpUntil([&] {
            zel::auxwindows::StopPrinterWorker();
            return log.contains("p_PrinterAutoUpdateProcess: End.");
        }));
    }
    // The sink writes through timeline, so it is removed before the base class takes the desktop
    // down.
    zel::setLogSink({});
    ResetMainProgramForTests();
    ResetEventsForTests();
    ResetMenusForTests();
    ResetEventFilesForTests();
    ConnectionFixture::TearDown();
}

void ProgramFixture::startProgram() { ProgramStartup(); }

// Joining happens on a helper thread so that this one can go on pumping, which the ending threads
// may depend on. False means they took longer than pumpUntil waits; even then the function returns
// only after all have ended.
bool ProgramFixture::stopLoopAndJoin(std::atomic<bool>& stop, std::initializer_list<std::thread*> threads) {
    StopProgramLoop(stop);
    std::atomic<bool> joined{false};
    std::thread joiner([&] {
        for (std::thread* t : threads) t->join();
        joined = true;
    });
    const bool ended = pumpUntil([&] { return joined.load(); });
    joiner.join();
    return ended;
}

// Returns a position, so two results can be compared for order, or -1 if nothing matches. End a
// window number with a space: "title 1" also matches an entry for window 12.
long ProgramFixture::firstEntry(const std::string& prefix) const {
    const std::vector<std::string> entries = timeline->timeline();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
}

void RunningProgramFixture::SetUp() {
    ProgramFixture::SetUp();
    startProgram();
    // Startup has finished on the test's thread before the loop begins on its own.
    loop_ = std::thread([this] { RunProgramLoop(&stop_); });
}

void RunningProgramFixture::TearDown() {
    // The loop has to be gone before the base class resets the state it works on.
    EXPECT_TRUE(stopLoopAndJoin(stop_, {&loop_}));
    ProgramFixture::TearDown();
}
