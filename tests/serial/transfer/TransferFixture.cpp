// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferFixture.h"

#include "serial/controller/SerialConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

// Gives transfer tests a real program as the far end, and a fixture that connects the terminal to
// it. The program sits on a second pseudo-terminal or a socket pair, and a thread copies bytes
// between that and the master whose device the terminal or ser2net opens. The test's thread learns
// from an atomic flag that the copying is over, and ends it early through an eventfd. The
// fixture's waits pump the desktop while they poll a condition, and its tear-down ends a running
// transfer before it takes away the observer and the server.
extern char** environ;

using zel::serial::SetAutoReceiveFolder;
using zel::serial::SetTransferObserver;

namespace {

// What one side of the relay holds for the other at most before it stops
// reading (the cable's flow control).
constexpr size_t kRelayHeld = 64 * 1024;

// Writes what it can of `held` to `fd` (non-blocking); false on an error.
bool writeSome(int fd, std::string& held) {
    // A full descriptor gives EAGAIN and leaves `held` whole; a partial write drops just the part
    // that went, so the caller can simply call again.
    const ssize_t n = ::write(fd, held.data(), held.size());
    if (n > 0) held.erase(0, static_cast<size_t>(n));
    return n >= 0 || errno == EAGAIN || errno == EINTR;
}

// Carries bytes between the two masters, both non-blocking, until `stop`
// fires or the program's terminal is closed by all and all it wrote went on.
void relayBetween(int near, int far, int stop) {
    std::string toFar, toNear;
    bool farOpen = true;
    char buffer[4096];
    for (;;) {
        // The limit is checked before a read, so a side can hold a little more: 65535 bytes still
        // allow a read of 4096, which makes 69631.
        const short readNear = toFar.size() < kRelayHeld && farOpen ? POLLIN : 0;
        const short readFar = toNear.size() < kRelayHeld && farOpen ? POLLIN : 0;
        // POLLOUT is asked for only while bytes wait. A descriptor with room is writable at once,
        // so asking without need would turn the loop into a busy one.
        pollfd fds[3] = {{near, static_cast<short>(readNear | (toNear.empty() ? 0 : POLLOUT)), 0},
                         {far, static_cast<short>(readFar | (toFar.empty() || !farOpen ? 0 : POLLOUT)), 0},
                         {stop, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) return;
        if (fds[2].revents & POLLIN) return;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(near, buffer, sizeof buffer);
            if (n > 0) toFar.append(buffer, static_cast<size_t>(n));
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(far, buffer, sizeof buffer);
            if (n > 0) toNear.append(buffer, static_cast<size_t>(n));
            // EIO: every descriptor on the program's terminal is closed, and
            // what it wrote has been read (a socket: its end).
            if (n == 0 || (n < 0 && errno == EIO)) farOpen = false;
        } else if (fds[1].revents & (POLLHUP | POLLERR)) {
            // poll reports a hang-up even when POLLIN was not asked for because `toNear` is full.
            // Reading here still collects what is left, and only an end or a lasting error marks
            // the side closed.
            const ssize_t n = ::read(far, buffer, sizeof buffer);
            if (n > 0)
                toNear.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                farOpen = false;
        }
        if (!toNear.empty() && !writeSome(near, toNear)) return;
        // A failed write to the program does not end the relay: what the program wrote before may
        // still wait in `toNear`.
        if (farOpen && !toFar.empty() && !writeSome(far, toFar)) farOpen = false;
        if (!farOpen && toNear.empty()) return;
    }
}

}  // namespace

FarPeer::FarPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    // ptsname returns static storage that its next call, in run(), may overwrite, so the name is
    // copied at once.
    path_ = ::ptsname(master_);
}

FarPeer::~FarPeer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // The thread uses `master_` and must be joined before that is closed; destroying a thread that
    // is still joinable would also terminate the test process.
    stopRelay();
    if (master_ >= 0) ::close(master_);
}

void FarPeer::run(const std::vector<std::string>& argv, const std::string& folder, Seat seat) {
    // A relay left from an earlier run would compete with the new one for the master's bytes.
    stopRelay();
    errorsPath_ = folder + "/.far-errors";
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int farSide = -1;  // the relay's end
    int held = -1;     // the program's end, ours until it has it
    if (seat == Seat::Terminal) {
        farSide = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        ASSERT_GE(farSide, 0);
        ASSERT_EQ(::grantpt(farSide), 0);
        ASSERT_EQ(::unlockpt(farSide), 0);
        const std::string terminal = ::ptsname(farSide);
        // A session of its own: the terminal, opened first, becomes its
        // controlling terminal, as a login's.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.c_str(), O_RDWR, 0);
        // Held until the program has it, so that the relay does not take
        // the terminal for closed before it is opened.
        held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    } else {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        farSide = pair[0];
        held = pair[1];
        ::fcntl(farSide, F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_adddup2(&actions, held, STDIN_FILENO);
    }
    // Both seats have set up standard input by now, and file actions run in the order they were
    // added, so this copy serves either.
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    // Opened before the change of folder below, so a relative `folder` still resolves against the
    // test's own directory.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // posix_spawnp takes pointers to mutable characters, so `raw` points into this copy, which
    // must outlive the call.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const int error = ::posix_spawnp(&pid_, raw[0], &actions, &attributes, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // With this copy left open the relay would never see the program's side close, and ended()
    // would stay false.
    if (held >= 0) ::close(held);
    if (error != 0) ::close(farSide);
    ASSERT_EQ(error, 0) << argv[0];
    stopRelay_ = ::eventfd(0, EFD_CLOEXEC);
    // Cleared before the thread starts; done afterwards, it could wipe out the true of a relay
    // that ended quickly.
    relayDone_ = false;
    relay_ = std::thread([this, near = master_, farSide, stop = stopRelay_] {
        relayBetween(near, farSide, stop);
        ::close(farSide);
        relayDone_ = true;
    });
}

// May be called at any time and repeatedly: without a relay it does nothing, and one that has
// already ended is just joined.
void FarPeer::stopRelay() {
    if (stopRelay_ >= 0) {
        // An eventfd takes an 8-byte integer. The relay never reads it back, so it stays readable
        // however late the relay polls.
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stopRelay_, &one, sizeof one);
    }
    if (relay_.joinable()) relay_.join();
    if (stopRelay_ >= 0) ::close(stopRelay_);
    stopRelay_ = -1;
}

// Works in two steps that may fall into different calls: the program is reaped, then the relay has
// to finish. waitpid gives the status once, so `status_` keeps it between them. It is the raw wait
// status: on Linux, exit code 1 reads as 256.
bool FarPeer::ended(int& status) {
    if (pid_ > 0) {
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        status_ = status;
    }
    // What it wrote last may still be on its way.
    if (!relayDone_) return false;
    stopRelay();
    status = status_;
    return true;
}

// Asking may reap the program, but a later ended() still gets the status from `status_`.
bool FarPeer::running() {
    int status;
    return !ended(status);
}

void FarPeer::signal(int number) {
    if (pid_ > 0) ::kill(pid_, number);
}

void FarPeer::write(const std::string& text) {
    std::string rest = text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!rest.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master_, POLLOUT, 0};
        if (::poll(&p, 1, 10) > 0) {
            ASSERT_TRUE(writeSome(master_, rest));
        }
    }
    ASSERT_TRUE(rest.empty());
}

// Searches all that has arrived, so `expected` may be split over reads. The result can run on past
// it, and on time-out it is whatever came, so the caller has to check. An empty `expected` returns
// at once without reading.
std::string FarPeer::readUntil(const std::string& expected, std::chrono::milliseconds limit) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.find(expected) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

void TransferFixture::SetUp() {
    ConnectionFixture::SetUp();
    std::string pattern = std::filesystem::temp_directory_path().string() + "/zel-transfer-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    root = pattern;
    SetTransferObserver(observer);
    SetAutoReceiveFolder(folder("auto"));
    // A far end's sender is welcome unless a test says otherwise.
    desktop->questionAnswer = zel::Answer{true, false};
}

void TransferFixture::TearDown() {
    zel::serial::CancelTransfer();
    // The end of the transfer is awaited while the observer is still set, so a cancelled transfer
    // can still report to it.
    EXPECT_TRUE(pumpFor([] { return !zel::serial::TransferRunning(); }, std::chrono::seconds(20)));
    SetTransferObserver(nullptr);
    SetAutoReceiveFolder("");
    ConnectionFixture::TearDown();
    server.reset();
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

// A skip or a failed assertion returns from this function only; a test that must not go on has to
// check for it after the call.
void TransferFixture::connect(Wiring wiring) {
    if (wiring == Wiring::Network) {
        if (Ser2net::program().empty()) GTEST_SKIP() << "ser2net is not installed";
        server = std::make_unique<Ser2net>(std::vector<Ser2net::Entry>{{Ser2net::Kind::RawTcp, far.path()}});
        ASSERT_TRUE(server->start()) << "ser2net did not start";
    }
    port = TamSerialPort::serialPortWithPath(server ? server->url(0) : far.path());
    ASSERT_TRUE(port);
    controller->setSerialPort(port);
    controller->openOrClosePort();
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
}

bool TransferFixture::childWroteToTheLine() const {
    // Searched from the newest line back, so the latest start decides; without one the answer is
    // false. The wording must match what the transfer logs.
    const std::vector<std::string> lines = log.lines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->starts_with("FileTransfer: Start"))
            return line->starts_with("FileTransfer: Start, writing to the line:");
    return false;
}

bool TransferFixture::pumpFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    return desktop->pumpUntil(pred, limit);
}

TransferResult TransferFixture::awaitResult(std::chrono::milliseconds limit) {
    // Only a result recorded after this call counts, so call it before the awaited transfer has
    // reported its end.
    const size_t before = observer->results.size();
    if (!pumpFor([&] { return observer->results.size() > before; }, limit)) {
        ADD_FAILURE() << "the transfer did not end";
        return {};
    }
    return observer->results.back();
}

int TransferFixture::awaitFar(std::chrono::milliseconds limit) {
    int status = 0;
    if (!pumpFor([&] { return far.ended(status); }, limit)) return -1;
    return status;
}

std::string TransferFixture::folder(const std::string& name) {
    const std::string path = root + "/" + name;
    std::filesystem::create_directories(path);
    return path;
}

// The same seed and size give the same bytes on every platform, as the standard fixes mt19937's
// sequence.
std::string TransferFixture::randomFile(const std::string& in, const std::string& name, size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    const std::string path = in + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that cannot be opened reads as empty, just like one of no length.
std::string TransferFixture::contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
