// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control characters as the terminals' manuals name them: the codes a
// remote machine sends, before translation into native codes.
#include <cstdint>

enum : uint8_t {
    kNUL = 0,
    kSOH = 1,
    kSTX = 2,
    kETX = 3,
    kEOT = 4,
    kENQ = 5,
    kACK = 6,
    kBEL = 7,
    kBS = 8,
    kHT = 9,
    kLF = 10,
    kVT = 11,
    kFF = 12,
    kCR = 13,
    kSO = 14,
    kSI = 15,
    kDLE = 16,
    kDC1 = 17,
    kDC2 = 18,
    kDC3 = 19,
    kDC4 = 20,
    kNAK = 21,
    kSYN = 22,
    kETB = 23,
    kCAN = 24,
    kEM = 25,
    kSUB = 26,
    kESC = 27,
    kFS = 28,
    kGS = 29,
    kRS = 30,
    kUS = 31,
};

// Codes from here on are printable characters.
inline constexpr uint8_t kFirstPrintable = 32;
