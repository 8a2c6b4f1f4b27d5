// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/TelnetReader.h"

#include "serial/network/TelnetProtocol.h"

namespace zel::net {

namespace {
// Separates Telnet data from protocol events with a state machine that takes one byte at a time.
// Because state_, verb_ and sub_ outlive a call, a command or subnegotiation may be split between
// two calls of feed(). AppendEscaped() is the opposite direction: it doubles IAC bytes so that a
// reader like this one gets them back as data.
bool isNegotiationVerb(uint8_t b) { return b >= kTelnetWILL && b <= kTelnetDONT; }
}  // namespace

// Data and events go to separate vectors, each in order of arrival; where an event stood between
// the data bytes is not recorded.
void TelnetReader::feed(std::span<const uint8_t> in, std::vector<uint8_t>& data, std::vector<TelnetEvent>& events) {
    for (const uint8_t b : in) {
        switch (state_) {
        case State::Data:
            if (b == kTelnetIAC)
                state_ = State::Iac;
            else
                data.push_back(b);
            break;
        case State::Iac:
            if (b == kTelnetIAC) {
                data.push_back(b);
                state_ = State::Data;
            } else if (isNegotiationVerb(b)) {
                verb_ = b;
                state_ = State::Verb;
            } else if (b == kTelnetSB) {
                state_ = State::SubOption;
            } else {
                // SE outside a subnegotiation is a command like any other.
                events.push_back({TelnetEvent::Kind::Command, b, 0, {}, false});
                state_ = State::Data;
            }
            break;
        case State::Verb:
            events.push_back({TelnetEvent::Kind::Negotiation, verb_, b, {}, false});
            state_ = State::Data;
            break;
        case State::SubOption:
            // Assigning a whole new event also clears the payload and the truncated flag.
            sub_ = {TelnetEvent::Kind::Subnegotiation, kTelnetSB, b, {}, false};
            state_ = State::Sub;
            break;
        case State::Sub:
            if (b == kTelnetIAC) {
                state_ = State::SubIac;
            } else if (sub_.payload.size() < kMaxPayload) {
                sub_.payload.push_back(b);
            } else {
                // The rest is dropped but still scanned for IAC SE: of 300 payload bytes 256 are
                // kept, and the event still ends where it should.
                sub_.truncated = true;
            }
            break;
        case State::SubIac:
            if (b == kTelnetSE) {
                events.push_back(std::move(sub_));
                // A moved-from event has no dependable content, so it is reset.
                sub_ = {};
                state_ = State::Data;
            } else {
                // A doubled IAC is a payload byte; any other byte after an
                // IAC inside a subnegotiation is malformed and kept as it is.
                if (sub_.payload.size() < kMaxPayload)
                    sub_.payload.push_back(b);
                else
                    sub_.truncated = true;
                state_ = State::Sub;
            }
            break;
        }
    }
}

void AppendEscaped(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
    // Room for the usual case; doubled bytes may make the vector grow again.
    out.reserve(out.size() + in.size());
    for (const uint8_t b : in) {
        out.push_back(b);
        if (b == kTelnetIAC) out.push_back(b);
    }
}

}  // namespace zel::net
