// SPDX-License-Identifier: GPL-3.0-or-later
// Hexadecimal digits both ways, and the formatting of the allocation log lines.
#include "platform/Hex.h"

#include <gtest/gtest.h>

using zel::Hex8;

namespace {

TEST(Hex, DigitsReadInEitherCaseAndNothingElse) {
    const struct {
        unsigned char byte;
        int value;
    } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'A', 10}, {'f', 15},  {'F', 15}, {'g', -1},
                 {'G', -1}, {' ', -1}, {'/', -1}, {':', -1}, {0x00, -1}, {0xFF, -1}};
    for (const auto& c : cases) EXPECT_EQ(zel::HexValues[c.byte], c.value) << int(c.byte);
    for (int d = 0; d < 16; ++d) EXPECT_EQ(zel::HexValues[static_cast<unsigned char>(zel::HexDigits[d])], d);
    EXPECT_EQ(std::string(zel::HexDigits, 16), "0123456789ABCDEF");
}

TEST(Hex, EightDigitsOfTheLow32Bits) {
    EXPECT_EQ(Hex8(0xCF1400), "00CF1400");
    EXPECT_EQ(Hex8(-1), "FFFFFFFF");
    EXPECT_EQ(Hex8(INT64_MIN), "00000000");
    EXPECT_EQ(Hex8(0x1'2345'6789), "23456789");
}

TEST(Hex, KilobytesAreCutNotRounded) {
    const struct {
        int64_t bytes;
        const char* shown;
    } cases[] = {{4000, "3.90"}, {3072000, "3000.00"}, {1023, "0.99"}, {1536, "1.50"}, {0, "0.00"}};
    for (const auto& c : cases) EXPECT_EQ(zel::Kilobytes(c.bytes), c.shown) << c.bytes;
}

}  // namespace
