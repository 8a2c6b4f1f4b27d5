#include "TransferFixture.h"

#include "serial/controller/SerialConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using zel::serial::SetAutoReceiveFolder;
using zel::serial::SetTransferObserver;

extern char** environ;

FarPeer::FarPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    path_ = ::ptsname(master_);
}

FarPeer::~FarPeer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    stopRelay();
    if (master_ >= 0) ::close(master_);
}

void FarPeer::run(const std::vector<std::string>& argv, const std::string& folder) {
    errorsPath_ = folder + "/.far-errors";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    stopRelay();
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    relayEnd_ = pair[0];
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const int error = ::posix_spawnp(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    ASSERT_EQ(error, 0) << argv[0];
    relay_ = std::thread([master = master_, end = relayEnd_] {
        char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{master, POLLIN, 0}, {end, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(end, buffer, sizeof buffer);
                if (n <= 0) return;  // the program ended
                if (::write(master, buffer, static_cast<size_t>(n)) != n) return;
            }
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0 && ::send(end, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) return;
            }
        }
    });
}

void FarPeer::stopRelay() {
    if (relayEnd_ >= 0) ::shutdown(relayEnd_, SHUT_RDWR);
    if (relay_.joinable()) relay_.join();
    if (relayEnd_ >= 0) ::close(relayEnd_);
    relayEnd_ = -1;
}

bool FarPeer::ended(int& status) {
    if (pid_ <= 0) return true;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    stopRelay();
    return true;
}

bool FarPeer::running() {
    int status;
    return !ended(status);
}

void FarPeer::signal(int number) {
    if (pid_ > 0) ::kill(pid_, number);
}

void FarPeer::write(const std::string& text) {
    ASSERT_EQ(::write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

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
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    root = pattern;
    SetTransferObserver(observer);
    SetAutoReceiveFolder(folder("auto"));
}

void TransferFixture::TearDown() {
    zel::serial::CancelTransfer();
    EXPECT_TRUE(pumpFor([] { return !zel::serial::TransferRunning(); }, std::chrono::seconds(20)));
    SetTransferObserver(nullptr);
    SetAutoReceiveFolder("");
    ConnectionFixture::TearDown();
    server.reset();
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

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

std::string TransferFixture::randomFile(const std::string& in, const std::string& name, size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    const std::string path = in + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TransferFixture::contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
