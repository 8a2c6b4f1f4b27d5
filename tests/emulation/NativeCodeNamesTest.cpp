// SPDX-License-Identifier: GPL-3.0-or-later
// Native byte strings spelled by name and read back, whole and in chunks.
#include "DecoderHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace conn;

// SpellNativeCodes turns native bytes into words and ParseNativeCodes reads the words back, so
// each case here is checked in both directions. NativeCodeSpeller does the spelling piece by
// piece: feed appends the finished words and finish adds what is still held back. The last test
// cuts one string at each position, because an escape command, its argument or a run can be split
// between two feeds.
TEST(NativeCodeNames, SpellingAndReadingBack) {
    struct Case {
        std::string bytes;
        const char* spelled;
    };
    // Equal neighbours become one word with a count. A colour sits in the command byte, so
    // kEscTextColour + 2 is TextColour(2), while InsertLines takes its number from the byte after
    // it. Bytes without a name appear as Code or Byte with their value.
    const std::vector<Case> cases = {
        {bytes({kCtrlHome}) + repeat(5, kCtrlDown) + repeat(10, kCtrlRight) + "x",
         "Home Down\u00D75 Right\u00D710 'x'"},
        {"", "(nothing)"},
        {bytes({kCtrlEscape, kEscTextColour + 2, kCtrlEscape, kEscBorder + 15, kCtrlEscape, kEscTab20}),
         "Esc TextColour(2) Esc Border(15) Esc Tab20"},
        {bytes({kCtrlEscape, kEscBorderLast}), "Esc Border(17)"},
        {bytes({kCtrlEscape, 'a'}), "Esc 'a'"},
        {bytes({kCtrlEscape, kCtrlEscape, kCtrlHome}), "Esc\u00D72 Home"},
        {bytes({kCtrlEscape}), "Esc"},
        {bytes({9, 0xE9}) + "ab" + bytes({kCtrlReturn}), "Code9 Byte233 'ab' Return"},
        {bytes({kCtrlEscape, kEscInsertLines, 2, kCtrlEscape, kEscInsertLines, 2, kCtrlEscape, kEscTabSet}),
         "Esc InsertLines(2)\u00D72 Esc TabSet"},
        {bytes({kCtrlEscape, kEscGotoLine, 0}) + "it's" + bytes({0x7F}), "Esc GotoLine(0) 'it's' Byte127"},
        // A two-cell character, bold, as the decoders send it.
        {bytes({kCtrlEscape, kEscRendition, 1, kCtrlEscape, kEscCharHigh, 0x80, kCtrlEscape, kEscCharMid, 0x4E,
                kCtrlEscape, kEscCharLow, 0x2D}),
         "Esc Rendition(1) Esc CharHigh(128) Esc CharMid(78) Esc CharLow(45)"},
        // A command whose argument has not come yet.
        {bytes({kCtrlEscape, kEscUpBy}), "Esc UpBy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpellNativeCodes(c.bytes), c.spelled);
        EXPECT_EQ(ParseNativeCodes(c.spelled), c.bytes) << c.spelled;
    }
    EXPECT_EQ(testing::PrintToString(native(bytes({kCtrlUp, kCtrlUp}))), "Up\u00D72");
    // Written by hand: runs split, blanks and repeats of text.
    EXPECT_EQ(ParseNativeCodes("  'ab'  'c'\u00D72\tEsc  UpBy(3)\u00D72 "),
              "abcc" + bytes({kCtrlEscape, kEscUpBy, 3, kCtrlEscape, kEscUpBy, 3}));
}

TEST(NativeCodeNames, WhatIsNoNameIsRefusedWithTheReason) {
    // Limits are checked as well as names: colours end at 15, an argument must fit in a byte, and
    // a repeat must be a number above 0.
    const std::pair<const char*, const char*> cases[] = {
        {"Hme", "unknown name \"Hme\""},
        {"TabSet", "unknown name \"TabSet\" (an escape command needs Esc before it)"},
        {"Esc TextColour(16)", "unknown name \"TextColour(16)\""},
        {"Esc TabSet(1)", "unknown name \"TabSet(1)\""},
        {"Esc UpBy(256)", "unknown name \"UpBy(256)\""},
        {"Code32", "unknown name \"Code32\""},
        {"'open", "unterminated quote in \"'open\""},
        {"Down\u00D70", "bad repeat in \"Down\u00D70\""},
        {"Down\u00D7x", "bad repeat in \"Down\u00D7x\""},
    };
    for (const auto& [spelled, why] : cases) {
        std::string error;
        EXPECT_FALSE(ParseNativeCodes(spelled, &error)) << spelled;
        EXPECT_EQ(error, why);
    }
}

// The dump tool spells a capture chunk by chunk: a cut anywhere gives the
// same words, and a long run of text several of them.
TEST(NativeCodeNames, SpellerJoinsWhatChunksCut) {
    // Mixes text, a run, a command with an argument, one with its colour inside, an ESC before
    // plain text and a lone ESC at the end.
    const std::string codes = "abc" +
                              bytes({kCtrlDown, kCtrlDown, kCtrlEscape, kEscDeleteLines, 4, kCtrlEscape,
                                     kEscTextColour + 1, kCtrlEscape, '!', kCtrlEscape, kEscTabSet}) +
                              "de" + bytes({kCtrlEscape});
    const std::vector<std::string> whole = {
        "'abc'", "Down\u00D72", "Esc DeleteLines(4)", "Esc TextColour(1)", "Esc", "'!'", "Esc TabSet", "'de'", "Esc"};
    // Both ends are included, so one of the two feeds is empty in the first and last rounds.
    for (size_t at = 0; at <= codes.size(); ++at) {
        NativeCodeSpeller speller;
        std::vector<std::string> words;
        speller.feed(std::string_view(codes).substr(0, at), words);
        speller.feed(std::string_view(codes).substr(at), words);
        // Needed for the last word: until the input ends, a final ESC could still be the start of
        // a command.
        speller.finish(words);
        EXPECT_EQ(words, whole) << "cut at " << at;
    }
    // Limits a word of text to four characters, so ten letters give words of 4, 4 and 2.
    NativeCodeSpeller lines(4);
    std::vector<std::string> words;
    lines.feed("abcdefghij", words);
    lines.finish(words);
    EXPECT_EQ(words, (std::vector<std::string>{"'abcd'", "'efgh'", "'ij'"}));
}

}  // namespace
