// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The protocol values of Telnet (RFC 854/856/858) and of its COM port
// control option (RFC 2217), by name.
#include <cstdint>

namespace zel::net {

enum TelnetCommand : uint8_t {
    kTelnetSE = 240,
    kTelnetNOP = 241,
    kTelnetSB = 250,
    kTelnetWILL = 251,
    kTelnetWONT = 252,
    kTelnetDO = 253,
    kTelnetDONT = 254,
    kTelnetIAC = 255,
};

enum TelnetOption : uint8_t {
    kOptionBinary = 0,
    kOptionSuppressGoAhead = 3,
    kOptionComPort = 44,
};

// COM port commands as the client sends them; the server answers with the
// same number plus kServerAnswerOffset.
enum ComPortCommand : uint8_t {
    kSignature = 0,
    kSetBaudRate = 1,
    kSetDataSize = 2,
    kSetParity = 3,
    kSetStopSize = 4,
    kSetControl = 5,
    kNotifyLineState = 6,
    kNotifyModemState = 7,
    kFlowControlSuspend = 8,
    kFlowControlResume = 9,
    kSetLineStateMask = 10,
    kSetModemStateMask = 11,
    kPurgeData = 12,
};
inline constexpr uint8_t kServerAnswerOffset = 100;
inline constexpr uint8_t kComPortCommandCount = 13;

enum ComPortParity : uint8_t { kParityNone = 1, kParityOdd = 2, kParityEven = 3 };
enum ComPortStopSize : uint8_t { kStopOne = 1, kStopTwo = 2 };

enum ComPortControl : uint8_t {
    kControlNoFlow = 1,
    kControlHardwareFlow = 3,
    kControlBreakOn = 5,
    kControlBreakOff = 6,
    kControlDtrOn = 8,
    kControlDtrOff = 9,
    kControlRtsOn = 11,
    kControlRtsOff = 12,
};

enum ComPortPurge : uint8_t { kPurgeReceive = 1, kPurgeTransmit = 2, kPurgeBoth = 3 };

// NOTIFY-MODEMSTATE bits.
enum ComPortModemState : uint8_t {
    kModemCTS = 0x10,
    kModemDSR = 0x20,
    kModemRI = 0x40,
    kModemDCD = 0x80,
};
// The lines the terminal shows, with their change bits.
inline constexpr uint8_t kWantedModemStateMask = 0xBB;

}  // namespace zel::net
