// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor's ring: bursts by gap and direction, pieces, both bounds, and
// what the window may take while a burst is still open.
#include "serial/monitor/LineMonitor.h"
#include "serial/monitor/MonitorText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using zel::serial::Direction;
using zel::serial::MonitorRecord;
using zel::serial::MonitorRun;
using zel::serial::TimeStamps;

namespace {

// Exercises the monitor that groups received and sent bytes into bursts and holds them in a
// bounded ring. Bytes go in through record with a direction and a time; they come out as a full
// copy, as the records closed at a given time, or as a take that also seals the burst still open.
// Readers pass the last sequence number they have seen and get what is newer, plus, from
// closedSince, a count of what was left out. The last tests check that taking a burst early
// changes neither its text nor its byte count, even with several threads at work.
std::span<const uint8_t> bytesOf(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

struct Feed {
    Direction direction;
    std::string bytes;
    int64_t atMs;
};

// One expected record. Its start is the time of the burst's first bytes, and the distance to the
// previous burst is 0 when there is none.
struct Burst {
    Direction direction;
    std::string bytes;
    int64_t startMs;
    int64_t sincePreviousMs;
};

constexpr auto R = Direction::Received;
constexpr auto S = Direction::Sent;

TEST(LineMonitor, BurstsEndAfterTheGapOrAChangeOfDirection) {
    struct Case {
        const char* name;
        std::vector<Feed> feeds;
        std::vector<Burst> bursts;
    };
    // These cases use the default gap, which they pin to 100 ms: 1100 - 1000 still joins, 1101 -
    // 1000 splits. In the third case "c" comes 180 ms after the start but only 90 ms after "b", so
    // it joins. A step back in time gives a negative distance, which never exceeds the gap.
    const std::vector<Case> cases = {
        {"within the gap joins", {{R, "ab", 1000}, {R, "cd", 1100}}, {{R, "abcd", 1000, 0}}},
        {"just over the gap splits", {{R, "ab", 1000}, {R, "cd", 1101}}, {{R, "ab", 1000, 0}, {R, "cd", 1101, 101}}},
        {"the gap counts from the last byte", {{R, "a", 1000}, {R, "b", 1090}, {R, "c", 1180}}, {{R, "abc", 1000, 0}}},
        {"direction change splits at once",
         {{R, "AT", 1000}, {S, "OK", 1001}, {R, "x", 1002}},
         {{R, "AT", 1000, 0}, {S, "OK", 1001, 1}, {R, "x", 1002, 1}}},
        {"a clock stepping back joins", {{S, "a", 5000}, {S, "b", 4000}}, {{S, "ab", 5000, 0}}},
        {"empty bytes record nothing", {{R, "", 1000}, {S, "a", 9000}, {S, "", 9500}}, {{S, "a", 9000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zel::serial::LineMonitor m;
        for (const Feed& f : c.feeds) m.record(f.direction, bytesOf(f.bytes), f.atMs);
        const auto all = m.all();
        // This has to stop the test on a mismatch, since the loop below indexes the expected
        // bursts by the actual count.
        ASSERT_EQ(all.size(), c.bursts.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].direction, c.bursts[i].direction);
            EXPECT_EQ(all[i].bytes, c.bursts[i].bytes);
            EXPECT_EQ(all[i].startMs, c.bursts[i].startMs);
            EXPECT_EQ(all[i].sincePreviousMs, c.bursts[i].sincePreviousMs);
            EXPECT_FALSE(all[i].continues);
        }
    }
}

TEST(LineMonitor, GapIsAdjustableWithinBounds) {
    zel::serial::LineMonitor m;
    m.setGapMs(500);
    m.record(R, bytesOf("a"), 0);
    // 450 ms would split under the default gap, so a single record shows that the new setting is
    // in force.
    m.record(R, bytesOf("b"), 450);
    EXPECT_EQ(m.recordCount(), 1u);
    for (int64_t wild : {INT64_MIN, int64_t{-5}, int64_t{0}}) {
        m.setGapMs(wild);
        EXPECT_EQ(m.gapMs(), 1);
    }
    m.setGapMs(INT64_MAX);
    EXPECT_EQ(m.gapMs(), zel::serial::LineMonitor::kLongestGapMs);
}

TEST(LineMonitor, LongBurstIsKeptInPiecesThatContinueIt) {
    zel::serial::LineMonitor m;
    const std::string big(zel::serial::LineMonitor::kPieceBytes * 2 + 10, 'x');
    m.record(S, bytesOf(big.substr(0, 100)), 0);
    // The second call first fills up the piece begun with 100 bytes, then opens two more, leaving
    // 10 bytes in the last.
    m.record(S, bytesOf(big.substr(100)), 1);
    const auto all = m.all();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[0].continues);
    EXPECT_TRUE(all[1].continues);
    EXPECT_TRUE(all[2].continues);
    EXPECT_EQ(all[1].offset, zel::serial::LineMonitor::kPieceBytes);
    EXPECT_EQ(all[2].offset, 2 * zel::serial::LineMonitor::kPieceBytes);
    EXPECT_EQ(all[2].bytes.size(), 10u);
    // Each piece carries the start of the whole burst, although these bytes came at 1.
    EXPECT_EQ(all[2].startMs, 0);
    EXPECT_EQ(m.byteCount(), big.size());
}

TEST(LineMonitor, RingKeepsTheNewestWithinBothBounds) {
    {
        // Many short bursts: the record bound.
        zel::serial::LineMonitor m;
        const size_t n = zel::serial::LineMonitor::kMaxRecords + 5;
        // Alternating directions make every byte a burst of its own although they are only 1 ms
        // apart.
        for (size_t i = 0; i < n; ++i) m.record(i % 2 ? S : R, bytesOf("z"), static_cast<int64_t>(i));
        EXPECT_EQ(m.recordCount(), zel::serial::LineMonitor::kMaxRecords);
        // Numbers start at 1 and five records too many were fed, so 1 to 5 have been dropped.
        EXPECT_EQ(m.all().front().seq, 6u);
        EXPECT_EQ(m.all().back().seq, n);
    }
    {
        // One endless burst: the byte bound.
        zel::serial::LineMonitor m;
        const std::string chunk(1024, 'q');
        const size_t chunks = zel::serial::LineMonitor::kMaxBytes / chunk.size() + 100;
        // Same direction and same time throughout, so this is one burst, and only the piece limit
        // divides it.
        for (size_t i = 0; i < chunks; ++i) m.record(R, bytesOf(chunk), 0);
        m.record(R, bytesOf("END"), 0);
        EXPECT_LE(m.byteCount(), zel::serial::LineMonitor::kMaxBytes);
        // Room is made by dropping whole pieces, so the ring may fall below its limit, but by less
        // than one piece.
        EXPECT_GT(m.byteCount(), zel::serial::LineMonitor::kMaxBytes - zel::serial::LineMonitor::kPieceBytes);
        const auto all = m.all();
        EXPECT_TRUE(all.back().bytes.ends_with("END"));
        // The start of the burst has been dropped, so the oldest piece left is a continuation.
        EXPECT_TRUE(all.front().continues);
    }
}

TEST(LineMonitor, TakesOnlyClosedRecordsAndSaysWhatItLeftOut) {
    zel::serial::LineMonitor m;
    m.record(R, bytesOf("one"), 0);
    m.record(S, bytesOf("two"), 10);
    m.record(R, bytesOf("three"), 20);
    // "three" may still grow until the gap has passed.
    auto take = m.closedSince(0, 50, 1 << 20);
    ASSERT_EQ(take.records.size(), 2u);
    EXPECT_EQ(take.records[1].bytes, "two");
    EXPECT_EQ(take.missed, 0u);
    // 121 - 20 is 101 ms, just over the gap, so "three" is now closed.
    take = m.closedSince(2, 121, 1 << 20);
    ASSERT_EQ(take.records.size(), 1u);
    EXPECT_EQ(take.records[0].bytes, "three");
    EXPECT_TRUE(m.closedSince(3, 10'000, 1 << 20).records.empty());

    // A small budget keeps the newest and counts the rest.
    take = m.closedSince(0, 10'000, 4);
    ASSERT_EQ(take.records.size(), 1u);
    EXPECT_EQ(take.records[0].bytes, "three");
    EXPECT_EQ(take.missed, 2u);

    // Cleared records are not missed ones; numbering goes on.
    m.clear();
    m.record(S, bytesOf("four"), 20'000);
    take = m.closedSince(0, 30'000, 1 << 20);
    ASSERT_EQ(take.records.size(), 1u);
    EXPECT_EQ(take.records[0].seq, 4u);
    EXPECT_EQ(take.records[0].sincePreviousMs, 0);
    EXPECT_EQ(take.missed, 0u);
}

TEST(LineMonitor, AViewTakesAGrowingBurstWithoutWaitingForTheGap) {
    // Both monitors get the same 8 bytes; one is read in the middle of the burst and the other is
    // left alone as the reference.
    zel::serial::LineMonitor split, whole;
    whole.record(R, bytesOf("abc\r\ndef"), 0);
    std::vector<MonitorRecord> taken;
    split.record(R, bytesOf("abc\r"), 0);
    auto take = split.takeSince(0, 1 << 20);
    ASSERT_EQ(take.records.size(), 1u);
    EXPECT_EQ(take.records[0].bytes, "abc\r");
    taken = take.records;
    EXPECT_TRUE(split.takeSince(taken.back().seq, 1 << 20).records.empty());
    // The rest of the same burst goes on in a new piece, not into the one taken.
    split.record(R, bytesOf("\ndef"), 1);
    take = split.takeSince(taken.back().seq, 1 << 20);
    ASSERT_EQ(take.records.size(), 1u);
    EXPECT_TRUE(take.records[0].continues);
    // The offset counts from the start of the burst, and "abc\r" was 4 bytes.
    EXPECT_EQ(take.records[0].offset, 4u);
    EXPECT_EQ(take.records[0].startMs, 0);
    taken.push_back(take.records[0]);
    EXPECT_EQ(split.recordedBytes(), 8u);
    // Shown piece by piece, the text is the text of the burst kept whole.
    zel::serial::MonitorRenderer renderer;
    renderer.stamps = TimeStamps::SincePrevious;
    std::vector<MonitorRun> runs;
    // One renderer must serve all the pieces, because the CR ending the first and the LF starting
    // the second are a single line end, and the continuation must not get a stamp of its own.
    for (const MonitorRecord& r : taken) renderer.render(r, runs);
    std::string text;
    for (const MonitorRun& run : runs) text += run.text;
    // The plain text closes its last line with a line end that the runs do not have.
    EXPECT_EQ(text + "\n", MonitorPlainText(whole.all(), zel::serial::MonitorMode::Text,
                                            zel::serial::MonitorFilter::Both, TimeStamps::SincePrevious));
}

TEST(LineMonitor, RecordersAndTheViewRunTogether) {
    zel::serial::LineMonitor m;
    constexpr int kChunks = 2000;
    std::atomic<bool> done{false};
    // Both recorders run this at once, so their bursts interleave differently from run to run;
    // only totals can be checked.
    auto feed = [&](Direction d) {
        for (int i = 0; i < kChunks; ++i) m.record(d, bytesOf("0123456789"), i);
    };
    std::thread reader(feed, R), sender(feed, S);
    uint64_t seen = 0;
    size_t bytes = 0;
    // seen and bytes need no lock: this thread alone uses them until it is joined, and the main
    // thread reads them after that.
    std::thread view([&] {
        while (!done) {
            const auto take = m.takeSince(seen, 1 << 20);
            for (const auto& r : take.records) bytes += r.bytes.size();
            if (!take.records.empty()) seen = take.records.back().seq;
        }
    });
    reader.join();
    sender.join();
    done = true;
    view.join();
    // 2 x 2000 x 10 is 40,000 bytes, which also requires that the ring dropped nothing.
    EXPECT_EQ(m.byteCount(), 2u * kChunks * 10);
    // Sealing the open piece under way loses and repeats nothing.
    for (const auto& r : m.takeSince(seen, 1 << 20).records) bytes += r.bytes.size();
    EXPECT_EQ(bytes, m.byteCount());
}

}  // namespace
