// SPDX-License-Identifier: GPL-3.0-or-later
#include "auxwindows/Console.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "runtime/windows/Geometry.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

constexpr int kConsole = zel::kSystemConsoleWindow;

// The mutex guards all fields. A line goes into both lines, the lasting record, and batch, which
// is emptied at each flush.
struct ConsoleState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::string batch;  // text not yet in the view
    size_t batchLines = 0;
    bool flushScheduled = false;
    // When the last batch reached the view; the next one follows a full gap later.
    std::chrono::steady_clock::time_point lastFlush{};
};

ConsoleState& state() {
    static ConsoleState s;
    return s;
}

using Clock = std::chrono::steady_clock;

// The wait before the next batch; the caller holds the state's lock.
std::chrono::milliseconds batchDelay(const ConsoleState& s) {
    const auto due = s.lastFlush + std::chrono::milliseconds(kConsoleBatchGapMs);
    const auto now = Clock::now();
    if (due <= now) return std::chrono::milliseconds(0);
    // Rounded up, so that a remainder of 59.3 ms waits 60 and the batch does not come early.
    return std::min(std::chrono::ceil<std::chrono::milliseconds>(due - now),
                    std::chrono::milliseconds(kConsoleBatchGapMs));
}

void scheduleFlush(std::chrono::milliseconds delay) { zel::runOnMainAfter(delay, c_FlushConsole); }

}  // namespace

void c_ConsoleAppend(std::string_view line) {
    ConsoleState& s = state();
    std::chrono::milliseconds delay{};
    {
        std::lock_guard lock(s.mutex);
        s.lines.emplace_back(line);
        if (s.lines.size() > kConsoleLineLimit) s.lines.pop_front();
        // The batch never holds more than the view keeps.
        s.batch.append(line).push_back('\n');
        if (++s.batchLines > kConsoleLineLimit) {
            // The 10,001st line pushes out the oldest one, up to and including its line break.
            s.batch.erase(0, s.batch.find('\n') + 1);
            --s.batchLines;
        }
        // A flush already scheduled will take this line along, so a burst of lines costs one call
        // on the main thread.
        if (s.flushScheduled) return;
        s.flushScheduled = true;
        delay = batchDelay(s);
    }
    // Called after the lock is released, since c_FlushConsole takes the same mutex, which is not
    // recursive.
    scheduleFlush(delay);
}

void c_FlushConsole() {
    ConsoleState& s = state();
    std::string text;
    {
        std::lock_guard lock(s.mutex);
        // Swapping keeps the lock short: other threads can go on logging while the view is
        // updated.
        text.swap(s.batch);
        s.batchLines = 0;
    }
    zel::Platform& p = zel::platform();
    // Without a text view the batch is dropped, but its lines remain in ConsoleLines.
    if (!text.empty() && p.hasTextView(kConsole)) p.appendText(kConsole, text);
    // Lines that arrived meanwhile found a batch scheduled: they need the next one.
    bool more;
    {
        std::lock_guard lock(s.mutex);
        s.lastFlush = Clock::now();
        more = !s.batch.empty();
        // Checked and set under one lock, so a line arriving now is either seen here or schedules
        // its own flush.
        s.flushScheduled = more;
    }
    if (more) scheduleFlush(std::chrono::milliseconds(kConsoleBatchGapMs));
}

std::deque<std::string> ConsoleLines() {
    std::lock_guard lock(state().mutex);
    return state().lines;
}

std::string c_ConsoleText() {
    std::lock_guard lock(state().mutex);
    std::string text;
    for (const std::string& line : state().lines) text.append(line).push_back('\n');
    return text;
}

void c_ClearConsole() {
    if (!zel::onMain([] { return zel::platform().hasTextView(kConsole); })) {
        zel::logLine("t_MenuEventHandler: System console window is nil, resource undefined.");
        zel::windows::SystemBeep();
        return;
    }
    {
        // The lock ends before onMain below: the main thread may itself need this mutex, and
        // waiting for it while holding the lock could block both. A flush still scheduled just
        // finds an empty batch.
        std::lock_guard lock(state().mutex);
        state().lines.clear();
        state().batch.clear();
        state().batchLines = 0;
    }
    zel::onMain([] {
        zel::platform().setText(kConsole, "");
        zel::platform().redrawTextView(kConsole);
    });
}

void c_InstallConsoleLog() {
    // The limit is set before the sink, so the view is bounded before the first routed line.
    zel::onMain([] { zel::platform().setTextLineLimit(kConsole, static_cast<int64_t>(kConsoleLineLimit)); });
    zel::setLogSink(c_ConsoleAppend);
}

void c_RemoveConsoleLog() { zel::setLogSink({}); }

void c_ResetConsoleForTests() {
    std::lock_guard lock(state().mutex);
    ConsoleState& s = state();
    s.lines.clear();
    s.batch.clear();
    s.batchLines = 0;
    s.flushScheduled = false;
    s.lastFlush = {};
}
