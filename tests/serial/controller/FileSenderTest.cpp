// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a file: the line-end conversions, and the bytes arriving complete
// and in order at the far end of a pseudo-terminal, with and without pauses;
// cancel stops it; only regular files are read; jobs take turns.
#include "support/ConnectionFixture.h"

#include "serial/controller/FileSender.h"
#include "serial/controller/ReceiveCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>

using zel::serial::FileSender;
using zel::serial::LineEnds;
using zel::serial::SendFileOptions;
using zel::serial::SendOutcome;
using zel::serial::SendToOpenPort;
using zel::serial::SetSendCapture;

namespace {

// Reads in pieces, so that slow sending does not run into one read's time limit.
constexpr size_t kReadPiece = 500;

// CR LF counts as one line end, and a lone CR or LF as one each, read from left to right.
// "a\nb\r\nc\rd" therefore has three, whatever they are converted to.
TEST(LineEndsTest, EveryKindOfLineEndBecomesTheOneAsked) {
    struct Case {
        const char* in;
        LineEnds ends;
        const char* out;
    };
    const Case cases[] = {
        {"a\nb\r\nc\rd", LineEnds::AsTheyAre, "a\nb\r\nc\rd"},
        {"a\nb\r\nc\rd", LineEnds::CR, "a\rb\rc\rd"},
        {"a\nb\r\nc\rd", LineEnds::CRLF, "a\r\nb\r\nc\r\nd"},
        {"\n\n", LineEnds::CRLF, "\r\n\r\n"},
        {"\r\r\n\n", LineEnds::CR, "\r\r\r"},  // CR, CR LF, LF: three line ends
        {"\n\r", LineEnds::CRLF, "\r\n\r\n"},  // LF then CR is two
        {"", LineEnds::CR, ""},
        {"kein Ende", LineEnds::CRLF, "kein Ende"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertLineEnds(c.in, c.ends), c.out) << c.in;
}

// The numbers make each line different, so a lost, doubled or swapped piece shows up in a
// comparison. The loop may run past the size; the final cut makes it exact and can end the text in
// the middle of a line.
std::string numberedFile(size_t size) {
    std::string text;
    for (int n = 0; text.size() < size; ++n) text += "Zeile " + std::to_string(n) + " mit etwas Text\n";
    text.resize(size);
    return text;
}

// Starts senders whose callbacks write into a Run, then pumps the event loop until the Run says
// done. The far end of the pseudo-terminal shows what really left the port.
class FileSenderTest : public ConnectionFixture {
protected:
    // The callbacks hold a reference to the Run, so it must outlive its sender; the tests declare
    // it first. The fields are atomic so that callbacks may come from another thread. The outcome
    // starts as Failed, so a callback that never ran cannot pass for success.
    struct Run {
        std::atomic<bool> done{false};
        std::atomic<SendOutcome> outcome{SendOutcome::Failed};
        std::atomic<uint64_t> sent{0};
        std::atomic<uint64_t> reported{0};
    };

    std::unique_ptr<FileSender> start(const std::string& bytes, SendFileOptions options, Run& run) {
        return std::make_unique<FileSender>(
            bytes, options, SendToOpenPort, [&run](uint64_t sent, uint64_t) { run.reported = sent; },
            [&run](SendOutcome outcome, uint64_t sent) {
                run.outcome = outcome;
                run.sent = sent;
                // Set last: whoever sees done can rely on the outcome and the count already being
                // there.
                run.done = true;
            });
    }

    // Same callbacks as start(), but the sender opens and reads the path itself, so errors of the
    // file arrive through the outcome.
    std::unique_ptr<FileSender> startFile(const std::string& path, SendFileOptions options, Run& run) {
        return FileSender::forFile(
            path, options, SendToOpenPort, [&run](uint64_t sent, uint64_t) { run.reported = sent; },
            [&run](SendOutcome outcome, uint64_t sent) {
                run.outcome = outcome;
                run.sent = sent;
                run.done = true;
            });
    }
};

TEST_F(FileSenderTest, TenThousandBytesArriveCompleteAndInOrder) {
    struct Case {
        const char* name;
        SendFileOptions options;
    };
    // The options are, in order, the pause after each character, the pause after each line and the
    // line ends.
    const Case cases[] = {
        {"at full speed", {}},
        {"pausing after lines", {0, 2, LineEnds::AsTheyAre}},
        {"pausing after characters", {1, 0, LineEnds::AsTheyAre}},
        {"pausing after lines, CR LF", {0, 3, LineEnds::CRLF}},
    };
    const std::string file = numberedFile(10'000);
    // One connection serves all cases. Each case reads exactly the bytes it expects, so the next
    // begins with nothing left over.
    RemoteEnd remote;
    openRemote(remote);
    for (const Case& c : cases) {
        Run run;
        auto sender = start(file, c.options, run);
        const std::string expected = ConvertLineEnds(file, c.options.lineEnds);
        // Reading comes before waiting for done, since a pseudo-terminal holds a limited amount
        // and a sender facing a full one cannot finish.
        EXPECT_EQ(readAll(remote, expected.size(), kReadPiece), expected) << c.name;
        EXPECT_TRUE(pumpUntil([&] { return run.done.load(); })) << c.name;
        EXPECT_EQ(run.outcome, SendOutcome::Done) << c.name;
        EXPECT_EQ(run.sent, expected.size()) << c.name;
        // For bytes given in memory the progress counts the converted length, so with CR LF it
        // exceeds the length of the text passed in.
        EXPECT_EQ(run.reported, expected.size()) << c.name;
    }
}

TEST_F(FileSenderTest, CancelStopsSendingAndWhatWasSentArrived) {
    const std::string file = numberedFile(10'000);
    RemoteEnd remote;
    openRemote(remote);
    Run run;
    auto sender = start(file, {2, 0, LineEnds::AsTheyAre}, run);
    // Waiting for 50 bytes puts the cancel in the middle of the job; the pause after each
    // character keeps 10,000 bytes from being finished by then.
    EXPECT_TRUE(pumpUntil([&] { return run.reported >= 50; }));
    sender->cancel();
    EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
    EXPECT_EQ(run.outcome, SendOutcome::Cancelled);
    EXPECT_LT(run.sent, file.size());
    // The reported count must match what arrived: exactly the first run.sent bytes, none missing.
    EXPECT_EQ(readAll(remote, run.sent, kReadPiece), file.substr(0, run.sent));
}

// Failing must still call the final callback. Since a Run starts out as Failed, it is done that
// proves the sender gave up by itself.
TEST_F(FileSenderTest, WithoutAnOpenPortSendingFailsAtOnce) {
    Run run;
    auto sender = start("abc", {}, run);
    EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
    EXPECT_EQ(run.outcome, SendOutcome::Failed);
    EXPECT_EQ(run.sent, 0u);
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so either
// could hold a sender forever. What exists but is no regular file gives NotAFile; a missing path
// gives Unreadable.
TEST_F(FileSenderTest, OnlyRegularFilesAreReadAndNothingElseHoldsTheSender) {
    char folder[] = "/tmp/zel-send-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string fifo = std::string(folder) + "/fifo";  // nobody ever writes to it
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RemoteEnd remote;
    // The port is open, so a failure here comes from the path and not from a missing connection.
    openRemote(remote);
    const struct {
        std::string path;
        SendOutcome outcome;
    } cases[] = {
        {"/dev/zero", SendOutcome::NotAFile},
        {fifo, SendOutcome::NotAFile},
        {folder, SendOutcome::NotAFile},
        {std::string(folder) + "/missing", SendOutcome::Unreadable},
    };
    for (const auto& c : cases) {
        Run run;
        auto sender = startFile(c.path, {}, run);
        EXPECT_TRUE(pumpUntil([&] { return run.done.load(); })) << c.path;
        EXPECT_EQ(run.outcome, c.outcome) << c.path;
        EXPECT_EQ(run.sent, 0u) << c.path;
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder);
}

// The first 65,535 bytes are followed by CR as byte 65,536, the last of the first read, and LF
// opens the second. A converter that forgot the CR between reads would turn this one line end into
// two.
TEST_F(FileSenderTest, AFileOfManyPiecesArrivesWholeWithALineEndSplitBetweenPieces) {
    // A CR LF across the first boundary of the sender's 64 KiB reads.
    std::string file = numberedFile(65'535) + "\r\n" + numberedFile(100'000);
    char path[] = "/tmp/zel-file-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, file.data(), file.size()), static_cast<ssize_t>(file.size()));
    ::close(fd);
    RemoteEnd remote;
    openRemote(remote);
    for (LineEnds ends : {LineEnds::AsTheyAre, LineEnds::CR, LineEnds::CRLF}) {
        Run run;
        auto sender = startFile(path, {0, 0, ends}, run);
        const std::string expected = ConvertLineEnds(file, ends);
        EXPECT_EQ(readAll(remote, expected.size(), kReadPiece), expected) << static_cast<int>(ends);
        EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
        EXPECT_EQ(run.outcome, SendOutcome::Done);
        EXPECT_EQ(run.sent, expected.size());
        EXPECT_EQ(run.reported, file.size());  // progress counts the file's bytes
    }
    ::unlink(path);
}

// The pause of 30 after each line keeps the first job busy while the other two queue behind it, so
// the cancel meets a job that has not begun.
TEST_F(FileSenderTest, JobsTakeTurnsAndACancelledWaitingJobEndsAtOnce) {
    RemoteEnd remote;
    openRemote(remote);
    Run first, second, third;
    auto slow = start("a\nb\nc\n", {0, 30, LineEnds::AsTheyAre}, first);
    auto waiting = start("nie", {}, second);
    auto after = start("XYZ", {}, third);
    waiting->cancel();
    // Checked without pumping: cancelling a waiting job calls its final callback before cancel()
    // returns.
    EXPECT_TRUE(second.done.load());
    EXPECT_EQ(second.outcome, SendOutcome::Cancelled);
    // Six bytes of the first job and three of the last. The text of the cancelled job must not
    // appear, nor may the two jobs mix.
    EXPECT_EQ(readAll(remote, 9, kReadPiece), "a\nb\nc\nXYZ");
    EXPECT_TRUE(pumpUntil([&] { return first.done && third.done; }));
    EXPECT_EQ(first.outcome, SendOutcome::Done);
    EXPECT_EQ(third.outcome, SendOutcome::Done);
}

// Both a file job and the text field's send go into one capture, in the order sent. It keeps the
// converted bytes, with CR in place of LF, not the text handed in.
TEST_F(FileSenderTest, TheSentCaptureKeepsWhatWasSent) {
    char path[] = "/tmp/zel-sent-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(SetSendCapture(path));
    RemoteEnd remote;
    openRemote(remote);
    Run run;
    auto sender = start("eins\nzwei\n", {0, 0, LineEnds::CR}, run);
    EXPECT_EQ(readAll(remote, 10, kReadPiece), "eins\rzwei\r");
    EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
    controls.field = "Feld";
    controller->send();
    EXPECT_EQ(readAll(remote, 4, kReadPiece), "Feld");
    // Ends the capture before the file is read back, so that nothing is still being written to it.
    SetSendCapture("");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "eins\rzwei\rFeld");
    ::unlink(path);
}

}  // namespace
