// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runtime's clock: seconds since 2001-01-01 00:00:00 UTC.
#include <cstdint>

namespace zel {

constexpr double kUnixToAbsoluteOffset = 978307200.0;

double absoluteTime();           // seconds, fractional
int64_t absoluteMilliseconds();  // whole milliseconds, truncated
int64_t absoluteMicroseconds();  // whole microseconds, truncated
void sleepNanoseconds(int64_t ns);

}  // namespace zel
