// SPDX-License-Identifier: GPL-3.0-or-later
// A second start hands its files to the running terminal: the wire format,
// the socket's clean-up and both ends in one process.
#include "support/qt/QtFixture.h"

#include "desktop/app/HandOff.h"
#include "desktop/app/InstanceServer.h"
#include "events/EventFiles.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using zel::handoff::Outcome;
using zel::handoff::PathReader;

// Tests handing paths from one start to another over a Unix socket, first the reader alone, then
// InstanceServer and the sending functions together. The server lives on the test's thread and
// needs its event loop, while the sender blocks; so senders run in std::async and the test pumps
// events until their future is ready. Each socket test has its own folder with the socket in it.
// Received paths go to a callback if the server was given one, otherwise to the global
// EventFileQueue.
std::string frame(const std::string& path) {
    // A path is sent as a four-byte length, high byte first, and its bytes; a four-byte end mark
    // closes the list. Without the mark, frames can be strung together: "/c" gives 4 + 2 = 6
    // bytes.
    std::string out = zel::handoff::encodePaths({path});
    out.resize(out.size() - 4);  // without the end mark
    return out;
}

TEST(HandOffWire, TheReaderTakesFramesHoweverTheyArriveAndRefusesWhatIsTooLarge) {
    const std::string two = zel::handoff::encodePaths({"/a b", "/ü/\nx"});
    struct {
        const char* what;
        std::string bytes;
        size_t step;
        // The state and paths after all bytes are fed. Paths read before the end or before an
        // error stay listed: "/a" is kept although "rel/x" makes the reader Bad, and "/b" behind
        // it is no longer read.
        PathReader::State state;
        std::vector<std::string> paths;
    } cases[] = {
        {"whole", two, two.size(), PathReader::State::Done, {"/a b", "/ü/\nx"}},
        {"byte by byte", two, 1, PathReader::State::Done, {"/a b", "/ü/\nx"}},
        {"cut short", two.substr(0, two.size() - 1), 3, PathReader::State::More, {"/a b", "/ü/\nx"}},
        {"nothing", zel::handoff::encodePaths({}), 1, PathReader::State::Done, {}},
        {"after the end mark", two + frame("/c"), 5, PathReader::State::Done, {"/a b", "/ü/\nx"}},
        {"a path too long",
         std::string("\x00\x00\x10\x01", 4) + std::string(4097, 'x'),
         100,
         PathReader::State::Bad,
         {}},
        {"a length of 4 GiB", std::string("\xff\xff\xff\xff", 4), 4, PathReader::State::Bad, {}},
        {"a relative path", frame("/a") + frame("rel/x") + frame("/b"), 64, PathReader::State::Bad, {"/a"}},
        {"a NUL in a path", frame(std::string("/a\0b", 4)), 64, PathReader::State::Bad, {}},
    };
    for (const auto& c : cases) {
        PathReader reader;
        // The step cuts the bytes without regard to frames, so lengths and paths are torn apart
        // too.
        for (size_t at = 0; at < c.bytes.size(); at += c.step)
            reader.feed(std::string_view(c.bytes).substr(at, c.step));
        EXPECT_EQ(reader.state(), c.state) << c.what;
        EXPECT_EQ(reader.paths(), c.paths) << c.what;
    }
    std::string many;
    // Runs to kMaxPaths inclusive, one frame more than allowed. That last one turns the reader Bad
    // and is not added.
    for (size_t i = 0; i <= zel::handoff::kMaxPaths; ++i) many += frame("/p");
    PathReader reader;
    EXPECT_EQ(reader.feed(many), PathReader::State::Bad);
    EXPECT_EQ(reader.paths().size(), zel::handoff::kMaxPaths);
}

TEST(HandOffWire, TheSocketIsPerUserInTheRuntimeFolder) {
    const std::string path = zel::handoff::socketPath();
    EXPECT_NE(path.find("/zelterminal-" + std::to_string(::getuid())), std::string::npos) << path;
}

class InstanceHandOffTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
        char dir[] = "/tmp/zel-handoff-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
        socket = folder + "/zelterminal-test";
        std::ofstream(folder + "/one.zev") << "1";
        ::mkdir((folder + "/two").c_str(), 0700);
    }
    void TearDown() override {
        // The event files are global state and would show up in the next test.
        zel::events::ResetEventFilesForTests();
        std::filesystem::remove_all(folder);
        DesktopTest::TearDown();
    }

    // The sending side blocks: it runs beside the event loop of the receiving side.
    Outcome handOff(const std::vector<std::string>& paths) {
        auto outcome = std::async(std::launch::async, [&] { return zel::handoff::handOff(socket, paths, 2000); });
        // A wait of zero seconds just asks. Calling get() at once would block the event loop that
        // the server needs to answer, and both sides would wait for each other.
        EXPECT_TRUE(pumpUntil([&] { return outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return outcome.get();
    }

    // A socket file nobody listens at, as a crashed terminal leaves it.
    void leaveStaleSocket() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        // bind creates the file. Without listen, and with the descriptor closed afterwards, the
        // file stays but a connect to it is refused.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    std::string folder;
    std::string socket;
};

TEST_F(InstanceHandOffTest, AFileAndAFolderArriveAsEventFilesInOrder) {
    // Without a callback the paths become entries of EventFileQueue, where Value is 1 for the file
    // and 2 for the folder.
    InstanceServer server(delegate.get());
    ASSERT_TRUE(server.listen(socket));
    ASSERT_EQ(handOff({folder + "/one.zev", folder + "/two"}), Outcome::Delivered);
    const std::deque<t_Event> events = EventFileQueue.snapshot();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Description, folder + "/one.zev");
    EXPECT_EQ(events[0].Value, 1);
    EXPECT_EQ(events[1].Description, folder + "/two");
    EXPECT_EQ(events[1].Value, 2);
    EXPECT_TRUE(log.contains("InstanceServer: 2 paths handed over."));
}

TEST_F(InstanceHandOffTest, RelativePathsArriveAbsoluteAndEachStartIsServedInTurn) {
    std::vector<std::string> opened;
    InstanceServer server(delegate.get(), [&](const std::string& path) { opened.push_back(path); });
    ASSERT_TRUE(server.listen(socket));
    // Both ends share this process, so its working folder is the one the relative path is resolved
    // against.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(handOff({"one.zev"}), Outcome::Delivered);
    EXPECT_EQ(handOff({"/x/second"}), Outcome::Delivered);
    EXPECT_EQ(opened, (std::vector<std::string>{here + "/one.zev", "/x/second"}));
}

TEST_F(InstanceHandOffTest, WithoutAListenerTheSecondStartRunsItself) {
    // First there is no socket file at all, then one without a listener; both must give the same
    // answer.
    EXPECT_EQ(handOff({"/x"}), Outcome::NoInstance);
    leaveStaleSocket();
    EXPECT_EQ(handOff({"/x"}), Outcome::NoInstance);
}

TEST_F(InstanceHandOffTest, AStaleSocketIsReplacedButALiveOneOrAStrangeFileIsKept) {
    leaveStaleSocket();
    InstanceServer first(delegate.get());
    ASSERT_TRUE(first.listen(socket));
    InstanceServer second(delegate.get());
    // The path is in use by a live server, so the second one gives way. The hand-off below shows
    // that its attempt did not disturb the first.
    EXPECT_FALSE(second.listen(socket));
    EXPECT_TRUE(first.listening());
    EXPECT_EQ(handOff({"/x"}), Outcome::Delivered);

    const std::string plain = folder + "/plain";
    std::ofstream(plain) << "keep";
    InstanceServer third(delegate.get());
    EXPECT_FALSE(third.listen(plain));
    // A file that is no socket is neither removed nor replaced, even though listening fails for
    // it.
    EXPECT_TRUE(std::filesystem::is_regular_file(plain));
}

// A connection that sends nothing, as an idle or hostile client holds it.
int silentConnection(const std::string& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    // The kernel completes the connect once the connection is queued at the listening socket; the
    // server need not have accepted it yet. The caller owns the descriptor returned.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(InstanceHandOffTest, SilentConnectionsAreHeldUpToTheCapAndDroppedInTime) {
    InstanceServer::Limits limits;
    limits.connections = 4;
    limits.timeoutMs = 300;
    InstanceServer server(delegate.get(), {}, limits);
    ASSERT_TRUE(server.listen(socket));
    std::vector<int> silent;
    // Twelve connections for a cap of four, all made before the event loop runs, so they queue
    // ahead of the real hand-off. They are dropped in about three rounds of 300 ms, well before
    // the sender gives up.
    for (int i = 0; i < 12; ++i) silent.push_back(silentConnection(socket));
    int most = 0;
    auto delivered = std::async(std::launch::async, [&] { return zel::handoff::handOff(socket, {"/x"}, 8000); });
    EXPECT_TRUE(pumpUntil([&] {
        // Sampled each time the condition is checked. Equality with the cap below means it was
        // reached and not seen exceeded.
        most = std::max(most, server.connections());
        return delivered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(delivered.get(), Outcome::Delivered);
    EXPECT_EQ(most, limits.connections);
    EXPECT_TRUE(log.contains("InstanceServer: 4 connections held, later ones wait."));
    EXPECT_TRUE(log.contains("InstanceServer: A silent connection dropped."));
    for (int fd : silent) ::close(fd);
}

// Accepting fails while no descriptor is left: the server stays, says so,
// and serves the connection that waited once descriptors are free again.
TEST_F(InstanceHandOffTest, OutOfDescriptorsTheServerKeepsListening) {
    InstanceServer::Limits limits;
    limits.retryMs = 50;
    InstanceServer server(delegate.get(), {}, limits);
    ASSERT_TRUE(server.listen(socket));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Connected before the limit is lowered, because this end needs a descriptor of its own.
    const int waiting = silentConnection(socket);
    ASSERT_GE(waiting, 0);
    // The lowest free descriptor becomes the limit: accept has none left.
    const int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit low = saved;
    // Descriptors must be below the limit, and all those below the lowest free one are taken. If
    // 23 is the lowest free, 0 to 22 are in use and a limit of 23 leaves none. The hard limit
    // stays, so the old value can be set again.
    low.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The result is kept and checked after the limit is restored; a failure here must not leave
    // the process without descriptors.
    const bool said = pumpUntil([&] {
        return log.contains("InstanceServer: Cannot accept a connection (Too many open files), trying again.");
    });
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(said);
    EXPECT_TRUE(server.listening());
    ::close(waiting);
    EXPECT_EQ(handOff({"/after"}), Outcome::Delivered);
    EXPECT_TRUE(log.contains("InstanceServer: Accepting connections again."));
}

// More files than one hand-off takes go in several; none is lost.
TEST_F(InstanceHandOffTest, ManyFilesGoInSeveralHandOffsAndBadPathsAreNamed) {
    std::vector<std::string> opened;
    InstanceServer server(delegate.get(), [&](const std::string& path) { opened.push_back(path); });
    ASSERT_TRUE(server.listen(socket));
    std::vector<std::string> paths;
    // Three more than two full hand-offs, so at least three are needed.
    for (size_t i = 0; i < 2 * zel::handoff::kMaxPaths + 3; ++i) paths.push_back("/many/" + std::to_string(i));
    // The slash makes it one byte longer than allowed.
    const std::string tooLong = "/" + std::string(kMaxEventFilePathBytes, 'x');
    const std::string withNul("/a\0b", 4);
    std::vector<std::string> all = paths;
    // Placed among the good paths, to show that a refused one does not hold up those behind it.
    all.insert(all.begin() + 7, tooLong);
    all.push_back(withNul);
    auto report = std::async(std::launch::async, [&] { return zel::handoff::handOffAll(socket, all, 4000); });
    ASSERT_TRUE(pumpUntil([&] { return report.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const zel::handoff::Report r = report.get();
    EXPECT_EQ(r.outcome, Outcome::Delivered);
    EXPECT_EQ(r.delivered, paths.size());
    // Refused paths are named in the order given and are not counted as delivered.
    EXPECT_EQ(r.refused, (std::vector<std::string>{tooLong, withNul}));
    EXPECT_EQ(opened, paths);
}

TEST_F(InstanceHandOffTest, AMalformedSenderIsDroppedAndOpensNothing) {
    std::vector<std::string> opened;
    InstanceServer server(delegate.get(), [&](const std::string& path) { opened.push_back(path); });
    ASSERT_TRUE(server.listen(socket));
    auto sent = std::async(std::launch::async, [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        // Without a connection the result is false, so a failed connect cannot pass for a refusal
        // by the server.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        // A good path followed by a length of almost 2 GiB. The good one must not be opened
        // either, since the list never reached its end mark.
        const std::string bytes = frame("/ok") + std::string("\x7f\xff\xff\xff", 4);
        (void)!::write(fd, bytes.data(), bytes.size());
        char answer = 0;
        const bool answered = ::read(fd, &answer, 1) == 1;  // the server hangs up without an answer
        ::close(fd);
        return !answered;
    });
    ASSERT_TRUE(pumpUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(sent.get());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.contains("InstanceServer: Malformed hand-off refused."));
}

}  // namespace
