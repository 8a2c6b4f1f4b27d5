// SPDX-License-Identifier: GPL-3.0-or-later
// Lines cut at CR, LF and CR LF however the bytes are chunked, the bound on
// a line, the lines' text in each character set, and the ring of lines with
// their times.
#include "serial/monitor/LineRecorder.h"
#include "serial/monitor/LineRows.h"
#include "serial/monitor/LineSplitter.h"
#include "serial/monitor/LineText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <string>
#include <vector>

using zel::emulation::Charset;
using zel::serial::Direction;
using zel::serial::LineRecorder;
using zel::serial::LineSplitter;

namespace {

// Follows received bytes from raw chunks to displayed rows. The splitter cuts chunks into lines
// and keeps an unfinished rest between calls, LineText decodes a line's bytes and leaves out
// control characters, the recorder adds time, direction and number to each line in a bounded ring,
// and LineRowsText formats such lines for reading. Each stage is tested by itself, mostly from
// tables of bytes and expected results. The time zone is set only for the rows, where a wall clock
// time is printed.
std::span<const uint8_t> bytesOf(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Runs all chunks through one splitter, so state carries over from chunk to chunk, and copies each
// line out of the view it is given. The unfinished rest is returned through the pointer if there
// is one.
std::vector<std::string> split(const std::vector<std::string>& chunks, std::string* pending = nullptr) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    for (const std::string& c : chunks) splitter.feed(c, [&](std::string_view l) { lines.emplace_back(l); });
    if (pending) *pending = splitter.pending();
    return lines;
}

TEST(LineSplitter, LineEndsInEveryChunking) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        std::string pending;
    };
    // A CR ends its line at once, and an LF right after it belongs to that same end: "a\r\r\nb\n"
    // has ends at CR, at CR LF and at LF, giving "a", "" and "b". The text with a zero byte needs
    // an explicit length, or it would stop at that byte.
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}, ""},
        {"a\rb\r", {"a", "b"}, ""},
        {"a\r\nb\r\n", {"a", "b"}, ""},
        // LF CR is two line ends: the second ends an empty line.
        {"a\n\rb", {"a", ""}, "b"},
        {"a\r\r\nb\n", {"a", "", "b"}, ""},
        {"\n\n", {"", ""}, ""},
        {"no end", {}, "no end"},
        {"x\r", {"x"}, ""},
        {"", {}, ""},
        {std::string("n\0l\n", 4), {std::string("n\0l", 3)}, ""},
    };
    for (const Case& c : cases) {
        // Whole, byte by byte, and cut at every place: the same lines.
        std::vector<std::vector<std::string>> chunkings = {{c.bytes}};
        std::vector<std::string> bytewise;
        for (char ch : c.bytes) bytewise.emplace_back(1, ch);
        chunkings.push_back(bytewise);
        // The cuts at 0 and at the full size add an empty chunk, which must change nothing. A cut
        // between CR and LF shows that the splitter remembers the CR across calls.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut)
            chunkings.push_back({c.bytes.substr(0, cut), c.bytes.substr(cut)});
        for (const auto& chunks : chunkings) {
            std::string pending;
            EXPECT_EQ(split(chunks, &pending), c.lines) << testing::PrintToString(c.bytes) << " in " << chunks.size();
            EXPECT_EQ(pending, c.pending) << testing::PrintToString(c.bytes);
        }
    }
}

TEST(LineSplitter, ALineWithoutEndIsCutAtTheBound) {
    constexpr size_t kMax = LineSplitter::kMaxLineBytes;
    struct Case {
        std::vector<std::string> chunks;
        std::vector<size_t> lineSizes;
        size_t pending;
    };
    // A line of exactly the bound followed by its line end is one line, with no empty one after
    // it. With kMax - 1 bytes waiting, the first "y" fills the line and the second starts the
    // next, leaving 1 pending.
    const Case cases[] = {
        {{std::string(kMax, 'x') + "\n"}, {kMax}, 0},
        {{std::string(kMax + 1, 'x') + "\n"}, {kMax, 1}, 0},
        {{std::string(kMax, 'x'), "\r\n"}, {kMax}, 0},
        {{std::string(kMax - 1, 'x'), "yy"}, {kMax}, 1},
        {{std::string(3 * kMax + 5, 'x')}, {kMax, kMax, kMax}, 5},
    };
    for (const Case& c : cases) {
        std::string pending;
        std::vector<size_t> sizes;
        for (const std::string& l : split(c.chunks, &pending)) sizes.push_back(l.size());
        EXPECT_EQ(sizes, c.lineSizes);
        EXPECT_EQ(pending.size(), c.pending);
    }
}

TEST(LineText, DecodesTheSetAndLeavesOutControls) {
    struct Case {
        Charset charset;
        std::string bytes;
        std::string text;
    };
    // Some literals are split so that a following letter such as "e" or "b" is not read as part of
    // the hex escape. Tab, ESC and DEL disappear, but the printable rest of an escape sequence
    // stays. E2 82 lacks its third byte, hence two replacements.
    const Case cases[] = {
        {Charset::Utf8,
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "Grüße"},
        {Charset::Latin1,
         "Gr\xFC\xDF"
         "e",
         "Grüße"},
        {Charset::Cp437,
         "Gr\x81\xE1"
         "e",
         "Grüße"},
        {Charset::Utf8,
         "a\tb\x1B[1mc\x7F"
         "d",
         "ab[1mcd"},
        // C1 controls are left out in every set that has them.
        {Charset::Latin1,
         "a\x85\x9B"
         "b",
         "ab"},
        {Charset::Utf8,
         "a\xC2\x85"
         "b",
         "ab"},
        // Malformed UTF-8: one replacement per byte, the next character kept.
        {Charset::Utf8,
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {Charset::Utf8,
         "a\xE2\x82"
         "b",
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
        {Charset::Utf8, "cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
        {Charset::Cp437, "\xB3\xDB", "│█"},
    };
    for (const Case& c : cases) EXPECT_EQ(LineText(c.bytes, c.charset), c.text) << testing::PrintToString(c.bytes);
}

TEST(LineRecorder, LinesKeepTheTimeOfTheirFirstByteAndTheirDirection) {
    LineRecorder rec;
    // "temp" and "=21" form one line that keeps the time 1000. "next" is still unfinished when
    // "AT" is sent, so each direction needs its own unfinished line.
    rec.record(Direction::Received, bytesOf("temp"), 1000);
    rec.record(Direction::Received, bytesOf("=21\r\nnext"), 1500);
    rec.record(Direction::Sent, bytesOf("AT\r"), 1600);
    rec.record(Direction::Received, bytesOf("\r\n"), 2000);
    const auto take = rec.since(0, 100);
    ASSERT_EQ(take.lines.size(), 3u);
    EXPECT_EQ(take.lines[0].bytes, "temp=21");
    EXPECT_EQ(take.lines[0].ms, 1000);
    EXPECT_EQ(take.lines[1].bytes, "AT");
    EXPECT_EQ(take.lines[1].direction, Direction::Sent);
    // Measured from start to start: 1600 - 1000.
    EXPECT_EQ(take.lines[1].sincePreviousMs, 600);
    // Begun within the chunk at 1500, ended by the one at 2000.
    EXPECT_EQ(take.lines[2].bytes, "next");
    EXPECT_EQ(take.lines[2].ms, 1500);
    // Lines are stored in the order they end, so "next" follows "AT" although it began 100 ms
    // earlier; the negative distance is raised to 0.
    EXPECT_EQ(take.lines[2].sincePreviousMs, 0);
    EXPECT_EQ(rec.lastSeq(), take.lines.back().seq);
    EXPECT_TRUE(rec.since(rec.lastSeq(), 100).lines.empty());
}

TEST(LineRecorder, TheRingIsBoundedAndCountsWhatAReaderMissed) {
    LineRecorder rec;
    const std::string many = [] {
        std::string s;
        for (size_t i = 0; i < LineRecorder::kMaxLines + 10; ++i) s += std::to_string(i) + "\n";
        return s;
    }();
    rec.record(Direction::Received, bytesOf(many), 1);
    auto take = rec.since(0, LineRecorder::kMaxLines * 2);
    EXPECT_EQ(take.lines.size(), LineRecorder::kMaxLines);
    // The lines are numbered texts from 0, so dropping ten leaves "10" as the oldest.
    EXPECT_EQ(take.missed, 10u);
    EXPECT_EQ(take.lines.front().bytes, "10");
    take = rec.since(0, 5);
    EXPECT_EQ(take.lines.size(), 5u);
    // A small limit returns the newest lines and counts the older ones as missed, whether dropped
    // or still in the ring: kMaxLines + 10 - 5.
    EXPECT_EQ(take.missed, LineRecorder::kMaxLines + 5);
    EXPECT_EQ(take.lines.back().bytes, std::to_string(LineRecorder::kMaxLines + 9));
    // A clear forgets the half line too; numbers never repeat.
    const uint64_t last = rec.lastSeq();
    rec.record(Direction::Received, bytesOf("half"), 2);
    rec.clear();
    rec.record(Direction::Received, bytesOf("new\n"), 3);
    take = rec.since(0, 100);
    ASSERT_EQ(take.lines.size(), 1u);
    EXPECT_EQ(take.lines[0].bytes, "new");
    EXPECT_GT(take.lines[0].seq, last);
    // Lines removed by a clear are not reported as missed, even to a reader starting from 0.
    EXPECT_EQ(take.missed, 0u);
    // Any argument: a reader from the future, or one asking for nothing.
    EXPECT_TRUE(rec.since(UINT64_MAX, 100).lines.empty());
    EXPECT_TRUE(rec.since(0, 0).lines.empty());
}

}  // namespace

namespace {

TEST(LineRows, EachLineIsARowWithItsTimeAndDirection) {
    setenv("TZ", "UTC", 1);
    tzset();
    using zel::serial::LineRecord;
    using zel::serial::MonitorFilter;
    using zel::serial::TimeStamps;
    // 12:00:01.250 UTC on the clock's first day, then 1.5 s later.
    constexpr int64_t kAt = (12 * 3600 + 1) * 1000 + 250;
    // The fields are number, direction, time, distance to the previous line and raw bytes; the
    // bell byte \x07 must not show up in the row.
    const std::vector<LineRecord> lines = {
        {1, Direction::Received, kAt, 0,
         "Gr\xFC\xDF"
         "e\x07"},
        {2, Direction::Sent, kAt + 1500, 1500, "AT"},
    };
    EXPECT_EQ(LineRowsText(lines, MonitorFilter::Both, TimeStamps::WallClock, Charset::Latin1),
              "12:00:01.250 ← Grüße\n12:00:02.750 → AT\n");
    // Filtering does not recompute distances: the sent row still shows 1.5 s since the received
    // line that is hidden.
    EXPECT_EQ(LineRowsText(lines, MonitorFilter::SentOnly, TimeStamps::SincePrevious, Charset::Latin1),
              "+1.500 → AT\n");
    EXPECT_EQ(LineRowsText(lines, MonitorFilter::ReceivedOnly, TimeStamps::SincePrevious, Charset::Latin1),
              "+0.000 ← Grüße\n");
}

}  // namespace
