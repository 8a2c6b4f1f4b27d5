// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log lines of one kind of event that a far end can repeat without end.
// The first line is written at once; while more come, at most one line a
// second: the latest of them, with how many more came since the line before,
//   "<line> (1,234 more in the last second)"
// (without the parenthesis when the latest is the only one). A second with
// none ends the flood; the next event is written at once again. The caller
// gives the times, so that tests need no clock. Any thread.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace zel {

class RateLimitedLog {
public:
    static constexpr int64_t kIntervalMs = 1000;

    RateLimitedLog() = default;
    RateLimitedLog(const RateLimitedLog&) = delete;
    RateLimitedLog& operator=(const RateLimitedLog&) = delete;

    // `times` events at once, `line` standing for each of them.
    void event(std::string_view line, int64_t nowMs, uint64_t times = 1);
    // Writes the count of a second that is over: without calls now and then,
    // the count of a flood's last second waits for its next event.
    void tick(int64_t nowMs);
    // Writes what is counted, whatever the time: the owner calls it when
    // the far end is gone (never a destructor, which may run after the log's
    // own end at exit).
    void flush();

private:
    void endSecondLocked(int64_t nowMs);
    void writeCountLocked();

    std::mutex mutex_;
    bool flooding_ = false;  // a line was written within the last second
    int64_t lineAtMs_ = 0;   // when
    uint64_t counted_ = 0;   // events since, not yet written
    std::string latest_;     // the last of them
};

}  // namespace zel
