// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A runtime with the start-up windows, a fresh connection state, a controller
// over a fake device registry with recording widgets, and pseudo-terminals
// that play the remote machine.
#include "RuntimeFixture.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RecordingControls : ConnectionControls {
    std::vector<std::string> titles;
    std::string field;
    int clears = 0;
    void setOpenCloseButtonTitle(const std::string& title) override { titles.push_back(title); }
    std::string sendFieldText() override { return field; }
    void clearReceivedDataView() override { ++clears; }
    std::vector<std::string> statuses;
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
    std::string status() const { return statuses.empty() ? std::string() : statuses.back(); }
};

// The far end of a pseudo-terminal; the port opens the near end by its path.
class RemoteEnd {
public:
    RemoteEnd();
    ~RemoteEnd();
    const std::string& path() const { return path_; }
    int descriptor() const { return fd_; }  // non-blocking
    void write(const std::string& bytes);
    // Reads until `count` bytes came (or ten seconds passed).
    std::string read(size_t count, const std::function<void()>& whileWaiting);

private:
    int fd_ = -1;
    std::string path_;
};

// Every process-wide record of the connection back to its start.
void resetConnectionState();

class ConnectionFixture : public RuntimeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pumps the main thread until pred holds; false after ten seconds.
    bool pumpUntil(const std::function<bool()>& pred);
    // A port that the fake registry lists under that name.
    TamSerialPortPtr listedPort(const std::string& node, const std::string& name);
    // Selects a port on the pseudo-terminal and opens it.
    TamSerialPortPtr openRemote(RemoteEnd& remote);
    // Reads from the far end while the main thread runs.
    std::string readRemote(RemoteEnd& remote, size_t count);
    // Reads until `count` bytes came or a read brings none, in reads of at
    // most `piece` bytes, so that slow sending does not run into one read's
    // time limit.
    std::string readAll(RemoteEnd& remote, size_t count, size_t piece = SIZE_MAX);
    // Runs fn on a thread of its own (the program thread) while pumping.
    void runOnProgramThread(const std::function<void()>& fn);

    RecordingControls controls;
    std::shared_ptr<TamFakeSerialDeviceRegistry> registry;
    std::shared_ptr<TamSerialPortManager> manager;
    std::shared_ptr<ZelTerminalController> controller;

private:
    std::vector<TamSerialPortPtr> openedPorts_;
};
