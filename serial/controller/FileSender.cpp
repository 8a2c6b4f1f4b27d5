#include "serial/controller/FileSender.h"

#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/TamSerialPort.h"

#include <algorithm>
#include <chrono>

namespace {

// Without pauses the file goes in pieces this large, each one a progress step.
constexpr size_t kPiece = 256;

bool endsLine(std::string_view bytes, size_t i) {
    if (bytes[i] == '\n') return true;
    return bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n');
}

} // namespace

std::string ConvertLineEnds(std::string_view bytes, t_LineEnds lineEnds) {
    if (lineEnds == t_LineEnds::AsTheyAre) return std::string(bytes);
    const std::string_view end = lineEnds == t_LineEnds::CR ? "\r" : "\r\n";
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF ends it
        if (bytes[i] == '\r' || bytes[i] == '\n') out += end;
        else out += bytes[i];
    }
    return out;
}

bool s_SendToOpenPort(std::span<const uint8_t> bytes) {
    if (!SerialConnection.connected()) return false;
    TamSerialPortPtr port = SerialConnection.Port();
    if (!port || !port->sendData(bytes)) return false;
    s_CaptureSent(bytes);
    return true;
}

t_FileSender::t_FileSender(std::string bytes, t_SendFileOptions options, Write write, Progress progress,
                           Finished finished)
    : bytes_(ConvertLineEnds(bytes, options.lineEnds)), options_(options) {
    options_.characterDelayMs = std::max<int64_t>(0, options_.characterDelayMs);
    options_.lineDelayMs = std::max<int64_t>(0, options_.lineDelayMs);
    worker_ = std::thread([this, write = std::move(write), progress = std::move(progress),
                           finished = std::move(finished)] { run(write, progress, finished); });
}

t_FileSender::~t_FileSender() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

void t_FileSender::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

bool t_FileSender::pause(int64_t ms) {
    if (ms <= 0) return !cancelled_;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return cancelled_.load(); });
    return !cancelled_;
}

void t_FileSender::run(Write write, Progress progress, Finished finished) {
    const std::string_view all(bytes_);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.data());
    const bool byCharacter = options_.characterDelayMs > 0;
    const bool byLine = options_.lineDelayMs > 0;
    t_SendOutcome outcome = t_SendOutcome::Done;
    size_t sent = 0;
    if (progress) progress(0, all.size());
    while (sent < all.size()) {
        if (cancelled_) {
            outcome = t_SendOutcome::Cancelled;
            break;
        }
        // The piece: one byte when pausing after each, up to the line end when
        // pausing after lines, else a block.
        size_t end = std::min(all.size(), sent + (byCharacter ? 1 : kPiece));
        if (byLine && !byCharacter)
            for (size_t i = sent; i < end; ++i)
                if (endsLine(all, i)) {
                    end = i + 1;
                    break;
                }
        if (!write || !write(std::span(data + sent, end - sent))) {
            outcome = t_SendOutcome::Failed;
            break;
        }
        const bool lineEnded = endsLine(all, end - 1);
        sent = end;
        if (progress) progress(sent, all.size());
        if (!pause(options_.characterDelayMs) || (lineEnded && !pause(options_.lineDelayMs))) {
            if (sent < all.size()) outcome = t_SendOutcome::Cancelled;
            break;
        }
    }
    finished_ = true;
    if (finished) finished(outcome, sent);
}
