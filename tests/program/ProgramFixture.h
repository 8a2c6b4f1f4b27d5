// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection fixture with the main program's state back at its start,
// a timeline of desktop calls and log lines, and helpers that run the
// program's start-up and passes.
#include "render/ScreenText.h"
#include "support/ConnectionFixture.h"

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A headless desktop that notes titles, frames, centring and ordering front,
// with the window's number, in one timeline with the log lines.
class TimelinePlatform : public zel::HeadlessPlatform {
public:
    void note(const std::string& entry);
    std::vector<std::string> timeline() const;

    void setTitle(zel::WindowRef w, const std::string& title) override;
    void setFrame(zel::WindowRef w, const zel::Rect& frame) override;
    void center(zel::WindowRef w) override;
    void orderFront(zel::WindowRef w) override;

private:
    int numberOf(zel::WindowRef w);
    mutable std::mutex mutex_;
    std::vector<std::string> timeline_;
};

class ProgramFixture : public ConnectionFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up on the test's (main) thread.
    void startProgram();
    // Stops the program loop run with `stop`, then joins `threads` (the loop's
    // among them) while serving the main thread, which they may be waiting
    // for. True when all ended in time.
    bool stopLoopAndJoin(std::atomic<bool>& stop, std::initializer_list<std::thread*> threads);
    // The index of the first timeline entry that starts with `prefix`, -1 when none.
    long firstEntry(const std::string& prefix) const;
    std::string screen() { return t_GetScreen(0, "\r"); }

    TimelinePlatform* timeline = nullptr;
};

// The program started and its loop running on its own thread for the whole
// test, as on the desktop.
class RunningProgramFixture : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::atomic<bool> stop_{false};
    std::thread loop_;
};
