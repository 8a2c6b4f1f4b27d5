// Sending: every byte handed to the driver, blocking while it does not take
// them, and, with DTR/DSR or DCD flow control, only while those lines are up.
#include "serial/device/ModemLines.h"
#include "serial/device/TamSerialPortState.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace {
// Gated output (DTR/DSR, DCD) goes out in small pieces so that a line that
// drops stops it soon, and is re-checked this often while the line is down.
constexpr size_t kGatedPiece = 64;
constexpr auto kGateRecheck = std::chrono::milliseconds(1);
constexpr int kCancelled = -1;
} // namespace

bool TamSerialPort::State::lockForUse(std::shared_lock<std::shared_mutex>& lock) {
    if (!isUsable()) return false;
    if (!lock.try_lock()) {
        if (!isUsable()) return false;
        lock.lock();
    }
    return fd.load() != 0 && isUsable();
}

// Waits until the output lines that gate sending are up. 0: send (also when
// the device turned out to have no modem lines), kCancelled: the port is
// closing, else the errno of a failed line read.
int TamSerialPort::State::waitForOutputLines(const TamSerialPortPtr& port, int descriptor) {
    for (;;) {
        if (!isUsable()) return kCancelled;
        if (!gatingWanted() || noModemLines.load()) return 0;
        int bits = 0;
        if (int err = activeModemDriver->getModemLines(descriptor, bits)) {
            if (!zel::serial::meansNoModemLines(err)) return err;
            for (int e : noteNoModemLines(err)) report(port, e, false);
            return 0;
        }
        bool dsrUp = !dtrDsr.load() || (bits & TamModemLineDSR);
        bool dcdUp = !dcdOutput.load() || (bits & TamModemLineDCD);
        if (dsrUp && dcdUp) return 0;
        std::this_thread::sleep_for(kGateRecheck);
    }
}

// Waits until the descriptor takes bytes; false when the port is closing.
bool TamSerialPort::State::waitWritable(int descriptor) {
    pollfd fds[2] = {{descriptor, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
    for (;;) {
        if (!isUsable()) return false;
        int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        return isUsable() && !(fds[1].revents & POLLIN);
    }
}

bool TamSerialPort::sendData(std::span<const uint8_t> data) {
    State& s = *state_;
    if (!isOpen()) return false;
    if (data.empty()) return true;
    auto self = shared_from_this();
    int failure = 0;
    {
        std::shared_lock io(s.ioMutex, std::defer_lock);
        if (!s.lockForUse(io)) return false;
        const int fd = s.fd.load();
        std::vector<uint8_t> remaining(data.begin(), data.end());
        size_t sent = 0;
        while (sent < remaining.size()) {
            size_t piece = remaining.size() - sent;
            if (s.gatingWanted()) {
                int r = s.waitForOutputLines(self, fd);
                if (r == kCancelled) return false;
                if (r != 0) {
                    failure = r;
                    break;
                }
                if (!s.noModemLines.load()) piece = std::min(piece, kGatedPiece);
            }
            ssize_t n = ::write(fd, remaining.data() + sent, piece);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN) {
                    if (!s.waitWritable(fd)) return false;
                    continue;
                }
                failure = errno;
                break;
            }
            sent += static_cast<size_t>(n);
        }
    }
    if (failure) {
        s.report(self, failure, false);
        return false;
    }
    return true;
}
