// SPDX-License-Identifier: GPL-3.0-or-later
// A kept line's words: a byte's shape with a rendition is kept as one byte
// per cell, anything else as the whole word, and either way every cell reads
// back the word it was given, whatever came before.
#include "runtime/windows/History.h"

#include <gtest/gtest.h>

using zel::windows::History;
using zel::windows::HistoryLine;

namespace {

TEST(HistoryLineTest, EveryCellReadsBackItsWordHoweverItIsKept) {
    const uint32_t boldA = U'A' | RenditionBits(kRenditionBold);
    const uint32_t omega = U'\u03A9' | RenditionBits(kRenditionUnderline);  // no byte shows it
    const uint32_t shapeAlone = U'A';                                       // the shape without a rendition
    struct Case {
        const char* name;
        std::vector<uint32_t> words;  // for cells 0.., each byte 'A'
        bool compact;
    };
    const Case cases[] = {
        {"renditions alone", {boldA, 0, boldA}, true},
        {"then a code point of its own", {boldA, omega, boldA}, false},
        {"a shape without a rendition", {0, shapeAlone}, false},
        {"a two-cell character", {boldA, U'A' | kWordWideLeft}, false},
        {"back to 0", {boldA, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryLine line;
        line.reset(4, 'A', 0x70);
        for (size_t i = 0; i < c.words.size(); ++i) line.setWord(static_cast<int64_t>(i), c.words[i]);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(line.word(static_cast<int64_t>(i)), i < c.words.size() ? c.words[i] : 0);
        EXPECT_EQ(line.words.empty(), c.compact);
        for (int64_t outside : {int64_t{-1}, int64_t{4}, INT64_MIN, INT64_MAX}) {
            line.setWord(outside, omega);
            EXPECT_EQ(line.word(outside), 0u);
        }
    }
}

TEST(HistoryLineTest, AFullRingReusesItsOldestLineAndKeepsItsCount) {
    History h;
    h.setCapacity(3);
    for (int i = 0; i < 5; ++i) h.push(2, static_cast<uint8_t>('a' + i), 0)->setWord(0, U'\u03A9');
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h.added(), 5u);
    EXPECT_EQ(h.line(0).chars[0], 'c');
    // A reused line forgets the words it had.
    h.push(2, 'z', 0);
    EXPECT_EQ(h.line(2).word(0), 0u);
    EXPECT_EQ(h.push(History::kMostCells + 1, ' ', 0)->cells(), History::kMostCells);
    EXPECT_EQ(h.push(-5, ' ', 0)->cells(), 0);
    h.setCapacity(5);  // grows again: oldest first
    h.push(1, 'n', 0);
    EXPECT_EQ(h.size(), 4);
    EXPECT_EQ(h.line(3).chars[0], 'n');
}

}  // namespace
