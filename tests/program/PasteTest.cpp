// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting: the text goes as typed keys (sent, echoed, copied to the printer,
// captured), its line ends and pauses are the port's, it waits behind a file
// being sent, and not connected it only rings the bell.
#include "ProgramFixture.h"

#include "auxwindows/Printer.h"
#include "emulation/TerminalDecoderState.h"
#include "program/MainProgram.h"
#include "serial/controller/FileSender.h"
#include "serial/controller/Paste.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/monitor/LineMonitor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

using zel::auxwindows::PrinterContents;
using zel::serial::FileSender;
using zel::serial::LineEnds;
using zel::serial::PasteText;
using zel::serial::QueueSendLine;
using zel::serial::SendToOpenPort;
using zel::serial::SetSendCapture;
using zel::serial::SharedLineMonitor;

namespace {

TEST(PasteLinesTest, EveryLineEndAndAnUnendedLastLineCount) {
    const struct {
        const char* text;
        size_t lines;
    } cases[] = {
        {"", 0},           {"eins", 1},    {"eins\n", 1},       {"eins\nzwei", 2},
        {"a\r\nb\r\n", 2}, {"a\rb\rc", 3}, {"\n\n\n\n\n\n", 6}, {"a\n\rb", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(PasteLineCount(c.text), c.lines) << c.text;
    EXPECT_EQ(PasteQuestion(6), "6 Zeilen einfügen?");
}

class PasteTest : public RunningProgramFixture {
protected:
    void TearDown() override {
        zel::serial::CancelPastes();
        RunningProgramFixture::TearDown();
    }
};

// A far end that asked for bracketed paste (ANSI mode 2004) gets the marks
// around the paste; a switch of emulation ends the mode.
TEST_F(PasteTest, ABracketedPasteIsMarkedOnlyWhileTheFarEndAsks) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    TerminalDecoderState.Ansi.BracketedPaste.store(true);
    EXPECT_TRUE(PasteText("ls"));
    const std::string marked = "\x1b[200~ls\x1b[201~";
    EXPECT_EQ(readAll(remote, marked.size()), marked);
    TerminalDecoderState.Ansi.BracketedPaste.store(false);
    EXPECT_TRUE(PasteText("pwd"));
    EXPECT_EQ(readAll(remote, 3), "pwd");
}

TEST_F(PasteTest, PastedLinesGoAsTypedKeysWithThePortsLineEnds) {
    char path[] = "/tmp/zel-paste-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(SetSendCapture(path));
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setShouldEchoKeyboardData(true);
    port->setDumpPrinter(true);
    controller->serialPreferencesUpdateHandler();
    const struct {
        TamLineEnds ends;
        int64_t characterDelayMs;
        std::string sent;
    } cases[] = {
        {TamLineEnds::CR, 0, "eins\rzwei\rdrei\r"},
        {TamLineEnds::CRLF, 0, "eins\r\nzwei\r\ndrei\r\n"},
        {TamLineEnds::AsTheyAre, 2, "eins\nzwei\ndrei\n"},
    };
    std::string allSent;
    for (const auto& c : cases) {
        TamTerminalSettings settings = port->terminalSettings();
        settings.sendLineEnds = c.ends;
        settings.sendCharacterDelayMs = c.characterDelayMs;
        port->setTerminalSettings(settings);
        EXPECT_TRUE(PasteText("eins\nzwei\ndrei\n"));
        EXPECT_EQ(readAll(remote, c.sent.size()), c.sent);
        allSent += c.sent;
    }
    EXPECT_TRUE(pumpUntil([] { return PrinterContents().find("drei") != std::string::npos; }));
    EXPECT_EQ(PrinterContents().substr(0, 15), "eins\rzwei\rdrei\r");
    EXPECT_TRUE(pumpUntil([&] { return screen().find("drei") != std::string::npos; }));
    EXPECT_NE(screen().find("eins"), std::string::npos);
    // The sender records what it queued once the queue took it, so the far
    // end may read the last byte before the capture has it.
    const auto captured = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(pumpUntil([&] { return captured().size() >= allSent.size(); }));
    SetSendCapture("");
    EXPECT_EQ(captured(), allSent);
    ::unlink(path);
}

TEST_F(PasteTest, APasteWaitsForTheFileBeingSentAndKeepsItsCharactersWhole) {
    RemoteEnd remote;
    openRemote(remote);
    std::atomic<bool> fileDone{false};
    FileSender file("1\n2\n3\n", {0, 20, LineEnds::AsTheyAre}, SendToOpenPort, nullptr,
                    [&](zel::serial::SendOutcome, uint64_t) { fileDone = true; });
    // With a pause after each character, "ä" and "€" still go as one key each.
    TamTerminalSettings settings = controller->serialPort()->terminalSettings();
    settings.sendCharacterDelayMs = 1;
    settings.charset = "UTF-8";
    controller->serialPort()->setTerminalSettings(settings);
    controller->serialPreferencesUpdateHandler();
    EXPECT_TRUE(PasteText("ä€x"));
    EXPECT_EQ(readAll(remote, 12), "1\n2\n3\n\xc3\xa4\xe2\x82\xacx");
    EXPECT_TRUE(fileDone.load());
}

TEST_F(PasteTest, TheSendLineWaitsForTheFileKeepsItsLineEndsAndIsMonitored) {
    RemoteEnd remote;
    openRemote(remote);
    SharedLineMonitor().clear();
    TamTerminalSettings settings = controller->serialPort()->terminalSettings();
    settings.sendLineEnds = TamLineEnds::CR;  // a paste's, not the send line's
    controller->serialPort()->setTerminalSettings(settings);
    FileSender file("1\n2\n3\n", {0, 20, LineEnds::AsTheyAre}, SendToOpenPort, nullptr, nullptr);
    EXPECT_TRUE(QueueSendLine("AT\r\n"));
    EXPECT_TRUE(QueueSendLine("\x41\xff"));  // hex that is no UTF-8: as it is, after the keys before it
    const std::string sent = "1\n2\n3\nAT\r\n\x41\xff";
    EXPECT_EQ(readAll(remote, sent.size()), sent);
    // The writer notes what it wrote after the write, so the far end may read
    // it first: wait for the record.
    std::string monitored;
    const auto sentRecorded = [&] {
        monitored.clear();
        for (const zel::serial::MonitorRecord& r : SharedLineMonitor().all())
            if (r.direction == zel::serial::Direction::Sent) monitored += r.bytes;
        return monitored == sent;
    };
    EXPECT_TRUE(pumpUntil(sentRecorded));
    EXPECT_EQ(monitored, sent);
}

TEST_F(PasteTest, NotConnectedAPasteOnlyRingsTheBell) {
    const int beeps = desktop->beepCount();
    EXPECT_FALSE(PasteText("eins\n"));
    EXPECT_TRUE(pumpUntil([&] { return desktop->beepCount() == beeps + 1; }));
    EXPECT_FALSE(QueueSendLine("AT\r"));
    EXPECT_TRUE(pumpUntil([&] { return desktop->beepCount() == beeps + 2; }));
}

}  // namespace
