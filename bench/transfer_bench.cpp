// File transfers over a pseudo-terminal (which does not throttle): ours,
// lrzsz as a child on the port, beside its floor, the same lrzsz sender with
// the pseudo-terminal as its own standard input and output. The receiver is
// lrzsz on the far end in both. Bytes per second of the file.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "serial/device/TamSerialPort.h"
#include "serial/transfer/FileTransfer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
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

struct Case {
    TransferProtocol Protocol;
    std::vector<std::string> Sender;    // the file is appended
    std::vector<std::string> Receiver;  // XMODEM: the name is appended
};
const Case kXmodem1K{TransferProtocol::Xmodem1K, {"sx", "-k", "-b"}, {"rx", "-c", "-b", "file.bin"}};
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
            for (;;) {
                pollfd fds[2] = {{master, POLLIN, 0}, {end, POLLIN, 0}};
                if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
                if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::read(end, buffer, sizeof buffer);
                    if (n <= 0 || ::write(master, buffer, static_cast<size_t>(n)) != n) break;
                }
                if (fds[0].revents & POLLIN) {
                    const ssize_t n = ::read(master, buffer, sizeof buffer);
                    if (n > 0) ::send(end, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
                }
            }
            ::close(end);
        });
    }
    bool wellEnded();
};

bool exitedWell(pid_t pid) {
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Relayed::wellEnded() {
    const bool well = exitedWell(pid);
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

void runOurs(benchmark::State& state, const Case& c) {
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
        Relayed receiver(pty.master, c.Receiver, scratch.folder + "/far");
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
            FileTransfer transfer(port, {c.Protocol, TransferDirection::Send, {scratch.file}, {}, {}}, listener);
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return finished; });
        }
        if (!receiver.wellEnded() || !succeeded) state.SkipWithError("transfer failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    port->close();
    port->waitUntilClosed(std::chrono::seconds(5));
    desktop.processEvents();
}

void runFloor(benchmark::State& state, const Case& c) {
    Scratch scratch;
    Pty pty;
    const int near = pty.path.empty() ? -1 : ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (near < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    termios raw{};
    ::tcgetattr(near, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(near, TCSANOW, &raw);
    std::vector<std::string> sender = c.Sender;
    sender.push_back(scratch.file);
    for (auto _ : state) {
        Relayed receiver(pty.master, c.Receiver, scratch.folder + "/far");
        const pid_t sending = spawnOn(near, sender, scratch.folder);
        const bool well = exitedWell(sending);
        if (!receiver.wellEnded() || !well) state.SkipWithError("transfer failed");
    }
    ::close(near);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_Transfer_Xmodem1K(benchmark::State& state) { runOurs(state, kXmodem1K); }
void BM_Transfer_Xmodem1K_Floor_LrzszAlone(benchmark::State& state) { runFloor(state, kXmodem1K); }
void BM_Transfer_Zmodem(benchmark::State& state) { runOurs(state, kZmodem); }
void BM_Transfer_Zmodem_Floor_LrzszAlone(benchmark::State& state) { runFloor(state, kZmodem); }

BENCHMARK(BM_Transfer_Xmodem1K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Transfer_Xmodem1K_Floor_LrzszAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Transfer_Zmodem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Transfer_Zmodem_Floor_LrzszAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
