// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connected terminal on a pseudo-terminal whose far end runs lrzsz itself,
// and a recording of what the transfer session tells the desktop.
#include "serial/transfer/TransferSession.h"
#include "support/ConnectionFixture.h"
#include "support/Ser2net.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The far end: the pseudo-terminal's master and the machine behind it. A
// relay carries the bytes between the master and the program as a cable
// would, until the program and every descriptor on its side are gone.
class FarPeer {
public:
    FarPeer();
    ~FarPeer();
    const std::string& path() const { return path_; }
    // The master, non-blocking, for a far end of the test's own while no
    // program runs.
    int descriptor() const { return master_; }
    // Where the program sits. On a terminal of its own, as a user's shell
    // runs it: that terminal (its controlling terminal) its standard input
    // and output, nothing else. Or on a socket, where lrzsz's flushes of its
    // terminal do nothing: XMODEM's and YMODEM's receivers flush their input
    // after each answer and their output when they end, and over a relay
    // faster than any line the next block, or their last answer, is lost so.
    enum class Seat { Terminal, Socket };
    // Runs the program in `folder`; its standard error goes to a file.
    void run(const std::vector<std::string>& argv, const std::string& folder, Seat seat = Seat::Terminal);
    bool running();
    // The exit status once it ended and the relay handed on all it wrote;
    // false while it still runs.
    bool ended(int& status);
    void signal(int number);
    const std::string& errors() const { return errorsPath_; }
    void write(const std::string& text);
    // What arrives within `limit`, until it contains `expected`.
    std::string readUntil(const std::string& expected, std::chrono::milliseconds limit);

private:
    int master_ = -1;
    std::string path_;
    std::string errorsPath_;
    pid_t pid_ = -1;
    int status_ = 0;
    std::atomic<bool> relayDone_{true};
    int stopRelay_ = -1;  // eventfd: the relay ends at once
    std::thread relay_;
    void stopRelay();
};

class RecordingTransferObserver : public TransferObserver {
public:
    void transferStarted(const TransferRequest& request) override { started.push_back(request); }
    void transferProgressed(const TransferProgress& progress) override { progress_.push_back(progress); }
    void transferFinished(const TransferResult& result) override { results.push_back(result); }
    std::vector<TransferRequest> started;
    std::vector<TransferProgress> progress_;
    std::vector<TransferResult> results;
};

// How the terminal reaches the far peer's pseudo-terminal: as a local
// device (the child writes to it itself), or through a real ser2net as a
// network port (the child's output goes through the port's send queue).
enum class Wiring { Local, Network };

class TransferFixture : public ConnectionFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the terminal's port on the far peer's pseudo-terminal, wired so.
    void connect(Wiring wiring = Wiring::Local);
    // Whether the last transfer's child wrote to the device itself.
    bool childWroteToTheLine() const;
    // Pumps until the transfer ended (or `limit`); its result.
    TransferResult awaitResult(std::chrono::milliseconds limit = std::chrono::seconds(120));
    // Pumps until the far program ended; its exit status (-1 on time-out).
    int awaitFar(std::chrono::milliseconds limit = std::chrono::seconds(60));
    bool pumpFor(const std::function<bool()>& pred, std::chrono::milliseconds limit);

    // A folder of the test's own, and random files in it.
    std::string folder(const std::string& name);
    std::string randomFile(const std::string& folder, const std::string& name, size_t size, unsigned seed);
    static std::string contents(const std::string& path);

    FarPeer far;
    std::unique_ptr<Ser2net> server;
    TamSerialPortPtr port;
    std::shared_ptr<RecordingTransferObserver> observer = std::make_shared<RecordingTransferObserver>();
    std::string root;
};
