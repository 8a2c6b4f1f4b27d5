// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RateLimitedLog.h"

#include "platform/Log.h"

namespace zel {

namespace {

// 1234567 as "1,234,567".
std::string groupedThousands(uint64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so an inserted comma never shifts a place still to come: 1234567 has
    // seven digits and gets commas at 4, then at 1.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace

void RateLimitedLog::event(std::string_view line, int64_t nowMs, uint64_t times) {
    if (times == 0) return;
    std::lock_guard lock(mutex_);
    // Runs before this event is counted: a finished second is written out first, and after a quiet
    // one flooding_ is clear again, so the line below is logged at once.
    endSecondLocked(nowMs);
    if (!flooding_) {
        logLine(line);
        flooding_ = true;
        lineAtMs_ = nowMs;
        // The line just written stands for one of the events: with times = 5, four stay counted,
        // and a later write shows latest_ with "(3 more in the last second)".
        --times;
    }
    counted_ += times;
    if (times > 0) latest_ = line;
}

void RateLimitedLog::tick(int64_t nowMs) {
    std::lock_guard lock(mutex_);
    endSecondLocked(nowMs);
}

void RateLimitedLog::flush() {
    std::lock_guard lock(mutex_);
    writeCountLocked();
    flooding_ = false;
}

void RateLimitedLog::endSecondLocked(int64_t nowMs) {
    // Unsigned: any two times subtract without overflow; a clock that went
    // back counts as the same second.
    if (!flooding_ || nowMs < lineAtMs_ ||
        static_cast<uint64_t>(nowMs) - static_cast<uint64_t>(lineAtMs_) < static_cast<uint64_t>(kIntervalMs))
        return;
    if (counted_ == 0) {
        flooding_ = false;
        return;
    }
    writeCountLocked();
    // flooding_ stays set, so the next line has to wait a full interval from here.
    lineAtMs_ = nowMs;
}

void RateLimitedLog::writeCountLocked() {
    if (counted_ == 0) return;
    std::string line = latest_;
    if (counted_ > 1) line += " (" + groupedThousands(counted_ - 1) + " more in the last second)";
    logLine(line);
    counted_ = 0;
}

}  // namespace zel
