// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionFixture.h"

#include "emulation/TerminalDecoderState.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

// Gives connection tests a pseudo-terminal as the remote machine and a controller wired to fake
// devices, with process-wide connection state reset before and after each test. RemoteEnd holds
// the master side, and openRemote has the controller open the other side by its path. The test's
// thread is also the main thread, so each wait here has to keep the desktop running, through
// pumpUntil or the callback given to RemoteEnd::read; a plain blocking wait would hold up the very
// work it waits for.
RemoteEnd::RemoteEnd() {
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    path_ = ::ptsname(fd_);
}

RemoteEnd::~RemoteEnd() {
    if (fd_ >= 0) ::close(fd_);
}

void RemoteEnd::write(const std::string& bytes) {
    // One write must take everything. The descriptor is non-blocking, so more bytes than the line
    // has room for fail the test instead of waiting.
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string RemoteEnd::read(size_t count, const std::function<void()>& whileWaiting) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Runs before each poll of at most 1 ms, so the caller's work goes on while the line is
        // silent.
        whileWaiting();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 1) <= 0) continue;
        char buffer[256];
        // Never takes more than was asked for; further bytes stay in the line for the next read.
        const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

void resetConnectionState() {
    zel::serial::ConnectionState& c = SerialConnection;
    c.PortId = -1;
    c.TextColumns = 0;
    c.TextRows = 0;
    c.EchoKeyboard = c.DumpPrinter = c.IgnoreCRLF = false;
    c.FontColor = 0;
    c.BackgroundColor = 0;
    c.CursorDuringOutput = true;
    c.ResetInProgress = false;
    c.setPort(nullptr);
    c.setPortPathAndName("", "");

    zel::serial::ReceiveBuffer& b = SerialReceiveBuffer;
    b.clear();
    b.Running = false;
    b.LastLength = 0;
    b.Enabled = true;

    // A test may end halfway through a sequence, and its pending flags and argument counts must
    // not reach the next one.
    zel::emulation::DecoderState& d = TerminalDecoderState;
    d.EscapePending = d.AddressPending = d.AddressLeadInSeen = false;
    d.AddressAccumulator = 0;
    d.ArgumentsRemaining = 0;
    d.ArgumentValue = 0;
    d.PendingCommand = 0;
    d.LastWasCR = false;
    d.PrinterLastWasCR = false;
}

void ConnectionFixture::SetUp() {
    RuntimeFixture::SetUp();
    openStartupWindows();
    resetConnectionState();
    // Each object is handed to the next, so the order is fixed. The controller gets only a pointer
    // to controls, which therefore has to outlive it.
    registry = std::make_shared<TamFakeSerialDeviceRegistry>();
    manager = TamSerialPortManager::createWithRegistry(registry);
    controller = ZelTerminalController::create(manager, &controls);
}

void ConnectionFixture::TearDown() {
    // The local port keeps the object alive after the controller lets go of it, so that its
    // closing can be awaited. The zero timeout only asks for the state, leaving the waiting to the
    // pump.
    if (TamSerialPortPtr port = controller->serialPort()) {
        controller->setSerialPort(nullptr);
        // Closing finishes on the main thread.
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
    }
    // A port whose far end went away closes by itself; its reader must be
    // done with the desktop before the next test installs another one.
    for (const TamSerialPortPtr& port : openedPorts_) {
        port->close();
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
    }
    openedPorts_.clear();
    controller.reset();
    manager.reset();
    resetConnectionState();
    RuntimeFixture::TearDown();
}

bool ConnectionFixture::pumpUntil(const std::function<bool()>& pred) { return desktop->pumpUntil(pred); }

TamSerialPortPtr ConnectionFixture::listedPort(const std::string& node, const std::string& name) {
    return TamSerialPort::serialPortWithDevice(TamFakeSerialDeviceRegistry::device(node, name));
}

TamSerialPortPtr ConnectionFixture::openRemote(RemoteEnd& remote) {
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
    EXPECT_TRUE(port);
    // Recorded before it is opened, so TearDown closes it even when the connection never comes up.
    if (port) openedPorts_.push_back(port);
    controller->setSerialPort(port);
    controller->openOrClosePort();
    EXPECT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    return port;
}

std::string ConnectionFixture::readRemote(RemoteEnd& remote, size_t count) {
    return remote.read(count, [this] { desktop->processEvents(); });
}

std::string ConnectionFixture::readAll(RemoteEnd& remote, size_t count, size_t piece) {
    std::string got;
    while (got.size() < count) {
        // With count 10000 and piece 4096 the reads ask for 4096, 4096 and 1808 bytes, each with a
        // time limit of its own. A short read goes on; an empty one ends the loop.
        const std::string part = readRemote(remote, std::min(piece, count - got.size()));
        if (part.empty()) break;
        got += part;
    }
    return got;
}

void ConnectionFixture::runOnProgramThread(const std::function<void()>& fn) {
    std::atomic<bool> done{false};
    std::thread program([&] {
        fn();
        done = true;
    });
    const bool finished = pumpUntil([&] { return done.load(); });
    // The thread uses fn and done by reference, so it is joined even after the pump gave up, and a
    // stuck fn blocks here.
    program.join();
    EXPECT_TRUE(finished);
}
