// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/ReceiveCapture.h"

#include "platform/Translate.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "serial/monitor/LineLog.h"
#include "serial/monitor/LineMonitor.h"
#include "serial/monitor/LineRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Passes every chunk of line traffic to the monitor, the recorder and, when switched on, a capture
// file for its direction. CaptureReceived also feeds the line log. A capture that can't be written
// closes itself and tells the registered listener why, in the user's words. Each Capture guards
// its file with its own mutex, and the listener has another, so files can be switched while data
// arrives.
std::mutex listenerMutex;
std::function<void(const std::string&)> failureListener;

// Why a capture stopped, in the user's words.
const char* germanReason(int error) {
    static constexpr struct {
        int error;
        const char* reason;
    } kReasons[] = {
        {ENOSPC, QT_TRANSLATE_NOOP("ReceiveCapture", "auf dem Datenträger ist kein Platz mehr")},
        {EDQUOT, QT_TRANSLATE_NOOP("ReceiveCapture", "das Speicherkontingent ist erschöpft")},
        {EFBIG, QT_TRANSLATE_NOOP("ReceiveCapture", "die Datei ist zu groß geworden")},
        {EIO, QT_TRANSLATE_NOOP("ReceiveCapture", "beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten")},
        {ENOENT, QT_TRANSLATE_NOOP("ReceiveCapture", "die Datei oder ihr Ordner wurde gelöscht")},
    };
    for (const auto& r : kReasons)
        if (r.error == error) return r.reason;
    // The reasons are returned untranslated; the callers translate them as they build the message.
    return QT_TRANSLATE_NOOP("ReceiveCapture", "die Datei kann nicht mehr geschrieben werden");
}

void tellFailure(const std::string& message) {
    std::function<void(const std::string&)> listener;
    {
        // The listener is copied under the lock and called outside it, so it may register another
        // listener without blocking itself.
        std::lock_guard lock(listenerMutex);
        listener = failureListener;
    }
    if (listener) listener(message);
}

// One capture file; its name goes into the log lines.
struct Capture {
    const char* setter;
    const char* writer;
    std::mutex mutex;
    int fd = -1;
    std::string path;

    bool set(const std::string& to) {
        std::lock_guard lock(mutex);
        // The old file is closed before the new one is tried: if the open fails, no capture is
        // running.
        if (fd >= 0) ::close(fd);
        fd = -1;
        path = to;
        // An empty path switches the capture off, which counts as success.
        if (to.empty()) return true;
        // Unbuffered appends: the process ends without clean-up, and what was
        // received must be in the file by then.
        fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            zel::logLine(std::string(setter) + ": Cannot open '" + to + "': " + std::strerror(errno));
            return false;
        }
        return true;
    }

    void append(std::span<const uint8_t> chunk) {
        int error = 0;
        std::string stoppedPath;
        {
            std::lock_guard lock(mutex);
            // The usual case with no capture: the chunk is dropped here without an error.
            if (fd < 0) return;
            error = writeAll(chunk);
            if (error == 0) return;
            ::close(fd);
            // Later chunks now return at the check above, so a failure is reported once and not
            // for each chunk.
            fd = -1;
            // Copied under the lock, because set() may change the path before the message is
            // built.
            stoppedPath = path;
        }
        zel::logLine(std::string(writer) + ": Write failed: " +
                     (error == ENOENT ? std::string("file deleted") : std::strerror(error)) + "; capture stopped.");
        // Told after the lock is released, so the listener may call set() for this same capture.
        tellFailure(zel::fillIn(zel::translate("ReceiveCapture", "Der Mitschnitt in „%1“ wurde beendet: %2."),
                                {stoppedPath, zel::translate("ReceiveCapture", germanReason(error))}));
    }

    // 0 when every byte went into a file that still has a name; else why not
    // (ENOENT for a file whose name, or folder, was deleted: the bytes would
    // be lost with it).
    int writeAll(std::span<const uint8_t> chunk) {
        size_t done = 0;
        while (done < chunk.size()) {
            const ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            // A write of nothing counts as an error, as the loop might otherwise never end.
            if (n <= 0) return n < 0 ? errno : EIO;
            // A write may take only part: if 600 of 1000 bytes went out, the next one starts at
            // byte 600 with 400 left.
            done += static_cast<size_t>(n);
        }
        struct stat st {};
        // Writing to a deleted file still succeeds as long as it is open, so only the link count
        // shows the loss. Pipes and devices are left out by the test for a regular file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) return ENOENT;
        return 0;
    }

    bool on() {
        std::lock_guard lock(mutex);
        return fd >= 0;
    }
};

Capture received{"SetReceiveCapture", "CaptureReceived"};
Capture sent{"SetSendCapture", "CaptureSent"};

}  // namespace

namespace zel::serial {
bool SetReceiveCapture(const std::string& path) { return received.set(path); }
// Every byte either way passes the two capture points: the line monitor
// records it there as well, capture file or not.
void CaptureReceived(std::span<const uint8_t> chunk) {
    // One time for all, so the same chunk bears the same time in the monitor, the recorder and the
    // log.
    const int64_t now = zel::absoluteMilliseconds();
    SharedLineMonitor().record(Direction::Received, chunk, now);
    SharedLineRecorder().record(Direction::Received, chunk, now);
    received.append(chunk);
    // Asked before the chunk is logged, so the message can name the file even if the failing call
    // lets go of it.
    const std::string logPath = SharedLineLog().path();
    if (const int error = SharedLineLog().received(chunk, now, LineCharset()))
        tellFailure(zel::fillIn(zel::translate("ReceiveCapture", "Das Protokoll in „%1“ wurde beendet: %2."),
                                {logPath, zel::translate("ReceiveCapture", germanReason(error))}));
}
bool ReceiveCaptureOn() { return received.on(); }

bool SetSendCapture(const std::string& path) { return sent.set(path); }
// Sent bytes go to the monitor, the recorder and the sent capture, but not to the line log.
void CaptureSent(std::span<const uint8_t> bytes) {
    const int64_t now = zel::absoluteMilliseconds();
    SharedLineMonitor().record(Direction::Sent, bytes, now);
    SharedLineRecorder().record(Direction::Sent, bytes, now);
    sent.append(bytes);
}

void SetCaptureFailureListener(std::function<void(const std::string& message)> listener) {
    // Replaces the listener before; an empty function turns the messages off.
    std::lock_guard lock(listenerMutex);
    failureListener = std::move(listener);
}
}  // namespace zel::serial
