#include "serial/controller/ReceiveCapture.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

std::mutex captureMutex;
int captureFd = -1;
bool failedOnce = false;

} // namespace

bool s_SetReceiveCapture(const std::string& path) {
    std::lock_guard lock(captureMutex);
    if (captureFd >= 0) ::close(captureFd);
    captureFd = -1;
    failedOnce = false;
    if (path.empty()) return true;
    // Unbuffered appends: the process ends without clean-up, and what was
    // received must be in the file by then.
    captureFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (captureFd < 0) {
        zel::logLine("s_SetReceiveCapture: Cannot open '" + path + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

void s_CaptureReceived(std::span<const uint8_t> chunk) {
    std::lock_guard lock(captureMutex);
    if (captureFd < 0) return;
    size_t done = 0;
    while (done < chunk.size()) {
        const ssize_t n = ::write(captureFd, chunk.data() + done, chunk.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!failedOnce) zel::logLine(std::string("s_CaptureReceived: Write failed: ") + std::strerror(errno));
            failedOnce = true;
            return;
        }
        done += static_cast<size_t>(n);
    }
}
