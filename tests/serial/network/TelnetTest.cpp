// SPDX-License-Identifier: GPL-3.0-or-later
// The Telnet/COM port option layer on its own: the stream split into data
// and events however it is cut, the client's negotiation, the commands it
// sends and the meaning of the server's answers; a connection's link with
// its bounds against a server that misbehaves.
#include "serial/network/NetworkAddress.h"
#include "serial/network/NetworkLink.h"
#include "serial/network/Rfc2217Client.h"
#include "serial/network/TelnetProtocol.h"
#include "serial/network/TelnetReader.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace zel::net;
using Bytes = std::vector<uint8_t>;

namespace {

// Collects what the reader gives out over all pieces of one input. Data and events land in
// separate lists, so a test can check the order within each list but not where an event fell
// between data bytes.
struct Split {
    Bytes data;
    std::vector<TelnetEvent> events;
};

// One reader takes all the pieces, so a command cut in two is finished from the state the reader
// kept. `piece` must be above zero, or the loop would never advance. The last piece is shortened
// to what is left, since a subspan past the end is undefined: 12 bytes in pieces of 5 go in as 5,
// 5 and 2.
Split feedInPieces(const Bytes& in, size_t piece) {
    TelnetReader reader;
    Split out;
    for (size_t i = 0; i < in.size(); i += piece) {
        const size_t n = std::min(piece, in.size() - i);
        reader.feed(std::span(in).subspan(i, n), out.data, out.events);
    }
    return out;
}

TelnetEvent negotiation(uint8_t verb, uint8_t option) {
    return {TelnetEvent::Kind::Negotiation, verb, option, {}, false};
}
// The payload is given as the reader reports it: without the IAC SB and IAC SE around it, and with
// a doubled 255 already folded into one.
TelnetEvent sub(uint8_t option, Bytes payload) {
    return {TelnetEvent::Kind::Subnegotiation, kTelnetSB, option, std::move(payload), false};
}

}  // namespace

TEST(TelnetReader, SplitsDataAndEventsTheSameForEveryCut) {
    struct Case {
        const char* what;
        Bytes in;
        Bytes data;
        std::vector<TelnetEvent> events;
    };
    // In the COM port row, 255 250 44 opens the subnegotiation, 255 255 inside it becomes a single
    // 255, and 255 240 closes it, so 'z' is data again. The last row ends on a lone 255, which may
    // yet become a command or an escaped byte, so it shows up neither as data nor as an event.
    const Case cases[] = {
        {"plain data", {'a', 0, 'b'}, {'a', 0, 'b'}, {}},
        {"doubled IAC is one 0xFF", {'x', 255, 255, 'y'}, {'x', 255, 'y'}, {}},
        {"negotiation between data", {'a', 255, 251, 0, 'b'}, {'a', 'b'}, {negotiation(kTelnetWILL, 0)}},
        {"COM port answer with an IAC in its value",
         {255, 250, 44, 101, 0, 0, 255, 255, 0, 255, 240, 'z'},
         {'z'},
         {sub(44, {101, 0, 0, 255, 0})}},
        {"NOP is a command", {255, 241}, {}, {{TelnetEvent::Kind::Command, 241, 0, {}, false}}},
        {"an unfinished command waits", {'q', 255}, {'q'}, {}},
    };
    for (const Case& c : cases) {
        // Pieces of one byte cut between every pair of neighbours, including the two halves of a
        // doubled IAC; the last size feeds the input whole. No input in the table is empty, so the
        // piece size is never zero.
        for (size_t piece : {size_t(1), size_t(2), size_t(3), c.in.size()}) {
            const Split got = feedInPieces(c.in, piece);
            EXPECT_EQ(got.data, c.data) << c.what << ", pieces of " << piece;
            EXPECT_EQ(got.events, c.events) << c.what << ", pieces of " << piece;
        }
    }
}

TEST(TelnetReader, AnEndlessSubnegotiationIsCutNotGrown) {
    Bytes in = {255, 250, 44};
    // The payload is 10,000 bytes, spread over many calls of feed(), so the limit has to hold for
    // the sum of the pieces and not just for one call.
    in.resize(in.size() + 10'000, 7);
    in.insert(in.end(), {255, 240});
    const Split got = feedInPieces(in, 333);
    // An assertion that stops the test, because the next lines index the first event. Exactly one
    // event also shows that the bytes beyond the limit were swallowed up to the closing IAC SE and
    // did not start anything new.
    ASSERT_EQ(got.events.size(), 1u);
    EXPECT_EQ(got.events[0].payload.size(), TelnetReader::kMaxPayload);
    EXPECT_TRUE(got.events[0].truncated);
}

TEST(TelnetReader, EscapingRoundTripsEveryByte) {
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);
    Bytes wire;
    AppendEscaped(all, wire);
    // Of the 256 byte values only 255 is doubled, which makes 257 bytes on the wire.
    EXPECT_EQ(wire.size(), 257u);
    EXPECT_EQ(feedInPieces(wire, 5).data, all);
}

TEST(Rfc2217Client, OffersBinarySuppressGoAheadAndTheComPortOption) {
    Rfc2217Client client;
    const Bytes start = client.start();
    const Split got = feedInPieces(start, start.size());
    // The vectors are compared element by element, so the order of the offers counts too. The
    // modem state mask goes out together with the offer, before the server has answered it. There
    // is no DO for the COM port option, which is why a server's WILL for it is refused in the next
    // test.
    const std::vector<TelnetEvent> expected = {
        negotiation(kTelnetWILL, kOptionBinary),
        negotiation(kTelnetDO, kOptionBinary),
        negotiation(kTelnetWILL, kOptionSuppressGoAhead),
        negotiation(kTelnetDO, kOptionSuppressGoAhead),
        negotiation(kTelnetWILL, kOptionComPort),
        sub(kOptionComPort, {kSetModemStateMask, kWantedModemStateMask}),
    };
    EXPECT_EQ(got.events, expected);
    EXPECT_TRUE(got.data.empty());
}

TEST(Rfc2217Client, AnswersOnlyChangesSoThatNoNegotiationLoops) {
    struct Step {
        uint8_t verb, option;
        Bytes reply;
        // Most steps expect neither flag, so a row names them only where the option is taken up or
        // refused.
        bool accepted = false, refused = false;
    };
    // As ser2net answers the offers, then a few surprises.
    const Step steps[] = {
        {kTelnetDO, kOptionBinary, {}},                         // our WILL acknowledged
        {kTelnetWILL, kOptionBinary, {}},                       // our DO acknowledged
        {kTelnetWILL, kOptionBinary, {}},                       // said again: no reply
        {kTelnetWILL, 1, {255, kTelnetDONT, 1}},                // ECHO: not wanted
        {kTelnetWILL, 1, {}},                                   // asked again: the refusal stands
        {kTelnetDO, 24, {255, kTelnetWONT, 24}},                // terminal type: not offered
        {kTelnetDO, 24, {}},                                    // asked again: the refusal stands
        {kTelnetDONT, 24, {}},                                  // off already
        {kTelnetDO, 24, {}},                                    // nor after that
        {kTelnetWILL, kOptionComPort, {255, kTelnetDONT, 44}},  // the server's side is not wanted
        {kTelnetWILL, kOptionComPort, {}},
        {kTelnetDO, kOptionComPort, {}, true},                // the option taken up
        {kTelnetDO, kOptionComPort, {}},                      // again: nothing new
        {kTelnetWONT, kOptionBinary, {255, kTelnetDONT, 0}},  // they stop: acknowledged once
        {kTelnetWONT, kOptionBinary, {}},
        {kTelnetDONT, kOptionComPort, {255, kTelnetWONT, 44}, false, true},
    };
    Rfc2217Client client;
    client.start();
    // One client goes through all the steps, so each row depends on those before it and they
    // cannot be reordered. The outcome is new for each step; a reply or flag left from an earlier
    // one would otherwise be compared again.
    for (const Step& s : steps) {
        ComPortOutcome o;
        client.handle(negotiation(s.verb, s.option), o);
        EXPECT_EQ(o.reply, s.reply) << int(s.verb) << " " << int(s.option);
        EXPECT_EQ(o.comPortAccepted, s.accepted) << int(s.verb) << " " << int(s.option);
        EXPECT_EQ(o.comPortRefused, s.refused) << int(s.verb) << " " << int(s.option);
    }
    // The client remembers the refusal itself, beyond the outcome of the step that brought it, and
    // does so even though the option had been accepted before.
    EXPECT_TRUE(client.comPortRefused());
}

TEST(Rfc2217Client, ARefusalOfTheOfferIsNoted) {
    Rfc2217Client client;
    client.start();
    ComPortOutcome o;
    // The offer is still open here, so DONT merely declines it. In the last step of the test above
    // the option was already in use, and there the same command has to be acknowledged with WONT.
    client.handle(negotiation(kTelnetDONT, kOptionComPort), o);
    EXPECT_TRUE(o.comPortRefused);
    EXPECT_TRUE(o.reply.empty());  // a refused offer needs no answer
}

TEST(Rfc2217Client, ReadsTheServersAnswersAndNotifications) {
    struct Case {
        Bytes payload;
        // An empty optional means that the outcome must leave the field unset, so each row also
        // checks that an answer does not touch the fields it has nothing to do with.
        std::optional<uint8_t> answered;
        std::optional<uint32_t> baud;
        std::optional<uint8_t> modem;
        std::optional<bool> suspended;
        bool malformed = false;
    };
    // A baud rate is four bytes, most significant first: 0, 0, 0xE1, 0 is 225 * 256 = 57600. With
    // two of them missing the answer is malformed and counts as no answer at all. The rows with
    // 105 share one command, and its value decides which request was answered: 3 is flow control,
    // 8 is DTR, 12 is RTS and 5 is break.
    const Case cases[] = {
        {{101, 0, 0, 0xE1, 0}, kSetBaudRate, 57600u, {}, {}},
        {{101, 0, 0}, {}, {}, {}, {}, true},
        {{102, 8}, kSetDataSize, {}, {}, {}},
        {{105, 3}, kSetControl, {}, {}, {}},
        {{105, 8}, kRequestDtr, {}, {}, {}},
        {{105, 12}, kRequestRts, {}, {}, {}},
        {{105, 5}, kRequestBreak, {}, {}, {}},
        {{107, 0xB0}, {}, {}, uint8_t(0xB0), {}},
        {{108}, {}, {}, {}, true},
        {{109}, {}, {}, {}, false},
        {{112, 3}, kPurgeData, {}, {}, {}},
        {{7, 1}, {}, {}, {}, {}},  // a client command from the server: ignored
        {{250}, {}, {}, {}, {}},   // unknown
        {{}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Rfc2217Client client;
        ComPortOutcome o;
        client.handle(sub(kOptionComPort, c.payload), o);
        // An empty payload has no first byte to read, so the failure message shows -1 for it.
        const int first = c.payload.empty() ? -1 : c.payload[0];
        EXPECT_EQ(o.answered, c.answered) << first;
        EXPECT_EQ(o.baudRateInUse, c.baud) << first;
        EXPECT_EQ(o.modemState, c.modem) << first;
        EXPECT_EQ(o.suspended, c.suspended) << first;
        EXPECT_EQ(o.malformed, c.malformed) << first;
    }
}

TEST(Rfc2217Client, SettingsBecomeTheCommandsInOrder) {
    struct Case {
        ComPortSettings settings;
        Bytes baud;
        uint8_t parity, stop, flow;
    };
    // The settings are baud rate, stop bits, parity and hardware flow control, in that order.
    // 115200 is 0x0001C200 and goes out as 0, 1, 0xC2, 0. In the last row a rate of 0 becomes 1, 7
    // stop bits become one, and parity 9 becomes none.
    const Case cases[] = {
        {{9600, 1, 0, false}, {0, 0, 0x25, 0x80}, kParityNone, kStopOne, kControlNoFlow},
        {{115200, 2, 1, true}, {0, 1, 0xC2, 0}, kParityOdd, kStopTwo, kControlHardwareFlow},
        {{255, 1, 2, false}, {0, 0, 0, 255}, kParityEven, kStopOne, kControlNoFlow},  // an IAC in the value
        {{0, 7, 9, false}, {0, 0, 0, 1}, kParityNone, kStopOne, kControlNoFlow},      // nonsense made harmless
    };
    for (const Case& c : cases) {
        // Reading the bytes back through the reader undoes the escaping, so the row with 255 in
        // its baud rate can be compared with the plain value.
        const Split got = feedInPieces(ComPortSettingsBytes(c.settings), 4);
        Bytes baud = {kSetBaudRate};
        baud.insert(baud.end(), c.baud.begin(), c.baud.end());
        const std::vector<TelnetEvent> expected = {
            sub(44, baud),
            sub(44, {kSetDataSize, 8}),
            sub(44, {kSetParity, c.parity}),
            sub(44, {kSetStopSize, c.stop}),
            sub(44, {kSetControl, c.flow}),
        };
        EXPECT_EQ(got.events, expected) << c.settings.baudRate;
    }
    const Split lines = feedInPieces(ComPortModemLineBytes(true, false), 100);
    EXPECT_EQ(lines.events, (std::vector<TelnetEvent>{sub(44, {kSetControl, kControlDtrOn}),
                                                      sub(44, {kSetControl, kControlRtsOff})}));
}

TEST(PendingAnswers, NamesARequestLeftUnansweredOnce) {
    PendingAnswers pending;
    pending.sent(kSetControl, 1000);
    pending.sent(kSetBaudRate, 1000);
    pending.answered(kSetBaudRate);
    // At 1900 the control request has waited 900 of the 1000 allowed. At 2100 it has waited 1100
    // and is named; the baud rate, sent at the same time, was answered and is not. Naming a
    // request takes it off the list, so 9000 finds nothing.
    EXPECT_EQ(pending.overdue(1900, 1000), std::nullopt);
    EXPECT_EQ(pending.overdue(2100, 1000), std::optional<uint8_t>(kSetControl));
    EXPECT_EQ(pending.overdue(9000, 1000), std::nullopt);
    // Any times at all: no overflow, no false alarm from a clock that went back.
    pending.sent(kPurgeData, INT64_MAX);
    // Subtracting the sending time from this clock would not fit into 64 bits. In the next line
    // the two times are equal, so nothing has been waited yet.
    EXPECT_EQ(pending.overdue(INT64_MIN, 1000), std::nullopt);
    EXPECT_EQ(pending.overdue(INT64_MAX, INT64_MAX), std::nullopt);
    pending.sent(255, 0);  // no such request: ignored
    // The answer to a flow-control change is not one to DTR.
    pending.sent(kRequestDtr, 0);
    // Flow control and DTR go out under the same command byte, so the key is made from command and
    // value. Were the command alone the key, this answer would clear the DTR request and the next
    // line would find nothing overdue.
    pending.answered(RequestKeyOf(kSetControl, kControlHardwareFlow));
    EXPECT_EQ(pending.overdue(2000, 1000), std::optional<uint8_t>(kRequestDtr));
}

TEST(NetworkAddress, ParsesTheNamesUsersWrite) {
    struct Case {
        const char* text;
        std::optional<NetworkAddress> parsed;
        // Read only where parsing succeeds, so the refused rows leave it out.
        const char* url = "";
    };
    const Case cases[] = {
        {"rfc2217://lab-pi:4001", NetworkAddress{NetworkKind::Rfc2217, "lab-pi", 4001}, "rfc2217://lab-pi:4001"},
        {"RFC2217://Lab-Pi.local:4001/", NetworkAddress{NetworkKind::Rfc2217, "lab-pi.local", 4001},
         "rfc2217://lab-pi.local:4001"},
        {"tcp://192.168.1.20:23", NetworkAddress{NetworkKind::RawTcp, "192.168.1.20", 23}, "tcp://192.168.1.20:23"},
        {"tcp://[::1]:7000", NetworkAddress{NetworkKind::RawTcp, "::1", 7000}, "tcp://[::1]:7000"},
        {"rfc2217://[fe80::1]:65535", NetworkAddress{NetworkKind::Rfc2217, "fe80::1", 65535},
         "rfc2217://[fe80::1]:65535"},
        {"rfc2217://host", std::nullopt},
        {"rfc2217://host:0", std::nullopt},
        {"rfc2217://host:65536", std::nullopt},
        {"rfc2217://host:99999999999", std::nullopt},
        {"rfc2217://:4000", std::nullopt},
        {"tcp://::1:7000", std::nullopt},  // IPv6 needs brackets
        {"tcp://[::1]7000", std::nullopt},
        {"tcp://[]:7000", std::nullopt},
        {"tcp://a b:1", std::nullopt},
        {"telnet://host:23", std::nullopt},
        {"/dev/ttyUSB0", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseNetworkAddress(c.text);
        EXPECT_EQ(got, c.parsed) << c.text;
        if (got) {
            // The URL is the normal form and not the text as typed: scheme and host in lower case,
            // no slash at the end, and the brackets put back around an IPv6 address.
            EXPECT_EQ(got->url(), c.url) << c.text;
        }
    }
    // Only the start of the text counts here. This one has no port, which ParseNetworkAddress
    // requires.
    EXPECT_TRUE(LooksLikeNetworkAddress("TCP://x"));
    EXPECT_FALSE(LooksLikeNetworkAddress("/dev/pts/3"));
    EXPECT_EQ(ParseNetworkAddress("tcp://" + std::string(300, 'a') + ":1"), std::nullopt);
}

namespace {

// The URL has to be one that parses, since the result is dereferenced unchecked.
NetworkLink linkTo(const char* url) { return NetworkLink(*ParseNetworkAddress(url)); }

}  // namespace

TEST(NetworkLink, TheWireIsBoundedAndEachRunOfDropsIsLoggedOnce) {
    zel::LogCapture log;
    NetworkLink link = linkTo("rfc2217://host:1");
    const Bytes quarter(kWireCapacity / 4, 'd');
    // Four quarters fill the wire to its last byte, and the fourth is still accepted: the limit
    // itself is allowed.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(link.appendWire(quarter, 0));
    const Bytes reply = {255, kTelnetWONT, 7}, other = {255, kTelnetWONT, 9};
    // A run of drops: the wire keeps what it had, the log says so once.
    EXPECT_FALSE(link.appendWire(reply, 0));
    // Ten milliseconds later and still without room, this drop belongs to the same run and adds no
    // line to the log.
    EXPECT_FALSE(link.appendWire(other, 10));
    EXPECT_EQ(link.wireWaiting(), kWireCapacity);
    const std::string dropping =
        "Telnet: rfc2217://host:1 reads nothing; replies and commands beyond 256 KiB waiting are dropped until it does";
    EXPECT_EQ(log.lines(), std::vector<std::string>{dropping});
    // Room again: the run is over, what comes now fits.
    link.wireSent(3);
    // Three bytes were sent and three come in, so the wire is exactly full again. This success is
    // what ends the first run of drops.
    EXPECT_TRUE(link.appendWire(other, 20));
    EXPECT_EQ(link.wireWaiting(), kWireCapacity);
    // The next run is a line of its own.
    EXPECT_FALSE(link.appendWire(reply, 2000));
    EXPECT_EQ(log.count(dropping), 2u);
    // What went onto the wire went in order, the dropped bytes nowhere.
    link.wireSent(kWireCapacity - 3);
    // In all, the capacity plus 3 bytes were accepted and the capacity has been sent, so the three
    // left are those appended last.
    EXPECT_EQ(Bytes(link.wireNext().begin(), link.wireNext().end()), other);
    // With room, replies go on the wire again.
    EXPECT_TRUE(link.appendWire(reply, 2000));
    EXPECT_EQ(link.wireWaiting(), 6u);
    // A third run within the same second is counted, and told when the
    // connection ends.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(link.appendWire(quarter, 2100));
    // Six bytes are waiting and three quarters come to 196,608, together 196,614. A fourth quarter
    // of 65,536 would make 262,150, which is 6 more than the 262,144 of the capacity, so it is
    // dropped whole.
    EXPECT_FALSE(link.appendWire(quarter, 2100));
    EXPECT_EQ(log.count(dropping), 2u);
    link.dropWire();
    EXPECT_EQ(log.count(dropping), 3u);
    EXPECT_EQ(link.wireWaiting(), 0u);
}

TEST(NetworkLink, AServerNegotiatingWithoutEndIsToldFromABusyOne) {
    struct Case {
        const char* what;
        int commands;
        // Zero gives all commands the same time, so they fall into one second. The slow case
        // spaces them so that about half the limit comes in a second, and stays allowed however
        // long it goes on.
        int64_t apartMs;
        bool endless;
    };
    // Each command flips BINARY, so that every one of them wants a reply.
    const Case cases[] = {
        {"the most in one second", kMostNegotiationsPerSecond, 0, false},
        {"one more", kMostNegotiationsPerSecond + 1, 0, true},
        {"a flood", 100'000, 0, true},
        {"a slow loop for minutes", 10'000, 1000 / (kMostNegotiationsPerSecond / 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkLink link = linkTo("rfc2217://host:1");
        link.openingBytes({}, 0);
        bool endless = false;
        size_t replies = 0;
        // The loop ends at the first report, as a connection would be given up there, so the
        // replies counted are those up to and including that call.
        for (int i = 0; i < c.commands && !endless; ++i) {
            const Bytes command = {255, uint8_t(i % 2 ? kTelnetDO : kTelnetDONT), kOptionBinary};
            NetworkLink::Received r;
            link.received(command, r, i * c.apartMs);
            endless = r.endlessNegotiation;
            replies += r.reply.size();
        }
        EXPECT_EQ(endless, c.endless);
        // Nothing is answered past the limit.
        EXPECT_LE(replies, 3u * (c.endless ? kMostNegotiationsPerSecond : c.commands));
    }
}

TEST(NetworkLink, AServerThatTakesAndRefusesTheComPortOptionByTurnsIsToldOnce) {
    NetworkLink link = linkTo("rfc2217://host:1");
    link.openingBytes({}, 0);
    int refusals = 0;
    for (int i = 0; i < 20; ++i) {
        // A new result for each round, so a refusal is counted in the round that reports it.
        NetworkLink::Received r;
        link.received(Bytes{255, kTelnetDO, kOptionComPort, 255, kTelnetDONT, kOptionComPort}, r, i * 1000);
        refusals += r.comPortRefused;
        // Two commands a second stay far below the limit, so the repetition has to be caught by
        // remembering the refusal and not by the count of negotiations.
        EXPECT_FALSE(r.endlessNegotiation);
    }
    EXPECT_EQ(refusals, 1);
}
