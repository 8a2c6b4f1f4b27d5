// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor's records as text: control names, UTF-8 across bursts, the
// hex dump, the three modes, the filter and both kinds of time stamps.
#include "serial/monitor/MonitorText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using zel::serial::Direction;
using zel::serial::MonitorFilter;
using zel::serial::MonitorMode;
using zel::serial::MonitorRecord;
using zel::serial::TimeStamps;

namespace {

constexpr auto R = Direction::Received;
constexpr auto S = Direction::Sent;
// 2001-01-01 00:00:00 UTC plus this is 12:34:56.789 UTC the same day.
constexpr int64_t kNoon = ((12 * 60 + 34) * 60 + 56) * 1000 + 789;

class MonitorText : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected wall-clock stamps are literal UTC strings, so the zone is forced before
        // each test. tzset makes the C library read the changed variable; without it the results
        // could depend on the machine's own zone.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Builds a whole burst: `continues` and `offset` are left at their defaults, and a test that
    // needs a later piece of a burst sets them on the result.
    static MonitorRecord rec(uint64_t seq, Direction d, std::string bytes, int64_t startMs = kNoon, int64_t since = 0) {
        MonitorRecord r;
        r.seq = seq;
        r.direction = d;
        r.startMs = startMs;
        r.sincePreviousMs = since;
        r.bytes = std::move(bytes);
        return r;
    }
    static std::string text(const std::vector<MonitorRecord>& records, MonitorMode mode = MonitorMode::Text,
                            MonitorFilter filter = MonitorFilter::Both, TimeStamps stamps = TimeStamps::WallClock) {
        return MonitorPlainText(records, mode, filter, stamps);
    }
};

TEST_F(MonitorText, EveryControlCharacterHasItsName) {
    // The position in the array is the byte value, so ESC has to stay at index 27; a name added or
    // dropped shifts the ones after it.
    const char* names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                           "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    for (int b = 0; b < 32; ++b) EXPECT_EQ(ControlName(static_cast<uint8_t>(b)), names[b]) << b;
    EXPECT_EQ(ControlName(127), "DEL");
    // These are the neighbours of the named ranges. An empty name means the byte has none, which
    // also holds for 128 and 255 above DEL.
    for (int b : {32, 65, 126, 128, 255}) EXPECT_TRUE(ControlName(static_cast<uint8_t>(b)).empty()) << b;
}

TEST_F(MonitorText, TextModeShowsBytesReadably) {
    struct Case {
        // A std::string carries its own length, so the case with a NUL reaches the renderer as
        // three bytes; a C string would end after the A.
        std::string bytes;
        std::string shown;  // after the header
    };
    const Case cases[] = {
        {"Hello", "Hello"},
        {std::string("A\0B", 3), "A<NUL>B"},
        {"\x1b[2J", "<ESC>[2J"},
        {"\x7f", "<DEL>"},
        {"Grüße €", "Grüße €"},
        {"\xff\xfe", "<FF><FE>"},          // never UTF-8
        {"\xc3(", "<C3>("},                // a lead byte without its continuation
        {"\xc0\xaf", "<C0><AF>"},          // overlong
        {"\xed\xa0\x80", "<ED><A0><80>"},  // surrogate
        {"\xc2\x85", "<C2><85>"},          // C1 control
        {"OK\r\nNEXT", "OK<CR><LF>\n               NEXT"},
        {"END\n", "END<LF>"},  // no empty line after a closing line feed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each record's text ends with exactly one line feed, even when its last byte is one. A
        // line break inside a burst indents the next line by 15 columns, the width of the header:
        // 12 for the stamp, then space, arrow, space.
        EXPECT_EQ(text({rec(1, R, c.bytes)}), "12:34:56.789 ← " + c.shown + "\n");
    }
}

TEST_F(MonitorText, Utf8CharacterSplitAcrossBurstsOfOneDirection) {
    // "€" is E2 82 AC; a sent burst in between does not disturb it.
    EXPECT_EQ(text({rec(1, R, "a\xe2"), rec(2, S, "x"),
                    rec(3, R,
                        "\x82\xac"
                        "b")}),
              "12:34:56.789 ← a\n"
              "12:34:56.789 → x\n"
              "12:34:56.789 ← €b\n");
    // A next burst that does not continue it shows the held byte as hex.
    EXPECT_EQ(text({rec(1, R, "\xe2\x82"), rec(2, R, "z")}), "12:34:56.789 ← \n12:34:56.789 ← <E2><82>z\n");
}

TEST_F(MonitorText, HexModeDumpsSixteenBytesARowWithTheTextBeside) {
    // The entry has 18 bytes: 13 of text, CR, LF and 01 fill row 0000, and AB starts row 0010.
    // Bytes without a printable form become dots in the text column, which stays aligned when a
    // row is short.
    EXPECT_EQ(text({rec(1, S,
                        "Hello, world!\r\n\x01"
                        "AB")},
                   MonitorMode::Hex),
              "12:34:56.789 →\n"
              "  0000  48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 01  Hello, world!...\n"
              "  0010  41 42                                            AB\n");
    // A later piece of a long burst goes on counting and has no header.
    MonitorRecord first = rec(7, R, std::string(16, 'a'));
    MonitorRecord second = rec(8, R, "b");
    // Both fields matter here: `continues` drops the header, and the offset of 16 makes the row
    // address 0010 instead of 0000.
    second.continues = true;
    second.offset = 16;
    EXPECT_EQ(text({first, second}, MonitorMode::Hex),
              "12:34:56.789 ←\n"
              "  0000  61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61  aaaaaaaaaaaaaaaa\n"
              "  0010  62                                               b\n");
}

TEST_F(MonitorText, BothModeFilterAndTimeSinceThePreviousBurst) {
    // The second burst starts 1,250 ms later, so 56.789 s becomes 58.039 s; its gap is passed in
    // as well, to agree with the start times.
    const std::vector<MonitorRecord> records = {rec(1, S, "AT\r", kNoon, 0), rec(2, R, "OK", kNoon + 1250, 1250)};
    EXPECT_EQ(text(records, MonitorMode::Both), "12:34:56.789 → AT<CR>\n"
                                                "  0000  41 54 0D                                         AT.\n"
                                                "12:34:58.039 ← OK\n"
                                                "  0000  4F 4B                                            OK\n");
    EXPECT_EQ(text(records, MonitorMode::Text, MonitorFilter::ReceivedOnly), "12:34:58.039 ← OK\n");
    EXPECT_EQ(text(records, MonitorMode::Text, MonitorFilter::SentOnly), "12:34:56.789 → AT<CR>\n");
    EXPECT_EQ(text(records, MonitorMode::Text, MonitorFilter::Both, TimeStamps::SincePrevious),
              "+0.000 → AT<CR>\n+1.250 ← OK\n");
    // A negative gap is shown as zero, while a wall-clock time before the epoch wraps into the
    // previous day.
    EXPECT_EQ(SincePreviousStamp(-3), "+0.000");
    EXPECT_EQ(WallClockStamp(-1), "23:59:59.999");
    // Even at the limits of the type the stamp must keep its 12 characters, HH:MM:SS.mmm.
    for (int64_t wild : {INT64_MAX, INT64_MIN}) EXPECT_EQ(WallClockStamp(wild).size(), 12u);
    EXPECT_EQ(SincePreviousStamp(INT64_MAX).front(), '+');
    EXPECT_EQ(text({}), "");
}

TEST_F(MonitorText, RendererFedPieceByPieceContinuesTheLine) {
    // The renderer keeps its state between calls and appends to `runs`, which is why the list is
    // cleared by hand further down.
    zel::serial::MonitorRenderer r;
    std::vector<zel::serial::MonitorRun> runs;
    MonitorRecord first = rec(1, R, "line one\n");
    MonitorRecord second = rec(2, R, "two");
    second.continues = true;
    second.offset = first.bytes.size();
    r.render(first, runs);
    r.render(second, runs);
    ASSERT_EQ(runs.size(), 2u);
    // The two texts are joined before comparing, so the test leaves open which run carries the
    // line break after <LF>.
    EXPECT_EQ(runs[0].text + runs[1].text, "12:34:56.789 ← line one<LF>\n               two");
    // A continuing piece whose beginning was never shown gets a header.
    r.reset();
    runs.clear();
    // The record still says that it continues another; after the reset the renderer no longer
    // knows a line to go on with and writes the stamp and arrow again.
    r.render(second, runs);
    EXPECT_EQ(runs.at(0).text, "12:34:56.789 ← two");
}

}  // namespace
