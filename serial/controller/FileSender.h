#pragma once
// Sending a file's bytes to the line on a worker thread, with an optional
// pause after each character and each line (old machines that take listings
// in through their keyboard buffer) and a choice of line ends. Cancellable;
// progress and the end are reported from the worker thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

enum class t_LineEnds { AsTheyAre, CR, CRLF };

struct t_SendFileOptions {
    int64_t characterDelayMs = 0;  // after each byte; negative counts as 0
    int64_t lineDelayMs = 0;       // after each line end
    t_LineEnds lineEnds = t_LineEnds::AsTheyAre;
};

enum class t_SendOutcome { Done, Cancelled, Failed };

// The bytes with every line end (CR LF, CR or LF) as asked.
std::string ConvertLineEnds(std::string_view bytes, t_LineEnds lineEnds);
// The bytes to the open port, as the send field sends them (the sent capture too).
// False when no port is open or the write failed.
bool s_SendToOpenPort(std::span<const uint8_t> bytes);

class t_FileSender {
public:
    using Write = std::function<bool(std::span<const uint8_t>)>;
    using Progress = std::function<void(uint64_t sent, uint64_t total)>;
    using Finished = std::function<void(t_SendOutcome outcome, uint64_t sent)>;

    // Starts sending at once; write, progress and finished run on the worker.
    t_FileSender(std::string bytes, t_SendFileOptions options, Write write, Progress progress, Finished finished);
    // Cancels and waits for the worker.
    ~t_FileSender();
    t_FileSender(const t_FileSender&) = delete;
    t_FileSender& operator=(const t_FileSender&) = delete;

    // Stops before the next piece; a pause in progress ends at once.
    void cancel();
    bool finished() const { return finished_; }

private:
    void run(Write write, Progress progress, Finished finished);
    // Sleeps ms unless cancelled meanwhile; false when cancelled.
    bool pause(int64_t ms);

    std::string bytes_;
    t_SendFileOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::thread worker_;
};
