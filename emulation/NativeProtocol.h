// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The native protocol's coordinate encoding.
#include <cstdint>
#include <utility>

// Four argument bytes A B C D (D in the low byte) carry (first, second):
// first = (D - 32) * 64 + (C - 32), second = (B - 32) * 64 + (A - 32).
// Any byte below 32 is logged and gives (0, 0).
std::pair<int64_t, int64_t> s_SerialDecode2x12bit(uint32_t bytes);
