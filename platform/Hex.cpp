// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Hex.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zel {

// Formats numbers for output and fills the digit table at compile time, so lookups work even while
// other static objects are being constructed.
const char HexDigits[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

namespace {
constexpr std::array<int, 256> makeHexValues() {
    std::array<int, 256> values{};
    // Zero is a real digit value, so other bytes need -1.
    for (int& v : values) v = -1;
    for (int d = 0; d < 10; ++d) values['0' + d] = d;
    for (int d = 0; d < 6; ++d) values['A' + d] = values['a' + d] = 10 + d;
    return values;
}
}  // namespace

const std::array<int, 256> HexValues = makeHexValues();

std::string Hex8(int64_t value) {
    char buf[16];
    // Higher bits are dropped: -1 gives FFFFFFFF.
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    return buf;
}

std::string Kilobytes(int64_t bytes) {
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(bytes) / 1024.0, std::chars_format::fixed);
    std::string s(buf, ec == std::errc() ? end : buf);
    const auto dot = s.find('.');
    if (dot == std::string::npos) return s + ".00";
    // Cuts without rounding: 1999 bytes are 1.9521484375, giving "1.95"; 1536 give "1.5", padded
    // to "1.50".
    s.resize(std::min(s.size(), dot + 3));
    while (s.size() < dot + 3) s += '0';
    return s;
}
}  // namespace zel
