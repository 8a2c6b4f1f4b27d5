// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/Rfc2217Client.h"

#include "serial/network/TelnetProtocol.h"

#include <array>

namespace zel::net {

namespace {

// Holds the protocol logic of the COM port client: bytes to send are built as vectors, and parsed
// Telnet events are turned into a ComPortOutcome. start() puts the offered options into WantYes,
// so that negotiate() can later tell the server's consent from a fresh request. handle() passes
// negotiations to negotiate() and COM port subnegotiations to comPortAnswer(). PendingAnswers
// files requests under the same keys that comPortAnswer() reports in `answered`, so an answer can
// be matched to the slot it clears.
void appendNegotiation(std::vector<uint8_t>& out, uint8_t verb, uint8_t option) {
    out.insert(out.end(), {kTelnetIAC, verb, option});
}

// Payload length of each server answer, by client command.
constexpr std::array<uint8_t, kComPortCommandCount> kAnswerLength = {
    0,  // SIGNATURE: any text
    4,  // SET-BAUDRATE
    1, 1, 1, 1, 1, 1,
    0,  // FLOWCONTROL-SUSPEND
    0,  // FLOWCONTROL-RESUME
    1, 1, 1,
};

// Indexed by RequestKey: the commands 0 to 12 first, then the three SET-CONTROL groups, so key 14
// is "SET-CONTROL (DTR)". The order must follow the enum.
constexpr std::array<const char*, kRequestKeyCount> kRequestNames = {
    "SIGNATURE",           "SET-BAUDRATE",        "SET-DATASIZE",       "SET-PARITY",
    "SET-STOPSIZE",        "SET-CONTROL",         "NOTIFY-LINESTATE",   "NOTIFY-MODEMSTATE",
    "FLOWCONTROL-SUSPEND", "FLOWCONTROL-RESUME",  "SET-LINESTATE-MASK", "SET-MODEMSTATE-MASK",
    "PURGE-DATA",          "SET-CONTROL (BREAK)", "SET-CONTROL (DTR)",  "SET-CONTROL (RTS)",
};

// SET-CONTROL values by what they control (RFC 2217): 4-6 BREAK, 7-9 DTR,
// 10-12 RTS; the rest are flow control.
struct ControlGroup {
    // Both ends of the range belong to the group.
    uint8_t first, last, key;
};
constexpr ControlGroup kControlGroups[] = {
    {4, 6, kRequestBreak},
    {7, 9, kRequestDtr},
    {10, 12, kRequestRts},
};

}  // namespace

// WantYes is set along with each offer: the server's DO or WILL then counts as the answer to it
// and gets no reply. Left at No, that consent would be answered with a second WILL or DO.
std::vector<uint8_t> Rfc2217Client::start() {
    std::vector<uint8_t> out;
    for (Option* o : {&binary_, &suppressGoAhead_}) {
        o->ours = OptionState::WantYes;
        o->theirs = OptionState::WantYes;
        appendNegotiation(out, kTelnetWILL, o->code);
        appendNegotiation(out, kTelnetDO, o->code);
    }
    comPort_ = OptionState::WantYes;
    // Without this flag comPortRefused() could not tell a refusal from a connection that has not
    // asked yet, since comPort_ is No in both.
    comPortAsked_ = true;
    appendNegotiation(out, kTelnetWILL, kOptionComPort);
    // The mask goes out in the same batch as the offers, before the server has agreed to the
    // option.
    const uint8_t mask = kWantedModemStateMask;
    const std::vector<uint8_t> maskBytes = ComPortCommandBytes(kSetModemStateMask, std::span(&mask, 1));
    out.insert(out.end(), maskBytes.begin(), maskBytes.end());
    return out;
}

// The COM port option is not found here, because its state is kept in comPort_ and only for our
// side. negotiate() therefore checks it before `known` for DO and DONT.
Rfc2217Client::Option* Rfc2217Client::find(uint8_t option) {
    if (option == kOptionBinary) return &binary_;
    if (option == kOptionSuppressGoAhead) return &suppressGoAhead_;
    return nullptr;
}

void Rfc2217Client::handle(const TelnetEvent& event, ComPortOutcome& outcome) {
    switch (event.kind) {
    case TelnetEvent::Kind::Negotiation: negotiate(event.code, event.option, outcome); break;
    case TelnetEvent::Kind::Subnegotiation:
        if (event.option == kOptionComPort) comPortAnswer(event.payload, outcome);
        break;
    case TelnetEvent::Kind::Command: break;
    }
}

// Each side answers only a change of state (RFC 1143), so that two peers
// never loop on one option. An option we do not know stays refused for the
// whole connection, so a request for it is refused once: asked again, the
// answer would change nothing, and a request for the state in force goes
// unanswered (RFC 854).
void Rfc2217Client::negotiate(uint8_t verb, uint8_t option, ComPortOutcome& outcome) {
    Option* known = find(option);
    switch (verb) {
    case kTelnetDO:
        if (option == kOptionComPort) {
            // A reply is due only from No, when the server asks by itself. From WantYes the DO
            // answers our own WILL.
            if (comPort_ == OptionState::No) appendNegotiation(outcome.reply, kTelnetWILL, option);
            // Reported on the change to Yes only, so a repeated DO does not announce the option
            // again.
            if (comPort_ != OptionState::Yes) outcome.comPortAccepted = true;
            comPort_ = OptionState::Yes;
        } else if (known) {
            if (known->ours == OptionState::No) appendNegotiation(outcome.reply, kTelnetWILL, option);
            known->ours = OptionState::Yes;
        } else if (!refusedOurs_[option]) {
            appendNegotiation(outcome.reply, kTelnetWONT, option);
            refusedOurs_[option] = true;
        }
        break;
    case kTelnetDONT:
        if (option == kOptionComPort) {
            if (comPort_ == OptionState::Yes) appendNegotiation(outcome.reply, kTelnetWONT, option);
            // A DONT in WantYes refuses our offer: it is reported but not answered. In Yes it
            // withdraws the option, which is both reported and confirmed with WONT.
            if (comPort_ != OptionState::No) outcome.comPortRefused = true;
            comPort_ = OptionState::No;
        } else if (known) {
            if (known->ours == OptionState::Yes) appendNegotiation(outcome.reply, kTelnetWONT, option);
            known->ours = OptionState::No;
        }
        break;
    case kTelnetWILL:
        // A server's WILL for the COM port option lands in the refusing branch, as find() does not
        // know it: we offer that option and do not ask the server for it.
        if (known) {
            if (known->theirs == OptionState::No) appendNegotiation(outcome.reply, kTelnetDO, option);
            known->theirs = OptionState::Yes;
        } else if (!refusedTheirs_[option]) {
            appendNegotiation(outcome.reply, kTelnetDONT, option);
            refusedTheirs_[option] = true;
        }
        break;
    case kTelnetWONT:
        if (known) {
            if (known->theirs == OptionState::Yes) appendNegotiation(outcome.reply, kTelnetDONT, option);
            known->theirs = OptionState::No;
        }
        break;
    default: break;
    }
}

void Rfc2217Client::comPortAnswer(std::span<const uint8_t> payload, ComPortOutcome& outcome) {
    // Codes below 100 are not server answers; this test also keeps the subtraction from wrapping
    // around.
    if (payload.empty() || payload[0] < kServerAnswerOffset) return;
    const uint8_t command = payload[0] - kServerAnswerOffset;
    if (command >= kComPortCommandCount) return;
    const std::span<const uint8_t> value = payload.subspan(1);
    // Checked before the switch, which reads value[0] to value[3] without further tests. Longer
    // values pass, and their extra bytes are ignored.
    if (value.size() < kAnswerLength[command]) {
        outcome.malformed = true;
        return;
    }
    switch (command) {
    case kSetBaudRate:
        // Big-endian. Each byte is widened first, because a byte shifted by 24 as a signed int
        // could overflow.
        outcome.baudRateInUse =
            uint32_t(value[0]) << 24 | uint32_t(value[1]) << 16 | uint32_t(value[2]) << 8 | value[3];
        break;
    // Returning here leaves `answered` unset, so a notification does not clear a waiting request.
    case kNotifyModemState: outcome.modemState = value[0]; return;  // a notification, not an answer
    case kNotifyLineState: return;
    case kFlowControlSuspend: outcome.suspended = true; return;
    case kFlowControlResume: outcome.suspended = false; return;
    default: break;
    }
    // A SIGNATURE answer may have no value at all, hence the test for empty. Example: the payload
    // 105, 8 becomes command 5 with value 8, which is the key for DTR.
    outcome.answered = RequestKeyOf(command, value.empty() ? 0 : value[0]);
}

// Only SET-CONTROL is split by value: 11 gives kRequestRts, while the flow control value 3 stays
// kSetControl.
uint8_t RequestKeyOf(uint8_t command, uint8_t value) {
    if (command != kSetControl) return command;
    for (const ControlGroup& g : kControlGroups)
        if (value >= g.first && value <= g.last) return g.key;
    return kSetControl;
}

// The value must be escaped: speed 255 ends in the byte 0xFF, which alone would be read as the
// start of a Telnet command. The framing IACs are added unescaped for the same reason.
std::vector<uint8_t> ComPortCommandBytes(uint8_t command, std::span<const uint8_t> value) {
    std::vector<uint8_t> out = {kTelnetIAC, kTelnetSB, kOptionComPort};
    AppendEscaped(std::span(&command, 1), out);
    AppendEscaped(value, out);
    out.insert(out.end(), {kTelnetIAC, kTelnetSE});
    return out;
}

std::vector<uint8_t> ComPortSettingsBytes(const ComPortSettings& s) {
    std::vector<uint8_t> out;
    auto add = [&out](uint8_t command, std::span<const uint8_t> value) {
        const std::vector<uint8_t> bytes = ComPortCommandBytes(command, value);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    // 0 asks the server for its speed instead of setting one.
    const uint32_t rate = s.baudRate == 0 ? 1 : s.baudRate;
    // Most significant byte first: 115200 is 0x0001C200 and goes out as 00 01 C2 00.
    const uint8_t baud[4] = {uint8_t(rate >> 24), uint8_t(rate >> 16), uint8_t(rate >> 8), uint8_t(rate)};
    add(kSetBaudRate, baud);
    const uint8_t dataSize = 8;
    add(kSetDataSize, std::span(&dataSize, 1));
    // The settings and the protocol number parity differently: 1 (odd) is sent as 2, 2 (even) as
    // 3, and any other value as 1 for none.
    const uint8_t parity = s.parity == 1 ? kParityOdd : s.parity == 2 ? kParityEven : kParityNone;
    add(kSetParity, std::span(&parity, 1));
    const uint8_t stop = s.stopBits == 2 ? kStopTwo : kStopOne;
    add(kSetStopSize, std::span(&stop, 1));
    const uint8_t flow = s.rtsCts ? kControlHardwareFlow : kControlNoFlow;
    add(kSetControl, std::span(&flow, 1));
    return out;
}

// Two separate commands, DTR first, so each gets its own key in kModemLineRequests.
std::vector<uint8_t> ComPortModemLineBytes(bool dtr, bool rts) {
    const uint8_t d = dtr ? kControlDtrOn : kControlDtrOff;
    const uint8_t r = rts ? kControlRtsOn : kControlRtsOff;
    std::vector<uint8_t> out = ComPortCommandBytes(kSetControl, std::span(&d, 1));
    const std::vector<uint8_t> second = ComPortCommandBytes(kSetControl, std::span(&r, 1));
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

std::vector<uint8_t> ComPortBreakBytes(bool on) {
    const uint8_t value = on ? kControlBreakOn : kControlBreakOff;
    return ComPortCommandBytes(kSetControl, std::span(&value, 1));
}

std::vector<uint8_t> ComPortPurgeBytes(ComPortPurge what) {
    const uint8_t value = what;
    return ComPortCommandBytes(kPurgeData, std::span(&value, 1));
}

// A slot in use is left alone: a repeated request keeps the time of the first one, so steady
// resending cannot postpone its deadline. A slot given up is not started again either, until
// answered() empties it.
void PendingAnswers::sent(uint8_t command, int64_t nowMs) {
    if (command >= kRequestKeyCount || slots_[command].wait != Wait::None) return;
    slots_[command] = {Wait::Waiting, nowMs};
}

void PendingAnswers::answered(uint8_t command) {
    if (command < kRequestKeyCount) slots_[command] = {};
}

// Goes by key, not by age, and returns one request per call; further overdue ones need further
// calls. With a limit of 3000, a request sent at 1000 is still in time at 4000 and overdue at
// 4001.
std::optional<uint8_t> PendingAnswers::overdue(int64_t nowMs, int64_t limitMs) {
    for (uint8_t c = 0; c < kRequestKeyCount; ++c) {
        Slot& slot = slots_[c];
        // Skipping times at or before sentAt also keeps the unsigned difference from wrapping to a
        // huge wait if the caller's time goes back.
        if (slot.wait != Wait::Waiting || nowMs <= slot.sentAt) continue;
        // Unsigned: any two times subtract without overflow.
        const uint64_t waited = static_cast<uint64_t>(nowMs) - static_cast<uint64_t>(slot.sentAt);
        if (limitMs < 0 || waited > static_cast<uint64_t>(limitMs)) {
            // Kept as given up until answered, so that it is named once.
            slot.wait = Wait::GivenUp;
            return c;
        }
    }
    return std::nullopt;
}

const char* RequestName(uint8_t key) { return key < kRequestKeyCount ? kRequestNames[key] : "?"; }

}  // namespace zel::net
