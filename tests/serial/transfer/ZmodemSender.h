// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ZMODEM sender of the test's own on the far end's master, for what
// lrzsz's sz never sends: names such as ".", ".." or longer than a file
// system takes. Hex headers in, CRC-16 binary headers and subpackets out;
// per file ZFILE, then on ZRPOS the data and ZEOF, on ZSKIP the next file;
// at the end ZFIN and "OO". A file said to be larger than its data is sent
// without end until the receiver cancels.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct ZmodemSenderFile {
    std::string Name;  // any bytes but NUL
    std::string Data;
    uint64_t Size = 0;  // told the receiver; 0: the data's
};

// Sends on `fd` (non-blocking); false when the receiver stops answering.
// A file sent without end: true once the receiver cancelled.
bool SendWithZmodem(int fd, const std::vector<ZmodemSenderFile>& files, std::chrono::milliseconds limit);
