// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Terminal attributes through termios2 (any speed with BOTHER). Kept apart
// because <asm/termbits.h> clashes with <termios.h>: this header includes
// neither. Every function returns 0 or the errno of the failure.
#include <cstdint>

namespace zel::serial {

struct LineSettings {
    uint32_t baudRate = 19200;
    unsigned numberOfStopBits = 1;
    unsigned parity = 0;  // 0 none, 1 odd, 2 even
    bool echo = false;
    bool rtsCtsFlowControl = false;
};

// The attributes found at open, to be put back at close.
struct SavedAttributes {
    alignas(8) unsigned char bytes[64] = {};
    bool valid = false;
};

int readAttributes(int fd, SavedAttributes& saved);
// Puts saved attributes back, after pending output has drained when `drain`.
int restoreAttributes(int fd, const SavedAttributes& saved, bool drain);
// Raw mode, VMIN 1 / VTIME 2, CS8, parity, stop bits, echo, RTS/CTS, CREAD,
// HUPCL, CLOCAL, the speed; written at once.
int applyLineSettings(int fd, const LineSettings& settings);
// Clears hardware flow control at once, so that draining cannot hang.
int clearFlowControl(int fd);
// The input and output speeds as the driver holds them.
int readLineSpeeds(int fd, uint32_t& inputSpeed, uint32_t& outputSpeed);

}  // namespace zel::serial
