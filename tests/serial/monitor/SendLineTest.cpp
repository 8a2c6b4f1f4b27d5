// SPDX-License-Identifier: GPL-3.0-or-later
// The send line: hex entries, line ends, and the history.
#include "serial/monitor/SendLine.h"

#include <gtest/gtest.h>

using zel::serial::SendHistory;
using zel::serial::SendLineEnd;

namespace {

TEST(SendLine, HexEntries) {
    struct Case {
        const char* entry;
        // nullopt marks an entry that is not valid hex, and a blank entry counts as such. Blanks
        // may separate groups but not split a byte: "4865 6c" is fine, while "486 5" fails despite
        // its four digits.
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"48 65 6c 6c 6f 0d", std::string("Hello\r")},
        {"48656C6c6F0D", std::string("Hello\r")},
        {"  00 ff\t7F ", std::string("\0\xff\x7f", 3)},
        {"4865 6c", std::string("Hel")},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"4", std::nullopt},
        {"48 6", std::nullopt},
        {"486 5", std::nullopt},
        {"0x48", std::nullopt},
        {"zz", std::nullopt},
        {"48,65", std::nullopt},
        {"é9", std::nullopt},
    };
    // The quotes in the message make entries of nothing but blanks visible.
    for (const Case& c : cases) EXPECT_EQ(ParseHexBytes(c.entry), c.bytes) << "'" << c.entry << "'";
}

TEST(SendLine, LineEndsAndWhatAnEntrySends) {
    struct Case {
        SendLineEnd end;
        const char* label;
        const char* key;
        const char* sent;  // for the text "AT"
    };
    const Case cases[] = {
        {SendLineEnd::None, "keine", "none", "AT"},
        {SendLineEnd::CR, "CR", "cr", "AT\r"},
        {SendLineEnd::LF, "LF", "lf", "AT\n"},
        {SendLineEnd::CRLF, "CR LF", "crlf", "AT\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendLineEndChoice(c.end).label, c.label);
        EXPECT_EQ(SendLineEndForKey(c.key), c.end);
        EXPECT_EQ(SendLineBytes("AT", false, c.end), std::string(c.sent));
        // Hex is exact: no line end is added.
        EXPECT_EQ(SendLineBytes("41 54", true, c.end), std::string("AT"));
    }
    // Keys are matched by exact case, so "CRLF" is not "crlf".
    EXPECT_EQ(SendLineEndForKey("CRLF"), std::nullopt);
    EXPECT_EQ(SendLineBytes("", false, SendLineEnd::CR), std::string("\r"));
    // An empty text without a line end is still a valid result of zero bytes, unlike the nullopt
    // for the broken hex entry below.
    EXPECT_EQ(SendLineBytes("", false, SendLineEnd::None), std::string());
    EXPECT_EQ(SendLineBytes("4", true, SendLineEnd::CR), std::nullopt);
}

TEST(SendLine, HistoryWalksBackAndReturnsToTheDraft) {
    SendHistory h;
    EXPECT_EQ(h.older("x"), std::nullopt);
    h.add("one");
    h.add("two");
    h.add("two");  // a repeat of the newest is kept once
    h.add("");
    ASSERT_EQ(h.entries().size(), 2u);
    // The first step back stores its argument as the draft; the arguments of further steps are
    // ignored until the walk ends.
    EXPECT_EQ(h.older("draft"), "two");
    EXPECT_EQ(h.older("ignored"), "one");
    // At the oldest entry the position stays put, so the next step forward gives "two".
    EXPECT_EQ(h.older("ignored"), std::nullopt);
    EXPECT_EQ(h.newer(), "two");
    EXPECT_EQ(h.newer(), "draft");
    // The draft is the end of the walk, and nothing newer follows it.
    EXPECT_EQ(h.newer(), std::nullopt);
    // Sending ends a walk: the next Up starts at the newest again.
    EXPECT_EQ(h.older(""), "two");
    h.add("three");
    EXPECT_EQ(h.older(""), "three");
}

TEST(SendLine, HistoryKeepsTheNewestHundredAndSurvivesStorage) {
    SendHistory h;
    for (int i = 0; i < 150; ++i) h.add("entry " + std::to_string(i));
    ASSERT_EQ(h.entries().size(), SendHistory::kLimit);
    // Of 0 to 149 the first fifty are dropped, which leaves 50 to 149.
    EXPECT_EQ(h.entries().front(), "entry 50");
    EXPECT_EQ(h.entries().back(), "entry 149");

    // These entries hold the characters that escaping has to tell apart: "\\n" is a backslash and
    // an n and must not come back as a line feed, and a closing backslash must not swallow what
    // follows it.
    const std::deque<std::string> odd = {"a\\b", "line\nbreak", "\\n", "end\\"};
    EXPECT_EQ(DecodeSendHistory(EncodeSendHistory(odd)), odd);
    EXPECT_TRUE(DecodeSendHistory("").empty());

    std::deque<std::string> many(250, "x");
    many.push_back("");
    SendHistory restored;
    restored.setEntries(many);
    // Restoring applies the same limit as adding, but equal neighbours are not merged: otherwise
    // the 250 copies would shrink to one entry.
    EXPECT_EQ(restored.entries().size(), SendHistory::kLimit);
}

}  // namespace
