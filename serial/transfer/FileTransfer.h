// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One file transfer through an lrzsz program: the child's standard input
// gets the bytes the port reads (through the port's receive tap, straight
// from the reader's thread). Its standard output is the device itself on a
// local port (a descriptor of its own), so that what it sends passes none of
// our threads; on a network port, or with output gated by DSR or DCD, it goes
// to the port's send queue. Its standard input is never the device: lrzsz
// sets terminal modes on its standard input and flushes it when it ends,
// which on a pseudo-terminal throws away its last answer before the far end
// has read it. Its report on standard error becomes the progress. While it
// runs the line belongs to it. Plain C++; the callbacks come on the
// transfer's own thread.
#include "serial/device/TamSerialPort.h"
#include "serial/transfer/TransferProtocol.h"
#include "serial/transfer/TransferReport.h"
#include "serial/transfer/TransferTexts.h"
#include "serial/transfer/ZmodemSessionEnd.h"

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
    // A receive stops before it leaves less than this free on the disk (a
    // far end may send more than it holds).
    uint64_t KeepFree = uint64_t{64} << 20;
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
    std::string Folder;                // received into (the one asked for, made, or the home folder)
    std::vector<std::string> Renamed;  // of Files, those stored under a name made safe
    std::vector<SkippedFile> Skipped;  // left out, each with why
    std::string Message;               // the German result line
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
    // Whether the child writes to the device itself (known once it started).
    bool writesToLine() const { return writesToLine_.load(); }
    // Whether bytes read from the line are still the transfer's: false once
    // the far end ended its ZMODEM session, or the transfer gave the line
    // back. Any thread.
    bool takesReceived() const { return takesReceived_.load(); }
    // The letters of the far end's "OO" still expected after its session
    // (see ZmodemSessionEnd); main thread, with the bytes it strips.
    std::atomic<int>& overAndOutLeft() { return overAndOutLeft_; }
    const TransferRequest& request() const { return request_; }

    // Where the programs are looked for (PATH); tests change it.
    static std::optional<std::string> findProgram(const std::string& name);

private:
    struct Pipes;
    enum class StopReason { None, Cancelled, Silent, LineLost, NoRoom };
    // The first reason counts (true for it); the child gets SIGTERM now,
    // SIGKILL a little later.
    bool stop(StopReason reason);
    void run();
    TransferResult transfer();
    std::optional<std::string> prepare(std::vector<std::string>& argv, std::string& workFolder);
    // Until the child's end: its input, its report, the silence limit and
    // the port staying open on `openDescriptor`.
    void feedChild(Pipes& pipes, TransferReport& report, int openDescriptor);
    // Reads all of the child's report there is; false once the child closed it.
    bool readReportFrom(int errors, std::vector<char>& buffer, TransferReport& report);
    // A quiet sender writing to the line itself: its bytes written so far.
    void countWritten();
    // Bytes have moved since the last look (silence limit).
    bool moved(const TransferReport& report);
    // Receiving the rest of the file the report names would leave less
    // than KeepFree on the disk.
    bool roomRunsOut(const TransferReport& report) const;
    uint64_t lastMoves_ = 0, lastBytesIn_ = 0, lastBytesOut_ = 0, lastReceived_ = 0;
    void pumpToLine(int fromChild);
    void takeReceived(const TransferReport& report, bool succeeded, TransferResult& result, TransferOutcome& outcome);
    TransferProgress progressOf(const TransferReport& report) const;
    // Takes the leading bytes that are the transfer's; their count.
    size_t tapped(std::span<const uint8_t> bytes);
    // Once the child has taken the far end's ZFIN, its "OO" (mutex held).
    void handOverAndOutLocked();
    // Hands the child what it takes of the inbox now; true when all went.
    bool pushToChildLocked();

    const TamSerialPortPtr port_;
    const TransferRequest request_;
    const Listener listener_;
    uint64_t totalToSend_ = 0;
    std::vector<uint64_t> fileSizes_;  // of request_.Files
    bool countWritten_ = false;        // the child's writes to the line come from /proc
    uint64_t reportBytes_ = 0;         // of its report, written by it too
    std::string receiveFolder_;        // lrzsz's private folder while receiving
    std::string targetFolder_;         // where the received files go
    std::chrono::steady_clock::time_point start_;

    std::mutex mutex_;            // guards the fields below
    std::vector<uint8_t> inbox_;  // read from the line, for the child
    size_t inboxHead_ = 0;        // the first byte not yet sent
    int toChild_ = -1;            // the child's input while it runs
    bool inboxOverflowed_ = false;
    pid_t child_ = -1;  // until reaped
    StopReason stopped_ = StopReason::None;
    std::chrono::steady_clock::time_point stoppedAt_;
    int wake_ = -1;  // eventfd: new bytes or a cancel
    // A ZMODEM receive: the far end's session end.
    const bool watchesSessionEnd_;
    ZmodemSessionEnd sessionEnd_;
    bool overAndOutGiven_ = false;

    std::atomic<uint64_t> bytesIn_{0}, bytesOut_{0};
    std::atomic<bool> writesToLine_{false};
    std::atomic<bool> takesReceived_{true};
    std::atomic<int> overAndOutLeft_{0};
    std::atomic<bool> finished_{false};
    std::thread worker_;
};
