// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding and decoding UTF-8, at every length boundary and for each kind of
// malformed input.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zel::utf8;

// The rows sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF and
// 0x10000. Surrogates and values above 0x10FFFF come out as the replacement character, EF BF BD.
TEST(Utf8, EncodesEveryLengthAndReplacesWhatUtf8CannotCarry) {
    struct Case {
        char32_t codePoint;
        std::string bytes;
    };
    const Case cases[] = {
        {0x00, std::string(1, '\0')},
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE4, "\xC3\xA4"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xD800, "\xEF\xBF\xBD"},  // surrogates
        {0xDFFF, "\xEF\xBF\xBD"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // The "x" shows that appendCodePoint adds to the string and does not overwrite it.
        std::string out = "x";
        appendCodePoint(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<uint32_t>(c.codePoint);
        EXPECT_EQ(encode(c.codePoint), c.bytes);
    }
}

TEST(Utf8, Latin1BytesBecomeTheirCodePoints) {
    // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        std::string out;
        appendLatin1(out, static_cast<uint8_t>(b));
        EXPECT_EQ(out, encode(static_cast<char32_t>(b))) << b;
        // Bytes from 0x80 up need two bytes: 0xE4 becomes C3 A4.
        EXPECT_EQ(out.size(), b < 0x80 ? 1u : 2u) << b;
    }
}

TEST(Utf8, DecodesWellFormedTextAndReplacesEachMalformedByte) {
    struct Case {
        const char* what;
        // A std::string carries its length, so the row with a NUL byte is not cut short.
        std::string bytes;
        std::vector<char32_t> codePoints;
        bool valid;
    };
    constexpr char32_t R = kReplacement;
    // Some literals are split because a hex escape takes every hex digit after it: "\x80" followed
    // directly by "a" would read as one escape, 0x80A.
    const Case cases[] = {
        {"ascii", "Az", {U'A', U'z'}, true},
        {"nul", std::string("\0a", 2), {0, U'a'}, true},
        {"two bytes", "\xC3\xA4", {0xE4}, true},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}, true},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}, true},
        {"highest", "\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
        {"replacement itself", "\xEF\xBF\xBD", {R}, true},
        {"stray continuation",
         "\x80"
         "a",
         {R, U'a'},
         false},
        {"overlong two", "\xC0\x80", {R, R}, false},
        {"overlong two, C1", "\xC1\xBF", {R, R}, false},
        {"overlong three", "\xE0\x80\x80", {R, R, R}, false},
        {"overlong four", "\xF0\x80\x80\x80", {R, R, R, R}, false},
        {"surrogate", "\xED\xA0\x80", {R, R, R}, false},
        {"beyond Unicode", "\xF4\x90\x80\x80", {R, R, R, R}, false},
        {"lead F5", "\xF5\x80\x80", {R, R, R}, false},
        {"lead FF", "\xFF", {R}, false},
        {"cut short at the end", "a\xE2\x82", {U'a', R, R}, false},
        {"cut short by ascii",
         "\xE2\x82"
         "A",
         {R, R, U'A'},
         false},
        {"lead then lead", "\xC3\xC3\xA4", {R, 0xE4}, false},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        bool allValid = true;
        for (size_t i = 0; i < c.bytes.size();) {
            const Decoded d = decode(c.bytes, i);
            // A malformed byte counts as length 1, so decoding resumes at the very next byte: E2
            // 82 41 gives R, R, 'A'. The assertion also stops a length of 0, with which this loop
            // would never end.
            ASSERT_EQ(d.length, d.valid ? encode(d.codePoint).size() : 1u) << c.what;
            decoded.push_back(d.codePoint);
            // Only the flag tells malformed input apart, since a well-formed EF BF BD decodes to
            // the same code point R.
            allValid = allValid && d.valid;
            i += d.length;
        }
        EXPECT_EQ(decoded, c.codePoints) << c.what;
        EXPECT_EQ(allValid, c.valid) << c.what;
        EXPECT_EQ(isValid(c.bytes), c.valid) << c.what;
    }
    EXPECT_TRUE(isValid(""));
}

TEST(Utf8, EveryCodePointSurvivesTheRoundTrip) {
    std::string all;
    for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp)
        if (isScalar(cp)) appendCodePoint(all, cp);
    // One string holds all scalar values in ascending order, so the loop below can predict each
    // code point from the one before.
    ASSERT_TRUE(isValid(all));
    char32_t expected = 0;
    for (size_t i = 0; i < all.size();) {
        const Decoded d = decode(all, i);
        ASSERT_TRUE(d.valid) << i;
        ASSERT_EQ(d.codePoint, expected);
        i += d.length;
        // Surrogates were never appended, so 0xE000 follows 0xD7FF.
        expected = expected == 0xD7FF ? 0xE000 : expected + 1;
    }
    // One past the maximum means that the last code point was reached and none is missing at the
    // end.
    EXPECT_EQ(expected, kMaxCodePoint + 1);
}

}  // namespace
