// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/NativeProtocol.h"

#include "platform/Log.h"

// Unpacks two numbers of two base-64 digits each, the low digit in the higher byte: 0x21222324
// gives 4 * 64 + 3 = 259 and 2 * 64 + 1 = 129.
std::pair<int64_t, int64_t> s_SerialDecode2x12bit(uint32_t bytes) {
    const int64_t a = (bytes >> 24) & 0xFF, b = (bytes >> 16) & 0xFF;
    const int64_t c = (bytes >> 8) & 0xFF, d = bytes & 0xFF;
    if (a < 32 || b < 32 || c < 32 || d < 32) {
        zel::logLine("s_SerialDecode2x12bit: Bit sequence is not valid.");
        return {0, 0};
    }
    return {(d - 32) * 64 + (c - 32), (b - 32) * 64 + (a - 32)};
}
