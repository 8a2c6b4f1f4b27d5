// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a transfer that need no far end.
#include "serial/transfer/ReceivedFiles.h"
#include "serial/transfer/TransferReport.h"
#include "serial/transfer/TransferTexts.h"
#include "serial/transfer/ZmodemSessionEnd.h"
#include "serial/transfer/ZmodemStart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(ReceivedNames, NumberedBeforeTheExtension) {
    const struct {
        const char* name;
        const char* numbered;
    } cases[] = {{"a.txt", "a (1).txt"}, {"a", "a (1)"}, {".profile", ".profile (1)"}, {"a.tar.gz", "a.tar (1).gz"}};
    for (const auto& c : cases) EXPECT_EQ(NumberedName(c.name, 1), c.numbered);
}

TEST(ReceivedNames, OnlyPlainNamesAreTaken) {
    for (const char* bad : {"", ".", "..", "a/b", "../x", "/etc/passwd"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    for (const char* good : {"a", "..a", "a b.txt", "Ä.bin"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
}

TEST(ReceivedNames, MadeSafeToStoreAndShow) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"a\x01"
         "b\x1f"
         "c\x7f"
         "d",
         "a_b_c_d"},
        // C1 controls are two bytes of UTF-8 and one "_".
        {"csi\xc2\x9b"
         "2J",
         "csi_2J"},
        // A stray continuation byte, a cut sequence, an overlong form, an
        // encoded surrogate: each byte its own "_".
        {"\x80x\xe2\x82", "_x__"},
        {"\xc0\xaf", "__"},
        {"\xed\xa0\x80", "___"},
        {"Grüße €", "Grüße €"},
        {"-rf", "_-rf"},
        {"--x-", "_--x-"},
        {"\x1b-x", "_-x"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
    // Cut short for a result line at the start of a character.
    EXPECT_EQ(ShownName(std::string(59, 'a') + "ü"), std::string(59, 'a') + "…");
}

TEST(TransferReport, ReadsFilesBytesAndFailuresFromPieces) {
    TransferReport report;
    const std::string text =
        "Sending: a.bin\n\rBytes Sent:   1024/ 3000   BPS:1 ETA 00:00  \rBytes Sent:   3000   BPS:9   \r\n"
        "Sending: b.bin\n\rBytes Sent:    512/ 1000   BPS:1\rRetry 0: Got TIMEOUT\n"
        "Retry Count Exceeded\n";
    // Fed a byte at a time: a report arrives in any pieces.
    for (char c : text) report.feed(std::string_view(&c, 1));
    EXPECT_EQ(report.startedFiles(), (std::vector<std::string>{"a.bin", "b.bin"}));
    EXPECT_EQ(report.earlierBytes(), 3000u);
    EXPECT_EQ(report.fileBytes(), 512u);
    EXPECT_EQ(report.fileSize(), 1000u);
    // The timeout tells more than the retries that followed it.
    EXPECT_EQ(report.failure(), TransferFailure::Timeout);
    report.feed("Sender Canceled\n");
    EXPECT_EQ(report.failure(), TransferFailure::CancelledByFarEnd);
}

TEST(TransferReport, TellsEachFileLeftOutAndWhy) {
    TransferReport report;
    report.feed("file exists, skipped: .\nSkippedfile exists, skipped: a.bin\nSkipped\r"
                "rz: cannot open aaaa: File name too long\nrz: cannot open : No such file or directory\n"
                "rz: cannot open x: y: Permission denied\nsz: skipped: /home/u/b.bin\n");
    const std::vector<std::pair<std::string, TransferSkip>> expected = {
        {".", TransferSkip::NotAPlainName},   {"a.bin", TransferSkip::SameNameAgain},
        {"aaaa", TransferSkip::NameTooLong},  {"", TransferSkip::NotAPlainName},
        {"x: y", TransferSkip::CannotCreate}, {"/home/u/b.bin", TransferSkip::FarEndSkipped},
    };
    ASSERT_EQ(report.skipped().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report.skipped()[i].Name, expected[i].first);
        EXPECT_EQ(report.skipped()[i].Why, expected[i].second) << i;
    }
    // A far end that sends names without end is told in a count.
    for (size_t i = 0; i < TransferReport::kMostSkipped; ++i) report.feed("file exists, skipped: x\n");
    EXPECT_EQ(report.skipped().size(), TransferReport::kMostSkipped);
    EXPECT_EQ(report.moreSkipped(), expected.size());
}

TEST(TransferReport, CountsXmodemSectorsAndSeesBlocksMove) {
    TransferReport report;
    report.feed("Sending f.bin, 8 blocks: Give your local XMODEM receive command now.\r\n");
    EXPECT_EQ(report.moves(), 0u);
    report.feed("\rXmodem sectors/kbytes sent:   8/ 1k\rYmodem sectors/kbytes sent:  16/ 2k\r");
    EXPECT_EQ(report.fileBytes(), 2048u);
    EXPECT_EQ(report.moves(), 2u);
    // A retry's message is no move; a receiver's block count is, also when it wraps.
    report.feed("Retry 0: Timeout on sector ACK\nBlocks received: 255\rBlocks received: 0\rBlocks received: 0\r");
    EXPECT_EQ(report.moves(), 4u);
    // A count past what 64 bits hold stays at the largest.
    report.feed("Xmodem sectors/kbytes sent: 18446744073709551615/ 1k\r");
    EXPECT_EQ(report.fileBytes(), UINT64_MAX);
    // A batch sender's last, empty name starts no file.
    report.feed("Sending: \n");
    EXPECT_TRUE(report.startedFiles().empty());
}

TEST(ZmodemStart, FindsTheHeaderAcrossChunks) {
    const std::string header = "xx**\x18"
                               "B00000000000000\r\x8a";
    for (size_t split = 0; split <= header.size(); ++split) {
        ZmodemStart start;
        auto bytes = [](const std::string& s) {
            return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        };
        const auto first = start.feed(bytes(header.substr(0, split)));
        const auto second = start.feed(bytes(header.substr(split)));
        const size_t end = first ? *first : split + second.value_or(1000);
        EXPECT_EQ(end, 8u) << split;
    }
    ZmodemStart start;
    const std::string other = "**\x18"
                              "B01 ***\x18"
                              "A00 * *\x18"
                              "B00";
    EXPECT_FALSE(start.feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(other.data()), other.size())));
}

namespace {
std::span<const uint8_t> bytesOf(const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
}  // namespace

// The session is the far end's until its ZFIN and the line end after it,
// wherever the chunks split; what follows is the terminal's.
TEST(ZmodemSessionEnd, EndsAfterTheZfinsLineEndAcrossChunks) {
    const struct {
        std::string stream;
        size_t session;  // bytes of it that are the session's
    } cases[] = {
        {"data**\x18"
         "B0800000000022d\r\x8aOOprompt$ ",
         4 + 20},
        // Upper-case hex, a plain line end, and a third pad before it.
        {"***\x18"
         "B0800000000022D\r\nOO",
         21},
        // No line end at all.
        {"**\x18"
         "B0800000000022dOO",
         18},
        // Another frame type, or a position, is not the end.
        {"**\x18"
         "B0900000000022d\r\n**\x18"
         "B0801000000022d\r\n",
         40},
    };
    for (const auto& c : cases)
        for (size_t split = 0; split <= c.stream.size(); ++split) {
            ZmodemSessionEnd end;
            const size_t first = end.sessionPart(bytesOf(c.stream.substr(0, split)));
            const size_t part = first < split ? first : first + end.sessionPart(bytesOf(c.stream.substr(split)));
            EXPECT_EQ(part, c.session) << c.stream << " split at " << split;
        }
}

TEST(ZmodemSessionEnd, TakesOnlyTheLeadingOverAndOut) {
    const struct {
        std::vector<std::string> chunks;
        std::string text;  // what is left of them
    } cases[] = {
        {{"OO$ "}, "$ "},
        {{"O", "O$ "}, "$ "},
        // Lost: the prompt comes instead, whole.
        {{"$ OO"}, "$ OO"},
        {{"OOO"}, "O"},
        {{"Ok"}, "k"},
    };
    for (const auto& c : cases) {
        int left = 2;
        std::string text;
        for (const std::string& chunk : c.chunks) {
            const size_t part = ZmodemOverAndOutPart(left, bytesOf(chunk));
            text += chunk.substr(part);
        }
        EXPECT_EQ(text, c.text);
    }
}
