// SPDX-License-Identifier: GPL-3.0-or-later
// The log of an event a far end repeats without end: the first line at once,
// then at most a line a second with the count, and nothing counted lost.
#include "platform/RateLimitedLog.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RateLimitedLog, WritesTheFirstAtOnceThenALineASecondWithTheCount) {
    enum class Do { Event, Tick, Flush };
    struct Step {
        Do what;
        int64_t at;
        const char* line;
        uint64_t times;
        std::vector<std::string> written;
    };
    const Step steps[] = {
        {Do::Event, 0, "a 1", 1, {"a 1"}},
        {Do::Event, 10, "a 2", 1, {}},
        {Do::Event, 20, "a 3", 1, {}},
        {Do::Tick, 999, nullptr, 0, {}},
        {Do::Tick, 1000, nullptr, 0, {"a 3 (1 more in the last second)"}},
        {Do::Event, 1500, "a 4", 1235, {}},
        {Do::Tick, 2000, nullptr, 0, {"a 4 (1,234 more in the last second)"}},
        {Do::Event, 2500, "a 5", 1, {}},
        // An event after a second that is over writes that second's count first.
        {Do::Event, 3100, "a 6", 1, {"a 5"}},
        {Do::Tick, 4100, nullptr, 0, {"a 6"}},
        // A second without events ends the flood: the next is written at once.
        {Do::Tick, 5100, nullptr, 0, {}},
        {Do::Event, 5101, "b", 1, {"b"}},
        {Do::Event, 5102, "c", 1, {}},
        {Do::Flush, 5102, nullptr, 0, {"c"}},
        {Do::Event, 5103, "d", 1, {"d"}},
        // A clock that went back stays within the second.
        {Do::Event, 50, "e", 1, {}},
        {Do::Event, 60, "e", 0, {}},
    };
    zel::LogCapture log;
    zel::RateLimitedLog limited;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.at) + (s.line ? std::string(" ") + s.line : ""));
        log.clear();
        switch (s.what) {
        case Do::Event: limited.event(s.line, s.at, s.times); break;
        case Do::Tick: limited.tick(s.at); break;
        case Do::Flush: limited.flush(); break;
        }
        EXPECT_EQ(log.lines(), s.written);
    }
    // What is still counted at the end is written, once.
    log.clear();
    limited.flush();
    limited.flush();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"e"});
}

TEST(RateLimitedLog, AFloodOfAMillionAMinuteIsSixtyOneLines) {
    zel::LogCapture log;
    zel::RateLimitedLog limited;
    for (int64_t ms = 0; ms < 60'000; ms += 1)
        for (int i = 0; i < 17; ++i) limited.event("flood", ms);
    limited.flush();
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines.front(), "flood");
    EXPECT_EQ(lines[1], "flood (16,998 more in the last second)");
    // Every event is counted once: 17 a millisecond.
    uint64_t total = 1;
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t open = lines[i].find('(');
        std::string count = lines[i].substr(open + 1, lines[i].find(' ', open) - open - 1);
        std::erase(count, ',');
        total += 1 + std::stoull(count);
    }
    EXPECT_EQ(total, 17u * 60'000);
}

}  // namespace
