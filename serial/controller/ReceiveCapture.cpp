#include "serial/controller/ReceiveCapture.h"

#include "platform/Log.h"
#include "serial/monitor/LineMonitor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// One capture file; its name goes into the log lines.
struct Capture {
    const char* setter;
    const char* writer;
    std::mutex mutex;
    int fd = -1;
    bool failedOnce = false;

    bool set(const std::string& path) {
        std::lock_guard lock(mutex);
        if (fd >= 0) ::close(fd);
        fd = -1;
        failedOnce = false;
        if (path.empty()) return true;
        // Unbuffered appends: the process ends without clean-up, and what was
        // received must be in the file by then.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            zel::logLine(std::string(setter) + ": Cannot open '" + path + "': " + std::strerror(errno));
            return false;
        }
        return true;
    }

    void append(std::span<const uint8_t> chunk) {
        std::lock_guard lock(mutex);
        if (fd < 0) return;
        size_t done = 0;
        while (done < chunk.size()) {
            const ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (!failedOnce) zel::logLine(std::string(writer) + ": Write failed: " + std::strerror(errno));
                failedOnce = true;
                return;
            }
            done += static_cast<size_t>(n);
        }
    }

    bool on() {
        std::lock_guard lock(mutex);
        return fd >= 0;
    }
};

Capture received{"s_SetReceiveCapture", "s_CaptureReceived"};
Capture sent{"s_SetSendCapture", "s_CaptureSent"};

} // namespace

bool s_SetReceiveCapture(const std::string& path) { return received.set(path); }
// Every byte either way passes the two capture points: the line monitor
// records it there as well, capture file or not.
void s_CaptureReceived(std::span<const uint8_t> chunk) {
    s_LineMonitor().record(t_Direction::Received, chunk);
    received.append(chunk);
}
bool s_ReceiveCaptureOn() { return received.on(); }

bool s_SetSendCapture(const std::string& path) { return sent.set(path); }
void s_CaptureSent(std::span<const uint8_t> bytes) {
    s_LineMonitor().record(t_Direction::Sent, bytes);
    sent.append(bytes);
}
