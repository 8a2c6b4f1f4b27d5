// SPDX-License-Identifier: GPL-3.0-or-later
// The reader-to-main hand-off alone: a pseudo-terminal flooded by a thread,
// counted when the main loop has received every byte through the port's
// delegate. Beside it, its floor: a plain read() loop on the same kind of
// pseudo-terminal. The main loop sleeps until work is posted, as the
// desktop's event loop does.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "serial/device/TamSerialPort.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The flood is 4 MiB, a whole number of MiB, because the posts counter later divides by
// kFloodBytes >> 20, which is 4 here.
constexpr size_t kFloodBytes = 4 << 20;
constexpr size_t kFloorRead = 64 * 1024;

// A headless desktop whose main loop waits for posted work instead of polling.
class WakingPlatform : public zel::HeadlessPlatform {
public:
    // The work is queued before the count goes up. The other way round, the main loop could wake,
    // clear the count, find nothing to run, and then sleep with the work still queued.
    void postToMain(std::function<void()> fn) override {
        HeadlessPlatform::postToMain(std::move(fn));
        std::lock_guard lock(mutex_);
        ++posted_;
        ++postsSoFar_;
        woken_.notify_one();
    }
    // Waits for posted work and runs it.
    void runOnce() {
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups as well as posts made before the wait began,
            // which would otherwise be missed.
            woken_.wait(lock, [&] { return posted_ > 0; });
            // One pass takes over all posts counted so far. Clearing before processEvents() means
            // that a post arriving while work runs leaves the count above zero, so the next
            // runOnce() does not sleep on it.
            posted_ = 0;
        }
        // Runs after the lock is released, since work that itself posts would otherwise lock the
        // same non-recursive mutex again.
        processEvents();
    }
    int64_t posts() {
        std::lock_guard lock(mutex_);
        return postsSoFar_;
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int64_t posted_ = 0;
    // Unlike posted_ this is not reset, so a caller takes the difference of two readings.
    int64_t postsSoFar_ = 0;
};

// A pseudo-terminal pair: the far end floods, the near end is the device.
class FloodedTerminal {
public:
    FloodedTerminal() {
        char name[128] = {};
        int near = -1;
        // On failure far_ stays -1 and path_ stays empty; ok() reports this and the destructor
        // closes nothing.
        if (::openpty(&far_, &near, name, nullptr, nullptr) != 0) return;
        // Raw mode turns off echo, line editing and newline translation. The flood holds digits
        // without a line end, so a line-buffered terminal would hold them back from a plain
        // read().
        termios raw{};
        ::tcgetattr(near, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(near, TCSANOW, &raw);
        ::close(near);
        path_ = name;
    }
    ~FloodedTerminal() {
        if (far_ >= 0) ::close(far_);
    }
    const std::string& path() const { return path_; }
    bool ok() const { return far_ >= 0; }
    // Writes the flood on a thread of its own, as fast as it is taken.
    std::thread flood(const std::vector<uint8_t>& bytes) const {
        // The descriptor is copied but the bytes are captured by reference, so the caller must
        // keep the vector and this terminal alive until it has joined the thread.
        return std::thread([fd = far_, &bytes] {
            size_t done = 0;
            while (done < bytes.size()) {
                // A write may take only part of the rest, so the next one starts at the first byte
                // not yet taken.
                const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (n > 0)
                    done += static_cast<size_t>(n);
                else if (errno != EINTR)
                    return;
            }
        });
    }

private:
    int far_ = -1;
    std::string path_;
};

std::vector<uint8_t> floodBytes() {
    std::vector<uint8_t> bytes(kFloodBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>('0' + i % 10);
    return bytes;
}

// Its plain fields have no lock: the benchmark reads them between calls of runOnce(), on the
// thread where the delegate is called.
class CountingDelegate : public TamSerialPortDelegate {
public:
    void serialPortWasOpened(const TamSerialPortPtr&) override { opened = true; }
    void serialPortWasClosed(const TamSerialPortPtr&) override { closed = true; }
    void serialPortDidReceiveData(const TamSerialPortPtr&, const std::vector<uint8_t>& data) override {
        received += data.size();
        ++chunks;
    }
    bool opened = false, closed = false;
    size_t received = 0;
    int64_t chunks = 0;
};

void BM_HandOff_PortToMain(benchmark::State& state) {
    zel::LogCapture quiet(true);
    WakingPlatform desktop;
    zel::installPlatform(&desktop);
    FloodedTerminal terminal;
    TamSerialPortPtr port = terminal.ok() ? TamSerialPort::serialPortWithPath(terminal.path()) : nullptr;
    if (!port) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    auto delegate = std::make_shared<CountingDelegate>();
    port->setDelegate(delegate);
    port->open();
    while (!delegate->opened) desktop.runOnce();
    const std::vector<uint8_t> bytes = floodBytes();
    // Read after the port has opened, so the posts made by opening are left out of the counter.
    const int64_t postsBefore = desktop.posts();
    for (auto _ : state) {
        // Only received starts again for each flood; chunks keeps adding up and is divided by the
        // iterations at the end.
        delegate->received = 0;
        std::thread writer = terminal.flood(bytes);
        while (delegate->received < bytes.size()) desktop.runOnce();
        writer.join();
    }
    // Ten iterations with 80 posts, for example, give 80 / (10 * 4) = 2 posts per MiB.
    state.counters["posts_per_MiB"] = static_cast<double>(desktop.posts() - postsBefore) /
                                      static_cast<double>(state.iterations() * (kFloodBytes >> 20));
    state.counters["chunks"] = static_cast<double>(delegate->chunks) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    // The delegate stays attached until it has seen the close, because the loop below ends only
    // when closed is set.
    port->close();
    while (!delegate->closed) desktop.runOnce();
    port->setDelegate(nullptr);
}
// Real time is used because the main thread sleeps while other threads work, and its CPU time
// would leave that out.
BENCHMARK(BM_HandOff_PortToMain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandOff_Floor_PlainRead(benchmark::State& state) {
    FloodedTerminal terminal;
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the benchmark
    // process.
    const int near = terminal.ok() ? ::open(terminal.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (near < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const std::vector<uint8_t> bytes = floodBytes();
    std::vector<uint8_t> buffer(kFloorRead);
    for (auto _ : state) {
        std::thread writer = terminal.flood(bytes);
        size_t received = 0;
        while (received < bytes.size()) {
            // Each read may return any part of the flood, so the loop counts bytes, not reads; an
            // interrupted read is simply tried again.
            const ssize_t n = ::read(near, buffer.data(), buffer.size());
            if (n > 0)
                received += static_cast<size_t>(n);
            else if (n < 0 && errno != EINTR)
                break;
        }
        writer.join();
    }
    ::close(near);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_HandOff_Floor_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
