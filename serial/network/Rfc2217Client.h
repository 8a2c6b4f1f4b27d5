// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client side of Telnet negotiation with the COM port control option:
// what to offer at the start, how to answer the server's negotiations, the
// COM port commands for the line settings, and what the server's answers
// and notifications mean. Pure: no sockets, no clocks, no threads; the
// reader thread alone drives one client.
#include "serial/network/TelnetProtocol.h"
#include "serial/network/TelnetReader.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zel::net {

// The line settings as the COM port option carries them.
struct ComPortSettings {
    uint32_t baudRate = 19200;
    unsigned stopBits = 1;  // 1 or 2
    unsigned parity = 0;    // 0 none, 1 odd, 2 even
    bool rtsCts = false;
};

// What one event from the server asks of the connection.
struct ComPortOutcome {
    std::vector<uint8_t> reply;       // bytes to send back
    std::optional<uint8_t> answered;  // the request the server answered (RequestKey)
    std::optional<uint32_t> baudRateInUse;
    std::optional<uint8_t> modemState;
    std::optional<bool> suspended;  // FLOWCONTROL-SUSPEND (true) / -RESUME (false)
    bool comPortAccepted = false;
    bool comPortRefused = false;
    bool malformed = false;  // a COM port answer too short for its command
};

class Rfc2217Client {
public:
    // The offers that open a connection: BINARY both ways, SUPPRESS-GO-AHEAD
    // both ways, COM-PORT-OPTION, and the modem-state mask.
    std::vector<uint8_t> start();
    void handle(const TelnetEvent& event, ComPortOutcome& outcome);
    bool comPortRefused() const { return comPort_ == OptionState::No && comPortAsked_; }

private:
    enum class OptionState : uint8_t { No, WantYes, Yes };
    struct Option {
        uint8_t code;
        OptionState ours;    // we WILL
        OptionState theirs;  // they WILL (we asked DO)
    };
    Option* find(uint8_t option);
    void negotiate(uint8_t verb, uint8_t option, ComPortOutcome& outcome);
    void comPortAnswer(std::span<const uint8_t> payload, ComPortOutcome& outcome);

    Option binary_{0, OptionState::No, OptionState::No};
    Option suppressGoAhead_{3, OptionState::No, OptionState::No};
    OptionState comPort_ = OptionState::No;
    bool comPortAsked_ = false;
    // Options we do not know, refused once: our side (DO) and theirs (WILL).
    std::bitset<256> refusedOurs_, refusedTheirs_;
};

// IAC SB COM-PORT-OPTION command value IAC SE, the value's IACs doubled.
std::vector<uint8_t> ComPortCommandBytes(uint8_t command, std::span<const uint8_t> value);
// SET-BAUDRATE, SET-DATASIZE (8), SET-PARITY, SET-STOPSIZE and SET-CONTROL
// (flow control) for the settings, in that order.
std::vector<uint8_t> ComPortSettingsBytes(const ComPortSettings& settings);
// The SET-CONTROL values for DTR and RTS.
std::vector<uint8_t> ComPortModemLineBytes(bool dtr, bool rts);
// SET-CONTROL BREAK on or off.
std::vector<uint8_t> ComPortBreakBytes(bool on);
// PURGE-DATA for the server's receive buffer, transmit buffer or both
// (ComPortPurge).
std::vector<uint8_t> ComPortPurgeBytes(ComPortPurge what);
// What the bookkeeping of answers tells apart: each command, and SET-CONTROL
// by what it controls, since the server answers each with its own value.
enum RequestKey : uint8_t {
    kRequestBreak = kComPortCommandCount,
    kRequestDtr,
    kRequestRts,
    kRequestKeyCount,
};
// The request a command with its first value byte stands for.
uint8_t RequestKeyOf(uint8_t command, uint8_t value);
// The requests that SettingsBytes sends.
inline constexpr uint8_t kSettingsRequests[] = {kSetBaudRate, kSetDataSize, kSetParity, kSetStopSize, kSetControl};
inline constexpr uint8_t kModemLineRequests[] = {kRequestDtr, kRequestRts};

// Requests the server has not answered yet, by command. The caller gives
// the times, so that tests need no clock.
class PendingAnswers {
public:
    void sent(uint8_t command, int64_t nowMs);
    void answered(uint8_t command);
    // The first request older than `limitMs`, once: later calls skip it.
    std::optional<uint8_t> overdue(int64_t nowMs, int64_t limitMs);

private:
    enum class Wait : uint8_t { None, Waiting, GivenUp };
    struct Slot {
        Wait wait = Wait::None;
        int64_t sentAt = 0;
    };
    Slot slots_[kRequestKeyCount];
};

// The name of a request for the log ("SET-CONTROL (DTR)").
const char* RequestName(uint8_t key);

}  // namespace zel::net
