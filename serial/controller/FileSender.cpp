// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/FileSender.h"

#include "platform/ProgramWake.h"
#include "platform/Threads.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/TamSerialPort.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

using zel::serial::FileSender;
using zel::serial::LineEnds;
using zel::serial::Offer;
using zel::serial::SendJob;
using zel::serial::SendOutcome;

namespace {

// Without pauses the bytes go in pieces this large, each one a progress step.
constexpr size_t kPiece = 256;
// A file is read this much at a time.
constexpr size_t kReadPiece = 64 * 1024;
constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuation = 0x80;
constexpr int kLongestContinuation = 3;
// A full send queue is offered the piece again after this pause.
constexpr int64_t kFullRetryMs = 5;

bool endsLine(std::string_view bytes, size_t i) {
    if (bytes[i] == '\n') return true;
    return bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n');
}

// The sender's one wake-up: new jobs, cancellations and ends. Built at first
// use and never destroyed, so no thread waits on it after it is gone.
zel::WakeSignal& senderWake() {
    static auto* wake = new zel::WakeSignal;
    return *wake;
}

}  // namespace

namespace zel::serial {
struct SendJob {
    std::string bytes;  // the converted bytes, or
    std::string path;   // the file to read
    bool fromFile = false;
    SendFileOptions options;
    FileSender::Write write;
    FileSender::Progress progress;
    FileSender::Finished finished;

    // Whether it began or was cancelled first is decided under the mutex;
    // the flags are atomic so that the waits can read them.
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
    bool started = false;
    std::atomic<bool> done{false};

    bool isCancelled() const { return cancelled.load(); }
    // Sleeps ms unless cancelled meanwhile; false when cancelled.
    bool pause(int64_t ms) {
        if (ms > 0)
            senderWake().waitFor([this] { return cancelled.load(); },
                                 std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
        return !cancelled.load();
    }
    void end(SendOutcome outcome, uint64_t sent) {
        if (finished) finished(outcome, sent);
        done = true;
        senderWake().signal();
    }
};
}  // namespace zel::serial

namespace {

// Sends one run of converted bytes; sent grows by what the line took.
SendOutcome sendBytes(SendJob& job, std::string_view all, uint64_t& sent, uint64_t progressBase, uint64_t total) {
    const auto* data = reinterpret_cast<const uint8_t*>(all.data());
    const bool byCharacter = job.options.characterDelayMs > 0;
    const bool byLine = job.options.lineDelayMs > 0;
    size_t at = 0;
    while (at < all.size()) {
        if (job.isCancelled()) return SendOutcome::Cancelled;
        // The piece: one character when pausing after each, up to the line end when
        // pausing after lines, else a block.
        size_t end = std::min(all.size(), at + (byCharacter ? 1 : kPiece));
        if (byLine && !byCharacter)
            for (size_t i = at; i < end; ++i)
                if (endsLine(all, i)) {
                    end = i + 1;
                    break;
                }
        // A character is never cut: its UTF-8 continuation bytes go with it.
        for (int k = 0; k < kLongestContinuation && end < all.size() &&
                        (static_cast<uint8_t>(all[end]) & kContinuationMask) == kContinuation;
             ++k)
            ++end;
        const Offer offer = job.write ? job.write(std::span(data + at, end - at)) : Offer::Failed;
        if (offer == Offer::Failed) return SendOutcome::Failed;
        if (offer == Offer::Full) {
            if (!job.pause(kFullRetryMs)) return SendOutcome::Cancelled;
            continue;
        }
        const bool lineEnded = endsLine(all, end - 1);
        sent += end - at;
        at = end;
        if (job.progress) job.progress(job.fromFile ? progressBase : sent, total);
        if (!job.pause(job.options.characterDelayMs) || (lineEnded && !job.pause(job.options.lineDelayMs)))
            return at < all.size() ? SendOutcome::Cancelled : SendOutcome::Done;
    }
    return SendOutcome::Done;
}

void runFromMemory(SendJob& job) {
    uint64_t sent = 0;
    if (job.progress) job.progress(0, job.bytes.size());
    const SendOutcome outcome = sendBytes(job, job.bytes, sent, 0, job.bytes.size());
    job.end(outcome, sent);
}

// Non-blocking, so that opening a FIFO without a writer returns at once;
// anything but a regular file is refused before a byte is read. -1 with the
// outcome when refused.
int openSendable(const std::string& path, SendOutcome& outcome, struct stat& info) {
    outcome = SendOutcome::Unreadable;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        if (known) outcome = SendOutcome::NotAFile;
        ::close(fd);
        return -1;
    }
    outcome = SendOutcome::Done;
    return fd;
}

void runFromFile(SendJob& job) {
    SendOutcome refused;
    struct stat info {};
    const int fd = openSendable(job.path, refused, info);
    if (fd < 0) return job.end(refused, 0);
    const uint64_t total = static_cast<uint64_t>(std::max<off_t>(0, info.st_size));
    std::vector<char> buffer(kReadPiece);
    std::string carried;  // a CR at a piece's end may start a CR LF
    uint64_t read = 0, sent = 0;
    SendOutcome outcome = SendOutcome::Done;
    if (job.progress) job.progress(0, total);
    for (;;) {
        if (job.isCancelled()) {
            outcome = SendOutcome::Cancelled;
            break;
        }
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            outcome = SendOutcome::Unreadable;
            break;
        }
        read += static_cast<uint64_t>(n);
        std::string piece = std::move(carried);
        carried.clear();
        piece.append(buffer.data(), static_cast<size_t>(n));
        if (n > 0 && !piece.empty() && piece.back() == '\r') {
            carried = "\r";
            piece.pop_back();
        }
        outcome = sendBytes(job, ConvertLineEnds(piece, job.options.lineEnds), sent, read, total);
        if (outcome != SendOutcome::Done || n == 0) break;
    }
    ::close(fd);
    job.end(outcome, sent);
}

// The one sender thread: jobs in the order they came. Built at its first
// use, never destroyed.
class Sender {
public:
    Sender() {
        std::thread([this] { run(); }).detach();
    }

    void submit(std::shared_ptr<SendJob> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        senderWake().signal();
    }

private:
    void run() {
        zel::nameCurrentThread("Line sender");
        for (;;) {
            const uint64_t seen = senderWake().generation();
            std::shared_ptr<SendJob> job;
            {
                std::lock_guard lock(mutex_);
                if (!jobs_.empty()) {
                    job = std::move(jobs_.front());
                    jobs_.pop_front();
                }
            }
            if (!job) {
                senderWake().waitPast(seen, nullptr);
                continue;
            }
            {
                std::lock_guard lock(job->mutex);
                // Cancelled while waiting in line: it has ended already.
                if (job->cancelled) continue;
                job->started = true;
            }
            if (job->fromFile)
                runFromFile(*job);
            else
                runFromMemory(*job);
        }
    }

    std::mutex mutex_;
    std::deque<std::shared_ptr<SendJob>> jobs_;
};

Sender& sender() {
    static auto* s = new Sender;
    return *s;
}

}  // namespace

std::string ConvertLineEnds(std::string_view bytes, LineEnds lineEnds) {
    if (lineEnds == LineEnds::AsTheyAre) return std::string(bytes);
    const std::string_view end = lineEnds == LineEnds::CR ? "\r" : "\r\n";
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF ends it
        if (bytes[i] == '\r' || bytes[i] == '\n')
            out += end;
        else
            out += bytes[i];
    }
    return out;
}

SendOutcome CheckSendableFile(const std::string& path) {
    SendOutcome outcome;
    struct stat info {};
    const int fd = openSendable(path, outcome, info);
    if (fd >= 0) ::close(fd);
    return outcome;
}

namespace zel::serial {
Offer SendToOpenPort(std::span<const uint8_t> bytes) {
    if (!SerialConnection.connected()) return Offer::Failed;
    TamSerialPortPtr port = SerialConnection.Port();
    if (!port) return Offer::Failed;
    switch (port->queueData(bytes)) {
    case TamQueueResult::Queued: CaptureSent(bytes); return Offer::Taken;
    case TamQueueResult::Full: return Offer::Full;
    case TamQueueResult::NotOpen: break;
    }
    return Offer::Failed;
}
}  // namespace zel::serial

namespace {

std::shared_ptr<SendJob> makeJob(zel::serial::SendFileOptions options, FileSender::Write write,
                                 FileSender::Progress progress, FileSender::Finished finished) {
    auto job = std::make_shared<SendJob>();
    options.characterDelayMs = std::max<int64_t>(0, options.characterDelayMs);
    options.lineDelayMs = std::max<int64_t>(0, options.lineDelayMs);
    job->options = options;
    job->write = std::move(write);
    job->progress = std::move(progress);
    job->finished = std::move(finished);
    return job;
}

}  // namespace

namespace zel::serial {
FileSender::FileSender(std::shared_ptr<SendJob> job) : job_(std::move(job)) { sender().submit(job_); }

FileSender::FileSender(std::string bytes, SendFileOptions options, Write write, Progress progress, Finished finished)
        : FileSender([&] {
              auto job = makeJob(options, std::move(write), std::move(progress), std::move(finished));
              job->bytes = ConvertLineEnds(bytes, options.lineEnds);
              return job;
          }()) {}

std::unique_ptr<FileSender> FileSender::forFile(std::string path, SendFileOptions options, Write write,
                                                Progress progress, Finished finished) {
    auto job = makeJob(options, std::move(write), std::move(progress), std::move(finished));
    job->path = std::move(path);
    job->fromFile = true;
    return std::unique_ptr<FileSender>(new FileSender(std::move(job)));
}
}  // namespace zel::serial

FileSender::~FileSender() {
    cancel();
    senderWake().waitFor([this] { return job_->done.load(); });
}

namespace zel::serial {
void FileSender::cancel() {
    bool endNow = false;
    {
        std::lock_guard lock(job_->mutex);
        if (job_->cancelled || job_->done) return;
        job_->cancelled = true;
        endNow = !job_->started;
    }
    senderWake().signal();
    // Still waiting in line: it ends here, since the sender skips it.
    if (endNow) job_->end(SendOutcome::Cancelled, 0);
}

bool FileSender::finished() const { return job_->done.load(); }
}  // namespace zel::serial
