// SPDX-License-Identifier: GPL-3.0-or-later
// 4 MiB from a device to the port's delegate on the main thread, through a
// real ser2net on localhost (RFC 2217, every byte value, so 0xFF is doubled
// on the wire) beside the same through a local pseudo-terminal, in one run.
// The network path should take no more than 1.5 times the local one.
// ser2net by default waits after each piece it reads from the device (about
// a millisecond, "chardelay") and reads small pieces: that pacing is the
// server's choice, measured on its own as BM_FloodSer2netPaced; the other
// serves bulk data ("chardelay: false", 64 KiB buffers), which leaves the
// terminal's own path to be measured; BM_FloodSer2netPlainSocket reads the
// same through the same server with a plain socket, as the floor. Skipped
// when ser2net is not installed.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "serial/device/TamSerialPort.h"
#include "support/Ser2net.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr size_t kFloodBytes = 4 << 20;
constexpr auto kFloodLimit = std::chrono::seconds(120);

struct CountingDelegate : TamSerialPortDelegate {
    size_t received = 0;
    bool opened = false;
    void serialPortWasOpened(const TamSerialPortPtr&) override { opened = true; }
    void serialPortDidReceiveData(const TamSerialPortPtr&, const std::vector<uint8_t>& data) override {
        received += data.size();
    }
};

struct Pty {
    int master = -1;
    std::string path;
    Pty() {
        int slave = -1;
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        ::close(slave);
        path = name;
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
    void write(const std::vector<uint8_t>& bytes) const {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (n < 0 && errno != EINTR && errno != EAGAIN)
                return;
        }
    }
};

std::vector<uint8_t> floodBytes() {
    std::vector<uint8_t> bytes(kFloodBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 256);
    return bytes;
}

// A server may open (and flush) the device only after the connection is up:
// bytes written before that are lost. So a marker goes in until one arrives,
// and the rest of the markers are drained before anything is timed.
constexpr auto kMarkerRetry = std::chrono::milliseconds(200);
constexpr auto kQuietAfterMarkers = std::chrono::milliseconds(200);
constexpr int kMarkerTries = 50;
const std::vector<uint8_t> kMarker = {'s', 'y', 'n', 'c'};

bool syncWithDevice(zel::HeadlessPlatform& desktop, CountingDelegate& delegate, const Pty& device) {
    bool arrived = false;
    for (int i = 0; i < kMarkerTries && !arrived; ++i) {
        device.write(kMarker);
        arrived = desktop.pumpUntil([&] { return delegate.received > 0; }, kMarkerRetry);
    }
    if (!arrived) return false;
    for (size_t seen = SIZE_MAX; seen != delegate.received;) {
        seen = delegate.received;
        (void)desktop.pumpUntil([] { return false; }, kQuietAfterMarkers);
    }
    return true;
}

// Opens `path`, then floods the device side and times until the delegate has it all.
void flood(benchmark::State& state, const std::string& path, const Pty& device) {
    static zel::HeadlessPlatform desktop;
    zel::installPlatform(&desktop);
    zel::LogCapture quiet(true);
    auto delegate = std::make_shared<CountingDelegate>();
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(path);
    if (!port) {
        state.SkipWithError("no port");
        return;
    }
    port->setDelegate(delegate);
    port->setBaudRate(115200);
    port->open();
    if (!desktop.pumpUntil([&] { return delegate->opened; }, std::chrono::seconds(10))) {
        state.SkipWithError("the port did not open");
        return;
    }
    if (!syncWithDevice(desktop, *delegate, device)) {
        state.SkipWithError("nothing from the device arrived");
        return;
    }
    const std::vector<uint8_t> bytes = floodBytes();
    for (auto _ : state) {
        delegate->received = 0;
        std::thread writer([&] { device.write(bytes); });
        const bool all = desktop.pumpUntil([&] { return delegate->received >= kFloodBytes; }, kFloodLimit);
        writer.join();
        if (!all) {
            state.SkipWithError("the flood did not arrive");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFloodBytes));
    port->close();
    port->setDelegate(nullptr);
    (void)desktop.pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); },
                            std::chrono::seconds(10));
    zel::installPlatform(nullptr);
}

void BM_FloodLocalPty(benchmark::State& state) {
    Pty device;
    flood(state, device.path, device);
}

void floodThroughSer2net(benchmark::State& state, std::vector<std::string> options) {
    if (Ser2net::program().empty()) {
        state.SkipWithError("ser2net is not installed");
        return;
    }
    Pty device;
    Ser2net server({{Ser2net::Kind::Rfc2217, device.path}}, std::move(options));
    if (!server.start()) {
        state.SkipWithError("ser2net did not start");
        return;
    }
    flood(state, server.url(0), device);
}

const std::vector<std::string> kBulkOptions = {"chardelay: false", "dev-to-net-bufsize: 65536",
                                               "net-to-dev-bufsize: 65536"};

void BM_FloodSer2netRfc2217(benchmark::State& state) { floodThroughSer2net(state, kBulkOptions); }

// Reads from a blocking socket until `count` bytes came; false on end or error.
bool readSocket(int socket, size_t count) {
    std::vector<uint8_t> buffer(64 * 1024);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(socket, buffer.data(), buffer.size());
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Reads what arrives until the socket has been quiet for `quietMs`.
void drainSocket(int socket, int quietMs) {
    uint8_t buffer[4096];
    pollfd p = {socket, POLLIN, 0};
    while (::poll(&p, 1, quietMs) > 0 && ::read(socket, buffer, sizeof buffer) > 0) {}
}

// The floor: the same flood through the same ser2net (raw TCP, the same
// options) into a plain blocking socket, with no terminal behind it. What
// ser2net itself allows, beside the port and the local pseudo-terminal.
void BM_FloodSer2netPlainSocket(benchmark::State& state) {
    if (Ser2net::program().empty()) {
        state.SkipWithError("ser2net is not installed");
        return;
    }
    Pty device;
    Ser2net server({{Ser2net::Kind::RawTcp, device.path}}, kBulkOptions);
    if (!server.start()) {
        state.SkipWithError("ser2net did not start");
        return;
    }
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(server.entry(0).port);
    // A flood that stops short ends the read instead of hanging the run.
    const timeval limit = {static_cast<time_t>(kFloodLimit.count()), 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(socket);
        state.SkipWithError("no connection to ser2net");
        return;
    }
    bool arrived = false;
    for (int i = 0; i < kMarkerTries && !arrived; ++i) {
        device.write(kMarker);
        pollfd p = {socket, POLLIN, 0};
        arrived = ::poll(&p, 1, static_cast<int>(kMarkerRetry.count())) > 0;
    }
    if (!arrived) {
        ::close(socket);
        state.SkipWithError("nothing from the device arrived");
        return;
    }
    drainSocket(socket, static_cast<int>(kQuietAfterMarkers.count()));
    const std::vector<uint8_t> bytes = floodBytes();
    for (auto _ : state) {
        std::thread writer([&] { device.write(bytes); });
        const bool all = readSocket(socket, kFloodBytes);
        writer.join();
        if (!all) {
            state.SkipWithError("the flood did not arrive");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFloodBytes));
    ::close(socket);
}

void BM_FloodSer2netPaced(benchmark::State& state) { floodThroughSer2net(state, {}); }

}  // namespace

BENCHMARK(BM_FloodLocalPty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FloodSer2netRfc2217)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FloodSer2netPlainSocket)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FloodSer2netPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
