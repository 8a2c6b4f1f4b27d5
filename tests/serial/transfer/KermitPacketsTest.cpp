// SPDX-License-Identifier: GPL-3.0-or-later
// The far end's Kermit packets on their way to gkermit: file headers that
// name a folder stop there, however they are encoded or cut into pieces;
// everything else passes unchanged.
#include "serial/transfer/KermitPackets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A packet with the one-character block check, built as the protocol
// describes it (independent of the code under test).
Bytes packet(char type, const std::string& data, int sequence = 1) {
    Bytes p = {0x01, static_cast<uint8_t>(32 + 3 + data.size()), static_cast<uint8_t>(32 + sequence),
               static_cast<uint8_t>(type)};
    p.insert(p.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (size_t i = 1; i < p.size(); ++i) sum += p[i];
    p.push_back(static_cast<uint8_t>(32 + ((sum + ((sum & 0xC0) >> 6)) & 0x3F)));
    p.push_back('\r');
    return p;
}

// What gkermit itself sent (CRC checks): its Send-Init, and a header for
// "-P -a ../boese.bin".
const std::string kGkermitInit = "\x01"
                                 "9 S~' @-#Y3~*!J*0+++N\"U1AT\r";
const std::string kGkermitEscape = "\x01"
                                   "1!F../boese.bin-4M\r";
const std::string kGkermitPlain = "\x01"
                                  "*!Ft.txt(>R\r";

struct Fed {
    Bytes out;
    bool error = false;
    std::optional<std::string> refused;
};

// Fed in pieces of `piece` bytes.
Fed feed(const Bytes& in, size_t piece) {
    KermitInbound inbound;
    Fed fed;
    for (size_t at = 0; at < in.size(); at += piece)
        inbound.feed(std::span(in).subspan(at, std::min(piece, in.size() - at)), fed.out);
    fed.error = inbound.errorSeen();
    fed.refused = inbound.refusedName();
    return fed;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(KermitInbound, AFileHeaderNamingAFolderStopsThereEncodedAnyWay) {
    const Bytes repeatInit = packet('S', "~* @-#Y1~", 0);  // repeat prefix '~'
    const struct {
        const char* what;
        Bytes stream;
        std::optional<std::string> refused;
    } cases[] = {
        {"gkermit's own", bytesOf(kGkermitInit + kGkermitEscape), "../boese.bin"},
        {"gkermit's plain name", bytesOf(kGkermitInit + kGkermitPlain), std::nullopt},
        {"absolute", packet('F', "/etc/passwd"), "/etc/passwd"},
        {"the slash as a control prefix hides it", packet('F', "a#ob"), "a/b"},
        {"the prefix itself stays", packet('F', "a##ob"), std::nullopt},
        {"dots alone", packet('F', ".."), ".."},
        {"three dots are a name", packet('F', "..."), std::nullopt},
        {"two dots by repeat", joined({repeatInit, packet('F', "~\".")}), ".."},
        {"a folder by repeat", joined({repeatInit, packet('F', "a~\"/")}), "a//"},
        {"a data packet with slashes is data", packet('D', "../../x"), std::nullopt},
        {"a header whose check fails is gkermit's to drop",
         [] {
             Bytes p = packet('F', "../x");
             p[p.size() - 2] ^= 1;
             return p;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t{1}, size_t{3}, c.stream.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            const Fed fed = feed(c.stream, piece);
            EXPECT_EQ(fed.refused, c.refused);
            if (!c.refused) EXPECT_EQ(fed.out, c.stream);
            // Nothing of the refused header reaches the program.
            if (c.refused) EXPECT_LT(fed.out.size(), c.stream.size());
        }
    }
}

TEST(KermitInbound, BytesBetweenPacketsPassAndABrokenPacketGoesOnWhenTheNextBegins) {
    const Bytes data = packet('D', "hallo");
    // A packet cut off by a new mark still reaches the program, whole
    // packets after it and text between them too.
    const Bytes stream = joined({bytesOf("login: "), Bytes(data.begin(), data.begin() + 4), data, bytesOf("\r\n$ ")});
    const Fed fed = feed(stream, 2);
    EXPECT_EQ(fed.out, stream);
    EXPECT_FALSE(fed.error);
    EXPECT_FALSE(fed.refused);
}

TEST(KermitInbound, OurCancelIsAnErrorPacketTheFarEndTakesAndThreeInterrupts) {
    const Bytes cancel = KermitCancelBytes("Transfer cancelled");
    // Whatever block check was agreed, one of the packets fits it.
    const Fed fed = feed(cancel, 5);
    EXPECT_TRUE(fed.error);
    EXPECT_EQ(fed.out, cancel);
    ASSERT_GE(cancel.size(), kKermitInterrupts);
    EXPECT_EQ(Bytes(cancel.end() - kKermitInterrupts, cancel.end()), Bytes(kKermitInterrupts, kKermitInterrupt));
    // The one with the one-character check is the one a test builds.
    const Bytes first = packet('E', "Transfer cancelled", 0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), cancel.begin()));
    // A text the protocol cannot carry is left out, not sent.
    const Bytes odd = KermitCancelBytes("ab\x01#\xff");
    const Bytes shortened = packet('E', "ab", 0);
    EXPECT_TRUE(std::equal(shortened.begin(), shortened.end(), odd.begin()));
}
