// SPDX-License-Identifier: GPL-3.0-or-later
// File transfers over a pseudo-terminal (which does not throttle): ours,
// lrzsz as a child on the port, beside its floor, the same lrzsz program
// with the pseudo-terminal as its own standard input and output. The other
// side is lrzsz on the far end in both. Every protocol, both ways. Bytes per
// second of the file.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "serial/device/TamSerialPort.h"
#include "serial/transfer/FileTransfer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kFileBytes = 2 << 20;

// One protocol's lrzsz programs: the sender (the file is appended) and the
// receiver, as they run on the far end and, for the floor, on the near end.
struct Case {
    TransferProtocol Protocol;
    std::vector<std::string> Sender;
    std::vector<std::string> Receiver;
};
const Case kXmodem{TransferProtocol::XmodemChecksum, {"sx", "-b"}, {"rx", "-b", "-y", "file.bin"}};
const Case kXmodemCrc{TransferProtocol::XmodemCrc, {"sx", "-b"}, {"rx", "-c", "-b", "-y", "file.bin"}};
const Case kXmodem1K{TransferProtocol::Xmodem1K, {"sx", "-k", "-b"}, {"rx", "-c", "-b", "-y", "file.bin"}};
const Case kYmodem{TransferProtocol::Ymodem, {"sb", "-k", "-b"}, {"rb", "-b", "-y"}};
const Case kZmodem{TransferProtocol::Zmodem, {"sz", "-b"}, {"rz", "-b", "-y"}};

struct Scratch {
    std::string folder, file;
    Scratch() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zel-transfer-bench-XXXXXX";
        folder = ::mkdtemp(pattern.data()) ? pattern : "";
        file = folder + "/file.bin";
        std::mt19937 random(1);
        std::string bytes(kFileBytes, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xff);
        std::ofstream(file, std::ios::binary) << bytes;
        std::filesystem::create_directories(folder + "/far");
        std::filesystem::create_directories(folder + "/near");
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

pid_t spawnOn(int fd, std::vector<std::string> argv, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The far receiver talks to the master through a relay, as a far machine's
// own line would: on the master itself it would set terminal modes that the
// near side shares.
struct Relayed {
    pid_t pid = -1;
    std::thread relay;
    Relayed(int master, const std::vector<std::string>& argv, const std::string& folder) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
        pid = spawnOn(pair[1], argv, folder);
        ::close(pair[1]);
        relay = std::thread([master, end = pair[0]] {
            char buffer[16384];
            bool hungUp = false;
            for (;;) {
                pollfd fds[2] = {{hungUp ? -1 : master, POLLIN, 0}, {end, POLLIN, 0}};
                if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
                if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::read(end, buffer, sizeof buffer);
                    if (n <= 0) break;  // the program ended
                    if (!hungUp && ::write(master, buffer, static_cast<size_t>(n)) != n) hungUp = true;
                }
                if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::read(master, buffer, sizeof buffer);
                    if (n > 0) ::send(end, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
                    // Every near end closed: the program's line hangs up. It
                    // reads the end of its input; what it still writes is
                    // taken and dropped, so that it ends of its own accord.
                    else if (n < 0 && errno != EAGAIN && errno != EINTR)
                        hungUp = true;
                }
                if (hungUp) ::shutdown(end, SHUT_WR);
            }
            ::close(end);
        });
    }
    bool wellEnded(std::chrono::steady_clock::time_point deadline);
};

// A run that stalls ends as a failure, never a hung benchmark.
constexpr auto kLongestRun = std::chrono::seconds(60);

// Whether the program ended well within the deadline; killed when it did not end.
bool exitedWell(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    if (pid <= 0) return false;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Relayed::wellEnded(std::chrono::steady_clock::time_point deadline) {
    const bool well = exitedWell(pid, deadline);
    if (relay.joinable()) relay.join();
    return well;
}

struct Pty {
    int master = -1;
    std::string path;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) path = ::ptsname(master);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
};

void runOurs(benchmark::State& state, const Case& c, TransferDirection direction) {
    const bool sending = direction == TransferDirection::Send;
    zel::LogCapture quiet(true);
    zel::HeadlessPlatform desktop;
    zel::installPlatform(&desktop);
    Scratch scratch;
    Pty pty;
    TamSerialPortPtr port = pty.path.empty() ? nullptr : TamSerialPort::serialPortWithPath(pty.path);
    if (!port) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    port->setBaudRate(921600);
    port->open();
    for (auto _ : state) {
        std::vector<std::string> farSender = c.Sender;
        farSender.push_back(scratch.file);
        Relayed far(pty.master, sending ? c.Receiver : farSender, scratch.folder + "/far");
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false, succeeded = false;
        FileTransfer::Listener listener;
        listener.finished = [&](const TransferResult& result) {
            std::lock_guard lock(mutex);
            finished = true;
            succeeded = result.Succeeded;
            done.notify_all();
        };
        {
            const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
            TransferRequest request{c.Protocol, direction, {}, scratch.folder + "/near", "file.bin"};
            if (sending) request.Files = {scratch.file};
            FileTransfer transfer(port, request, listener);
            std::unique_lock lock(mutex);
            if (!done.wait_until(lock, deadline, [&] { return finished; })) transfer.cancel();
            done.wait(lock, [&] { return finished; });
            if (!far.wellEnded(deadline) || !succeeded) state.SkipWithError("transfer failed");
        }
        if (state.error_occurred()) break;
        // A received file would go beside the last one under a new name.
        std::error_code error;
        std::filesystem::remove_all(scratch.folder + "/near", error);
        std::filesystem::create_directories(scratch.folder + "/near");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    port->close();
    port->waitUntilClosed(std::chrono::seconds(5));
    desktop.processEvents();
}

// The sender alone on the near end. It is the near end's only holder, so
// that its end hangs the line up: lrzsz flushes its terminal when it ends,
// which on a pseudo-terminal can throw away its last answer ("OO" after
// ZMODEM's ZFIN) before the far end read it, and the receiver would wait
// for it three times ten seconds instead of seeing the line drop.
void runFloor(benchmark::State& state, const Case& c, TransferDirection direction) {
    const bool sending = direction == TransferDirection::Send;
    Scratch scratch;
    Pty pty;
    if (pty.path.empty()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::vector<std::string> sender = c.Sender;
    sender.push_back(scratch.file);
    for (auto _ : state) {
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        const int near = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        ::tcgetattr(near, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(near, TCSANOW, &raw);
        Relayed far(pty.master, sending ? c.Receiver : sender, scratch.folder + "/far");
        const pid_t here = near < 0 ? -1 : spawnOn(near, sending ? sender : c.Receiver, scratch.folder + "/near");
        if (near >= 0) ::close(near);
        const bool well = exitedWell(here, deadline);
        if (!far.wellEnded(deadline) || !well) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

// Ours beside the floor, each protocol both ways: "Send" from the near end
// to the far one, "Receive" the other way.
#define ZEL_TRANSFER_BENCHMARKS(Name, c)                                                                               \
    void BM_Transfer_##Name(benchmark::State& state) { runOurs(state, c, TransferDirection::Send); }                   \
    void BM_Transfer_##Name##_Floor_LrzszAlone(benchmark::State& state) {                                              \
        runFloor(state, c, TransferDirection::Send);                                                                   \
    }                                                                                                                  \
    void BM_Transfer_##Name##_Receive(benchmark::State& state) { runOurs(state, c, TransferDirection::Receive); }      \
    void BM_Transfer_##Name##_Receive_Floor_LrzszAlone(benchmark::State& state) {                                      \
        runFloor(state, c, TransferDirection::Receive);                                                                \
    }                                                                                                                  \
    BENCHMARK(BM_Transfer_##Name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);                        \
    BENCHMARK(BM_Transfer_##Name##_Floor_LrzszAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);     \
    BENCHMARK(BM_Transfer_##Name##_Receive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);              \
    BENCHMARK(BM_Transfer_##Name##_Receive_Floor_LrzszAlone)                                                           \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime()                                                                                                \
        ->Iterations(3);

ZEL_TRANSFER_BENCHMARKS(Xmodem, kXmodem)
ZEL_TRANSFER_BENCHMARKS(XmodemCrc, kXmodemCrc)
ZEL_TRANSFER_BENCHMARKS(Xmodem1K, kXmodem1K)
ZEL_TRANSFER_BENCHMARKS(Ymodem, kYmodem)
ZEL_TRANSFER_BENCHMARKS(Zmodem, kZmodem)

}  // namespace
