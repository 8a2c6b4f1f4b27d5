// Sending a file: the line-end conversions, and the bytes arriving complete
// and in order at the far end of a pseudo-terminal, with and without pauses;
// cancel stops it.
#include "ConnectionFixture.h"

#include "serial/controller/FileSender.h"
#include "serial/controller/ReceiveCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Checks ConvertLineEnds on a table of short texts, then runs t_FileSender against a
// pseudo-terminal whose far end the test reads. Except where the closed port is the point, a test
// opens the remote end first, starts a sender through start() and collects the bytes with
// readAll(). The sender's two callbacks fill the Run it was given, and the outcome and counts are
// looked at after pumpUntil has waited for run.done.
TEST(LineEndsTest, EveryKindOfLineEndBecomesTheOneAsked) {
    struct Case {
        const char* in;
        t_LineEnds ends;
        const char* out;
    };
    const Case cases[] = {
        {"a\nb\r\nc\rd", t_LineEnds::AsTheyAre, "a\nb\r\nc\rd"},
        {"a\nb\r\nc\rd", t_LineEnds::CR, "a\rb\rc\rd"},
        {"a\nb\r\nc\rd", t_LineEnds::CRLF, "a\r\nb\r\nc\r\nd"},
        {"\n\n", t_LineEnds::CRLF, "\r\n\r\n"},
        {"\r\r\n\n", t_LineEnds::CR, "\r\r\r"},  // CR, CR LF, LF: three line ends
        {"\n\r", t_LineEnds::CRLF, "\r\n\r\n"},   // LF then CR is two
        {"", t_LineEnds::CR, ""},
        {"kein Ende", t_LineEnds::CRLF, "kein Ende"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertLineEnds(c.in, c.ends), c.out) << c.in;
}

std::string numberedFile(size_t size) {
    std::string text;
    for (int n = 0; text.size() < size; ++n) text += "Zeile " + std::to_string(n) + " mit etwas Text\n";
    text.resize(size);
    return text;
}

class FileSenderTest : public ConnectionFixture {
protected:
    struct Run {
        std::atomic<bool> done{false};
        std::atomic<t_SendOutcome> outcome{t_SendOutcome::Failed};
        std::atomic<uint64_t> sent{0};
        std::atomic<uint64_t> reported{0};
    };

    // The callbacks hold a reference to run, so it must outlive the sender. The tests declare run
    // first, which makes the sender go first at the end of the scope.
    std::unique_ptr<t_FileSender> start(const std::string& bytes, t_SendFileOptions options, Run& run) {
        return std::make_unique<t_FileSender>(
            bytes, options, s_SendToOpenPort, [&run](uint64_t sent, uint64_t) { run.reported = sent; },
            [&run](t_SendOutcome outcome, uint64_t sent) {
                run.outcome = outcome;
                run.sent = sent;
                // Set last, so that a test that sees done also sees the final outcome and count.
                run.done = true;
            });
    }

    // Reads count bytes in pieces, so that slow sending does not run into the read's time limit.
    std::string readAll(RemoteEnd& remote, size_t count) {
        std::string got;
        while (got.size() < count) {
            const std::string piece = readRemote(remote, std::min<size_t>(500, count - got.size()));
            // An empty piece ends the loop, so the caller compares a text that is too short
            // instead of waiting for ever.
            if (piece.empty()) break;
            got += piece;
        }
        return got;
    }
};

TEST_F(FileSenderTest, TenThousandBytesArriveCompleteAndInOrder) {
    struct Case {
        const char* name;
        t_SendFileOptions options;
    };
    const Case cases[] = {
        {"at full speed", {}},
        {"pausing after lines", {0, 2, t_LineEnds::AsTheyAre}},
        {"pausing after characters", {1, 0, t_LineEnds::AsTheyAre}},
        {"pausing after lines, CR LF", {0, 3, t_LineEnds::CRLF}},
    };
    const std::string file = numberedFile(10'000);
    RemoteEnd remote;
    openRemote(remote);
    // The cases share one open port, so each must read exactly its own bytes; a remainder would
    // turn up at the start of the next case.
    for (const Case& c : cases) {
        Run run;
        auto sender = start(file, c.options, run);
        const std::string expected = ConvertLineEnds(file, c.options.lineEnds);
        EXPECT_EQ(readAll(remote, expected.size()), expected) << c.name;
        EXPECT_TRUE(pumpUntil([&] { return run.done.load(); })) << c.name;
        EXPECT_EQ(run.outcome, t_SendOutcome::Done) << c.name;
        // Counted after the conversion: the file's 404 line feeds each gain a CR, so the CR LF
        // case gives 10404, not 10000.
        EXPECT_EQ(run.sent, expected.size()) << c.name;
        EXPECT_EQ(run.reported, expected.size()) << c.name;
    }
}

TEST_F(FileSenderTest, CancelStopsSendingAndWhatWasSentArrived) {
    const std::string file = numberedFile(10'000);
    RemoteEnd remote;
    openRemote(remote);
    Run run;
    auto sender = start(file, {2, 0, t_LineEnds::AsTheyAre}, run);
    // Waiting for 50 reported bytes makes the cancel hit a send that is already under way.
    EXPECT_TRUE(pumpUntil([&] { return run.reported >= 50; }));
    sender->cancel();
    EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
    EXPECT_EQ(run.outcome, t_SendOutcome::Cancelled);
    EXPECT_LT(run.sent, file.size());
    // Exactly run.sent bytes are asked for, and they must be the beginning of the file.
    EXPECT_EQ(readAll(remote, run.sent), file.substr(0, run.sent));
}

TEST_F(FileSenderTest, WithoutAnOpenPortSendingFailsAtOnce) {
    Run run;
    auto sender = start("abc", {}, run);
    EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
    EXPECT_EQ(run.outcome, t_SendOutcome::Failed);
    EXPECT_EQ(run.sent, 0u);
}

TEST_F(FileSenderTest, TheSentCaptureKeepsWhatWasSent) {
    char path[] = "/tmp/zel-sent-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(s_SetSendCapture(path));
    RemoteEnd remote;
    openRemote(remote);
    Run run;
    auto sender = start("eins\nzwei\n", {0, 0, t_LineEnds::CR}, run);
    // LF to CR keeps the length, so 10 bytes are due; CR LF would make it 12.
    EXPECT_EQ(readAll(remote, 10), "eins\rzwei\r");
    EXPECT_TRUE(pumpUntil([&] { return run.done.load(); }));
    // Text sent from the input field goes to the same capture, behind the file's bytes.
    controls.field = "Feld";
    controller->send();
    EXPECT_EQ(readAll(remote, 4), "Feld");
    s_SetSendCapture("");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "eins\rzwei\rFeld");
    ::unlink(path);
}

} // namespace
