#pragma once
// One file transfer through an lrzsz program: the child's standard input
// gets the bytes the port reads (through the port's receive tap), its
// standard output goes to the port's send queue, and its report on standard
// error becomes the progress. While it runs the line belongs to it. Plain
// C++; the callbacks come on the transfer's own thread.
#include "serial/device/TamSerialPort.h"
#include "serial/transfer/TransferProtocol.h"
#include "serial/transfer/TransferReport.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TransferRequest {
    TransferProtocol Protocol = TransferProtocol::Zmodem;
    TransferDirection Direction = TransferDirection::Send;
    std::vector<std::string> Files;  // to send: paths
    std::string Folder;              // to receive into
    std::string XmodemName;          // to receive with XMODEM, which carries no name
    // Nothing from the far end for this long ends the transfer as timed out.
    // XMODEM's sender waits a minute for the first answer; lrzsz's own
    // programs wait longer than that before they give up.
    std::chrono::milliseconds SilenceLimit = std::chrono::seconds(60);
};

struct TransferProgress {
    std::string File;
    uint64_t Bytes = 0;  // done, of every file
    uint64_t Total = 0;  // 0: not known (yet)
    double Seconds = 0;  // since the start
};

struct TransferResult {
    bool Succeeded = false;
    bool CancelledHere = false;
    TransferFailure Failure = TransferFailure::None;
    std::vector<std::string> Files;  // sent, or received under these names
    uint64_t Bytes = 0;
    double Seconds = 0;
    std::string Message;  // the German result line
};

// The cancel sequence of all three protocols: eight CAN, then as many
// backspaces to take them off a screen that shows them.
inline constexpr uint8_t kCancelByte = 0x18;
inline constexpr uint8_t kBackspaceByte = 0x08;
inline constexpr size_t kCancelCount = 8;

class FileTransfer {
public:
    struct Listener {
        std::function<void(const TransferProgress&)> progress;  // a few times a second
        std::function<void(const TransferResult&)> finished;    // once
    };

    // Starts at once on a thread of its own; every failure, also one to
    // start, ends in `finished`.
    FileTransfer(TamSerialPortPtr port, TransferRequest request, Listener listener);
    // Cancels a transfer still running and waits for its end.
    ~FileTransfer();
    FileTransfer(const FileTransfer&) = delete;
    FileTransfer& operator=(const FileTransfer&) = delete;

    // Stops the child (it ends within a second), sends the cancel sequence
    // and gives the line back. Any thread, any number of times.
    void cancel();
    // Stops the child as cancel does, the far end having gone silent.
    void stopSilent();
    bool finished() const { return finished_.load(); }
    const TransferRequest& request() const { return request_; }

    // Where the programs are looked for (PATH); tests change it.
    static std::optional<std::string> findProgram(const std::string& name);

private:
    struct Pipes;
    void run();
    TransferResult transfer();
    std::optional<std::string> prepare(std::vector<std::string>& argv, std::string& workFolder);
    void feedChild(Pipes& pipes, TransferReport& report);
    void pumpToLine(int fromChild);
    void takeReceived(const TransferReport& report, bool succeeded, TransferResult& result);
    TransferProgress progressOf(const TransferReport& report) const;
    void tapped(std::span<const uint8_t> bytes);

    const TamSerialPortPtr port_;
    const TransferRequest request_;
    const Listener listener_;
    uint64_t totalToSend_ = 0;
    std::string receiveFolder_;  // lrzsz's private folder while receiving
    std::chrono::steady_clock::time_point start_;

    std::mutex mutex_;  // guards the fields below
    std::vector<uint8_t> inbox_;  // read from the line, for the child
    bool inboxOverflowed_ = false;
    pid_t child_ = -1;  // until reaped
    bool cancelled_ = false;
    bool silent_ = false;  // stopped because the far end went silent
    std::chrono::steady_clock::time_point cancelledAt_;
    int wake_ = -1;  // eventfd: new bytes or a cancel

    std::atomic<uint64_t> bytesIn_{0}, bytesOut_{0};
    std::atomic<bool> lineLost_{false};
    std::atomic<bool> finished_{false};
    std::thread worker_;
};

// The German result line of a failure (used also for failures to start).
std::string TransferFailureText(TransferFailure failure);
// "Übertragung beendet: NAME, N Bytes in T s".
std::string TransferSuccessText(const std::vector<std::string>& names, uint64_t bytes, double seconds);
