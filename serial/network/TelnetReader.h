// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits a received Telnet stream into the data bytes and the protocol
// events, however the stream is cut into pieces: the state between two
// pieces is kept here. A doubled IAC is one data byte 0xFF.
#include <cstdint>
#include <span>
#include <vector>

namespace zel::net {

struct TelnetEvent {
    enum class Kind : uint8_t {
        Negotiation,     // WILL, WONT, DO or DONT for an option
        Subnegotiation,  // SB option payload IAC SE
        Command,         // any other two-byte command (NOP, GA, BRK…)
    };
    Kind kind = Kind::Command;
    uint8_t code = 0;              // the verb (WILL…) or the command
    uint8_t option = 0;            // the option (negotiations, subnegotiations)
    std::vector<uint8_t> payload;  // subnegotiation bytes, IAC undoubled
    bool truncated = false;        // the payload was longer than kMaxPayload
    bool operator==(const TelnetEvent&) const = default;
};

class TelnetReader {
public:
    // Longer subnegotiations are cut here: no COM port answer needs more, and
    // a garbage stream must not grow memory.
    static constexpr size_t kMaxPayload = 256;

    // Appends the data bytes of `in` to `data` and its events to `events`.
    void feed(std::span<const uint8_t> in, std::vector<uint8_t>& data, std::vector<TelnetEvent>& events);

private:
    enum class State : uint8_t { Data, Iac, Verb, SubOption, Sub, SubIac };
    State state_ = State::Data;
    uint8_t verb_ = 0;
    TelnetEvent sub_;
};

// Doubles every IAC of `in`, appended to `out`.
void AppendEscaped(std::span<const uint8_t> in, std::vector<uint8_t>& out);

}  // namespace zel::net
