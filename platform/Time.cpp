// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Time.h"

#include <chrono>
#include <thread>

namespace zel {
namespace {
int64_t unixMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
constexpr int64_t kOffsetMicros = 978307200LL * 1000000LL;
}  // namespace

double absoluteTime() { return static_cast<double>(unixMicros() - kOffsetMicros) / 1e6; }
// Division rounds toward zero, so times before 2001 round up: -1500 microseconds give -1
// millisecond.
int64_t absoluteMilliseconds() { return (unixMicros() - kOffsetMicros) / 1000; }
// Whole 64-bit integers throughout, without the rounding of absoluteTime()'s double.
int64_t absoluteMicroseconds() { return unixMicros() - kOffsetMicros; }

void sleepNanoseconds(int64_t ns) {
    // Zero or a negative duration returns at once.
    if (ns > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

}  // namespace zel
