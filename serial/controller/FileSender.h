// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one sender of long texts: "Datei senden…" and pasted text go through
// it one job after another, with an optional pause after each character and
// each line (old machines that take listings in through their keyboard
// buffer) and a choice of line ends. A file is read on the sender's thread,
// in pieces, regular files only. Nothing here waits for the line: a full send
// queue is offered the piece again after a short pause. Cancellable; progress
// and the end are reported from the sender's thread.
#include "serial/device/TamSerialPort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zel::serial {
using LineEnds = TamLineEnds;

struct SendFileOptions {
    int64_t characterDelayMs = 0;  // after each byte; negative counts as 0
    int64_t lineDelayMs = 0;       // after each line end
    LineEnds lineEnds = LineEnds::AsTheyAre;
};

enum class SendOutcome {
    Done,
    Cancelled,
    Failed,      // the line refused it (no connection)
    NotAFile,    // a device, FIFO or folder: never read
    Unreadable,  // the file could not be opened or read
};

// What became of one piece offered to the line.
enum class Offer { Taken, Full, Failed };
}  // namespace zel::serial

// The bytes with every line end (CR LF, CR or LF) as asked.
std::string ConvertLineEnds(std::string_view bytes, zel::serial::LineEnds lineEnds);
// Whether the file at path can be sent: Done for a regular file that opens,
// else NotAFile or Unreadable. Reads nothing and never blocks (a FIFO
// without a writer included).
zel::serial::SendOutcome CheckSendableFile(const std::string& path);

namespace zel::serial {
// Queues the bytes for the open port, as the send field sends them (the sent
// capture too). Failed when no port is open; Full when the send queue lacks room.
Offer SendToOpenPort(std::span<const uint8_t> bytes);

struct SendJob;

// One job of the sender, from submitting until it finished.
class FileSender {
public:
    using Write = std::function<Offer(std::span<const uint8_t>)>;
    // For files, sent counts bytes read from the file, total its size.
    using Progress = std::function<void(uint64_t sent, uint64_t total)>;
    // sent: bytes taken by the line, after the line-end conversion.
    using Finished = std::function<void(SendOutcome outcome, uint64_t sent)>;

    // Sends the bytes (their line ends converted as asked) after the jobs
    // before it; write, progress and finished run on the sender's thread
    // (finished on the canceller's when cancelled before it began).
    FileSender(std::string bytes, SendFileOptions options, Write write, Progress progress, Finished finished);
    // Sends the file at path the same way.
    static std::unique_ptr<FileSender> forFile(std::string path, SendFileOptions options, Write write,
                                               Progress progress, Finished finished);
    // Cancels and waits for the job to end (quick: the sender never waits
    // for the line or for the main thread).
    ~FileSender();
    FileSender(const FileSender&) = delete;
    FileSender& operator=(const FileSender&) = delete;

    // Stops before the next piece; a pause in progress ends at once.
    void cancel();
    bool finished() const;

private:
    explicit FileSender(std::shared_ptr<SendJob> job);
    std::shared_ptr<SendJob> job_;
};
}  // namespace zel::serial
