// SPDX-License-Identifier: GPL-3.0-or-later
// --release and --take of a later start: the wire and both ends in one process.
#include "support/qt/QtFixture.h"

#include "desktop/app/HandOff.h"
#include "desktop/app/InstanceServer.h"

#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using zel::handoff::CommandAnswer;
using zel::handoff::CommandReader;
using zel::handoff::Outcome;
using zel::handoff::PortCommand;

// Tests the one-line port commands, first CommandReader alone, then sendCommand against an
// InstanceServer in the same process. A command is a letter, R or T here, the port and a line
// feed. The fixture's send() blocks on another thread while the test pumps the event loop in which
// the server calls its command handler. The handler gets an answer function that it may call at
// once, later or not at all, and the sender's result depends on that.
TEST(PortCommandWire, TheReaderTakesOneLineAndRefusesWhatIsNoCommand) {
    const std::string release = zel::handoff::encodeCommand(PortCommand::Release, "/dev/ttyUSB0");
    struct {
        const char* what;
        std::string bytes;
        size_t step;
        CommandReader::State state;
        // Stays empty until the line is complete: the first 5 bytes, "R/dev", leave the reader at
        // More without a port. The port that is too long has no line feed at all, so it is refused
        // on its length alone.
        std::string port;
    } cases[] = {
        {"whole", release, release.size(), CommandReader::State::Done, "/dev/ttyUSB0"},
        {"byte by byte", release, 1, CommandReader::State::Done, "/dev/ttyUSB0"},
        {"cut short", release.substr(0, 5), 1, CommandReader::State::More, ""},
        {"no port", zel::handoff::encodeCommand(PortCommand::Take, ""), 1, CommandReader::State::Done, ""},
        {"another letter", "X/dev/a\n", 8, CommandReader::State::Bad, ""},
        {"an empty line", "\n", 1, CommandReader::State::Bad, ""},
        {"a NUL", std::string("R/a\0b\n", 6), 6, CommandReader::State::Bad, ""},
        {"a port too long", "R" + std::string(zel::handoff::kMaxPathBytes + 1, 'x'), 512, CommandReader::State::Bad,
         ""},
    };
    for (const auto& c : cases) {
        CommandReader reader;
        for (size_t at = 0; at < c.bytes.size(); at += c.step)
            reader.feed(std::string_view(c.bytes).substr(at, c.step));
        EXPECT_EQ(reader.state(), c.state) << c.what;
        EXPECT_EQ(reader.port(), c.port) << c.what;
    }
    // A hand-off of paths starts with a length's high byte, never a command's letter.
    EXPECT_FALSE(zel::handoff::startsCommand(zel::handoff::encodePaths({"/x"})[0]));
}

class PortCommandTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // mkdtemp fills in the X's in place; a folder for each test keeps the sockets apart.
        char dir[] = "/tmp/zel-command-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
        socket = folder + "/zelterminal-test";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        DesktopTest::TearDown();
    }
    CommandAnswer send(PortCommand command, const std::string& port, int timeoutMs = 5000) {
        auto answer =
            std::async(std::launch::async, [&] { return zel::handoff::sendCommand(socket, command, port, timeoutMs); });
        // The 20 seconds exceed the sender's own limit of 5000 ms, so a command that runs out of
        // time still comes back with its outcome.
        EXPECT_TRUE(pumpUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                              std::chrono::seconds(20)));
        return answer.get();
    }
    std::string folder;
    std::string socket;
};

TEST_F(PortCommandTest, TheAnswerWaitsForThePortAndCarriesTheReason) {
    InstanceServer server(delegate.get(), [](const std::string&) {});
    ASSERT_TRUE(server.listen(socket));
    EXPECT_EQ(send(PortCommand::Release, "").outcome, Outcome::Failed);  // nobody handles commands yet

    // Takes the letter and port of each command, in the order they reach the handler.
    std::vector<std::pair<char, std::string>> heard;
    // For an ordinary port the answer comes from a timer 300 ms after the handler has returned, so
    // the lambda keeps its own copy of answer. The sender stays blocked until then.
    server.setCommandHandler([&](char command, const std::string& port, auto answer) {
        heard.emplace_back(command, port);
        // The port closes later, as a real close finishes on the reader thread.
        if (port == "/dev/busy")
            answer(false, "Kein ZelTerminal hält den Anschluss „/dev/busy“.");
        else
            QTimer::singleShot(300, [answer] { answer(true, {}); });
    });
    const CommandAnswer released = send(PortCommand::Release, "/dev/ttyACM0");
    EXPECT_EQ(released.outcome, Outcome::Delivered);
    const CommandAnswer refused = send(PortCommand::Take, "/dev/busy");
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    // The handler's reason must reach the sender word for word.
    EXPECT_EQ(refused.message, "Kein ZelTerminal hält den Anschluss „/dev/busy“.");
    // A port named by a relative path arrives absolute.
    const std::filesystem::path here = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is changed just for this command and
    // put back before the checks.
    std::filesystem::current_path(folder);
    std::ofstream(folder + "/ttyX") << "";
    EXPECT_EQ(send(PortCommand::Take, "ttyX").outcome, Outcome::Delivered);
    std::filesystem::current_path(here);
    // Three, because the very first Release came before a handler was set and reached nobody.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_pair('R', std::string("/dev/ttyACM0")));
    // The relative "ttyX" was sent from the test's folder and reaches the handler with that folder
    // in front.
    EXPECT_EQ(heard[2], std::make_pair('T', folder + "/ttyX"));
}

TEST_F(PortCommandTest, WithoutATerminalOrWithoutAnAnswerTheCommandFails) {
    // No socket exists yet. This is told apart from Failed, which the tests below get from a
    // server that is there.
    EXPECT_EQ(send(PortCommand::Release, "").outcome, Outcome::NoInstance);

    InstanceServer::Limits limits;
    // Far below the 5000 ms of send(), so it is the server's limit that ends the wait and supplies
    // the message, not the sender's.
    limits.answerMs = 200;
    InstanceServer server(
        delegate.get(), [](const std::string&) {}, limits);
    ASSERT_TRUE(server.listen(socket));
    // A handler that never answers: the server's limit does, once.
    server.setCommandHandler([](char, const std::string&, auto) {});
    const CommandAnswer late = send(PortCommand::Release, "");
    EXPECT_EQ(late.outcome, Outcome::Failed);
    EXPECT_EQ(late.message, "Das ZelTerminal hat nicht rechtzeitig geantwortet.");
    // The server goes on serving.
    server.setCommandHandler([](char, const std::string&, auto answer) { answer(true, {}); });
    EXPECT_EQ(send(PortCommand::Take, "").outcome, Outcome::Delivered);
}

}  // namespace
