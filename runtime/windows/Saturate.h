// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integer arithmetic that clips to the int64_t range instead of overflowing.
// Geometry answers are built from record fields and frames that any caller
// may have set to extreme values; for ordinary values these give the plain
// results.
#include <cmath>
#include <cstdint>
#include <limits>

namespace zel {

inline constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

constexpr int64_t satAdd(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? kInt64Max : kInt64Min;
}

constexpr int64_t satSub(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? kInt64Max : kInt64Min;
}

constexpr int64_t satMul(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return (a < 0) != (b < 0) ? kInt64Min : kInt64Max;
}

// A frame value cut toward zero; NaN gives 0, values beyond the range clip.
inline int64_t toInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775808.0) return kInt64Max;  // 2^63
    if (v < -9223372036854775808.0) return kInt64Min;
    return static_cast<int64_t>(v);
}

}  // namespace zel
