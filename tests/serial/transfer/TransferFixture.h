#pragma once
// A connected terminal on a pseudo-terminal whose far end runs lrzsz itself,
// and a recording of what the transfer session tells the desktop.
#include "serial/transfer/TransferSession.h"
#include "support/ConnectionFixture.h"
#include "support/Ser2net.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The far end: the pseudo-terminal's master and the program running on it.
// The program talks to the master through a relay, not on it: lrzsz sets
// terminal modes on its standard input, and a master shares them with the
// port's side (XON/XOFF there would eat bytes of the transfer).
class FarPeer {
public:
    FarPeer();
    ~FarPeer();
    const std::string& path() const { return path_; }
    // Runs the program with the master as its standard input and output,
    // in `folder`; its standard error is kept.
    void run(const std::vector<std::string>& argv, const std::string& folder);
    bool running();
    // The exit status once it ended; false when it is still running.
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
    int relayEnd_ = -1;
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
