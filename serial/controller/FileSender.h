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

using t_LineEnds = TamLineEnds;

struct t_SendFileOptions {
    int64_t characterDelayMs = 0;  // after each byte; negative counts as 0
    int64_t lineDelayMs = 0;       // after each line end
    t_LineEnds lineEnds = t_LineEnds::AsTheyAre;
};

enum class t_SendOutcome {
    Done,
    Cancelled,
    Failed,      // the line refused it (no connection)
    NotAFile,    // a device, FIFO or folder: never read
    Unreadable,  // the file could not be opened or read
};

// What became of one piece offered to the line.
enum class t_Offer { Taken, Full, Failed };

// The bytes with every line end (CR LF, CR or LF) as asked.
std::string ConvertLineEnds(std::string_view bytes, t_LineEnds lineEnds);
// Whether the file at path can be sent: Done for a regular file that opens,
// else NotAFile or Unreadable. Reads nothing and never blocks (a FIFO
// without a writer included).
t_SendOutcome CheckSendableFile(const std::string& path);
// Queues the bytes for the open port, as the send field sends them (the sent
// capture too). Failed when no port is open; Full when the send queue lacks room.
t_Offer s_SendToOpenPort(std::span<const uint8_t> bytes);

struct t_SendJob;

// One job of the sender, from submitting until it finished.
class t_FileSender {
public:
    using Write = std::function<t_Offer(std::span<const uint8_t>)>;
    // For files, sent counts bytes read from the file, total its size.
    using Progress = std::function<void(uint64_t sent, uint64_t total)>;
    // sent: bytes taken by the line, after the line-end conversion.
    using Finished = std::function<void(t_SendOutcome outcome, uint64_t sent)>;

    // Sends the bytes (their line ends converted as asked) after the jobs
    // before it; write, progress and finished run on the sender's thread
    // (finished on the canceller's when cancelled before it began).
    t_FileSender(std::string bytes, t_SendFileOptions options, Write write, Progress progress, Finished finished);
    // Sends the file at path the same way.
    static std::unique_ptr<t_FileSender> forFile(std::string path, t_SendFileOptions options, Write write,
                                                 Progress progress, Finished finished);
    // Cancels and waits for the job to end (quick: the sender never waits
    // for the line or for the main thread).
    ~t_FileSender();
    t_FileSender(const t_FileSender&) = delete;
    t_FileSender& operator=(const t_FileSender&) = delete;

    // Stops before the next piece; a pause in progress ends at once.
    void cancel();
    bool finished() const;

private:
    explicit t_FileSender(std::shared_ptr<t_SendJob> job);
    std::shared_ptr<t_SendJob> job_;
};
