/*
 * Keeps the newest log lines and feeds them to the console's text view in batches. c_ConsoleAppend
 * stores a line twice under one mutex, among the kept lines and in the pending batch, and
 * schedules c_FlushConsole unless a flush is already due. The flush takes the whole batch and
 * appends it to the view. Installing and removing switch the log sink that drives this path.
 */
#include "auxwindows/Console.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Time.h"
#include "runtime/windows/Geometry.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

constexpr int kConsole = zel::kSystemConsoleWindow;

struct ConsoleState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::string batch;               // text not yet in the view
    size_t batchLines = 0;
    bool flushScheduled = false;
    // Far in the past, so that the first line is flushed without delay; halved because subtracting
    // the current time from INT64_MIN itself would overflow.
    int64_t lastFlushMs = INT64_MIN / 2;
};

ConsoleState& state() {
    static ConsoleState s;
    return s;
}

} // namespace

void c_ConsoleAppend(std::string_view line) {
    ConsoleState& s = state();
    int64_t delayMs = 0;
    {
        std::lock_guard lock(s.mutex);
        s.lines.emplace_back(line);
        if (s.lines.size() > kConsoleLineLimit) s.lines.pop_front();
        // The batch never holds more than the view keeps.
        s.batch.append(line).push_back('\n');
        if (++s.batchLines > kConsoleLineLimit) {
            s.batch.erase(0, s.batch.find('\n') + 1);
            --s.batchLines;
        }
        if (s.flushScheduled) return;
        s.flushScheduled = true;
        // With the last flush at 5000, a line at 5030 waits 5000 + 100 - 5030 = 70 ms; one at 5200
        // gives -100, raised to 0.
        delayMs = std::clamp<int64_t>(s.lastFlushMs + kConsoleBatchGapMs - zel::absoluteMilliseconds(), 0,
                                      kConsoleBatchGapMs);
    }
    zel::runOnMainAfter(std::chrono::milliseconds(delayMs), c_FlushConsole);
}

void c_FlushConsole() {
    ConsoleState& s = state();
    std::string text;
    {
        std::lock_guard lock(s.mutex);
        s.flushScheduled = false;
        s.lastFlushMs = zel::absoluteMilliseconds();
        // Taking the batch out here lets the view be filled without the mutex, which
        // c_ConsoleAppend needs for a line logged meanwhile.
        text.swap(s.batch);
        s.batchLines = 0;
    }
    if (text.empty()) return;
    zel::Platform& p = zel::platform();
    if (p.hasTextView(kConsole)) p.appendText(kConsole, text);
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
        t_SystemBeep();
        return;
    }
    {
        // flushScheduled stays set, since a flush scheduled earlier still runs; unless new lines
        // arrive, it finds an empty batch and returns.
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
    s.lastFlushMs = INT64_MIN / 2;
}
