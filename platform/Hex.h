// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hexadecimal and kilobyte formatting for log lines and dumps, and the table
// that reads hexadecimal digits.
#include <array>
#include <cstdint>
#include <string>

namespace zel {
extern const char HexDigits[16];  // upper case
// The value of a hexadecimal digit of either case, -1 for any other byte.
extern const std::array<int, 256> HexValues;

std::string Hex8(int64_t value);       // low 32 bits, 8 upper-case digits
std::string Kilobytes(int64_t bytes);  // bytes / 1024, two decimals, truncated
}  // namespace zel
