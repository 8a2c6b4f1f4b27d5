// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inside of a TamSerialPort, shared by the files that each do one job of
// the port: identity (TamSerialPortIdentity.cpp), open and close
// (TamSerialPortLifecycle.cpp), the reader thread with the modem-line poll
// (TamSerialPortReader.cpp), the ordered hand-off of bytes and events to the
// main thread (TamSerialPortDelivery.cpp), the gated writer
// (TamSerialPortWriter.cpp) and the property accessors
// (TamSerialPortProperties.cpp).
#include "platform/RateLimitedLog.h"
#include "serial/device/FarEnd.h"
#include "serial/device/ReceiveHandOff.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/Termios2.h"
#include "serial/network/NetworkAddress.h"
#include "serial/network/NetworkLink.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

// Where a port is between open and closed. Written only under the lifecycle
// lock; read without it by the threads that must stop once a close begins.
enum class TamPortLifecycle {
    Closed,             // no descriptor
    Open,               // descriptor set, reader running
    Closing,            // close asked; the reader closes the descriptor
    ClosingThenReopen,  // as Closing; the main thread opens again afterwards
    ClosingForCaller,   // as Closing; the thread that asked waits and opens again
    ReopenPending,      // closed; a reopen is on its way, a close cancels it
    Connecting,         // a network port resolves and connects; a close cancels it
};

namespace zel::serial {

// The device is gone: it answers these, or end of file on a read (a hang-up).
inline bool meansDeviceGone(int err) { return err == EIO || err == ENXIO || err == ENODEV; }
// The device has no modem lines (a pseudo-terminal).
inline bool meansNoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

// Milliseconds of the steady clock: the times of requests to a network port.
inline int64_t networkNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace zel::serial

struct TamSerialPort::State {
    explicit State(TamSerialPort* port, const TamSerialDeviceInfo& info)
            : owner(port), device(info), network(zel::net::ParseNetworkAddress(info.calloutDevice)) {}

    TamSerialPort* owner;
    const TamSerialDeviceInfo device;
    // Set for a port on another machine (rfc2217:// or tcp://): its
    // descriptor is a socket and the line goes through `link`.
    const std::optional<zel::net::NetworkAddress> network;

    // Line settings.
    std::atomic<uint32_t> baudRate{19200};
    std::atomic<bool> allowsNonStandardBaudRates{false};
    std::atomic<unsigned> numberOfStopBits{1};
    std::atomic<unsigned> parity{TamSerialPortParityNone};
    std::atomic<bool> shouldEchoReceivedData{false};
    std::atomic<bool> rtsCts{false}, dtrDsr{false}, dcdOutput{false};
    std::atomic<bool> rts{false}, dtr{false}, cts{false}, dsr{false}, dcd{false};

    // Terminal settings, read and written as one record.
    mutable std::mutex terminalMutex;
    TamTerminalSettings terminal;

    mutable std::mutex delegateMutex;
    std::shared_ptr<TamSerialPortDelegate> delegate;

    // Open and close. lifecycleMutex guards the bookkeeping; ioMutex is held
    // shared by everyone who uses the descriptor besides the reader thread,
    // and exclusively while the descriptor is set up or closed.
    std::mutex lifecycleMutex;
    std::condition_variable lifecycleChanged;
    std::atomic<TamPortLifecycle> lifecycle{TamPortLifecycle::Closed};
    std::shared_mutex ioMutex;
    std::atomic<int> fd{0};
    int cancelFd = -1;  // eventfd, readable once closing was asked
    std::thread reader;
    std::unique_ptr<TamFarEnd> farEnd;            // of the open port, for devices that have one
    std::shared_ptr<zel::net::NetworkLink> link;  // of the open network port; set and reset under ioMutex
    std::atomic<uint64_t> connectAttempt{0};      // the latest connecting thread's number
    zel::serial::SavedAttributes originalPortAttributes;
    std::shared_ptr<TamModemLineDriver> modemDriver;        // for the next open
    std::shared_ptr<TamModemLineDriver> activeModemDriver;  // of the open port

    // Per open: reported once each.
    std::atomic<bool> noModemLines{false};
    std::atomic<bool> noModemLinesLogged{false};
    std::atomic<bool> gatingUnsupportedReported{false};
    // Per port: a raw TCP connection's missing break and flush, said once.
    std::atomic<bool> rawBreakLogged{false};
    std::atomic<bool> rawFlushLogged{false};
    // A network port's line is in break: data waits.
    std::atomic<bool> breakOn{false};
    std::mutex breakMutex;  // held through a break
    // Log lines a network server can cause without end, one throttle per
    // kind (the reader's); written out when the connection closes.
    zel::RateLimitedLog speedInUseLog, malformedAnswerLog;
    // Per disappearance of the device.
    std::atomic<bool> removalHandled{false};

    // Takes the bytes read instead of the hand-off while set.
    std::mutex tapMutex;
    ReceiveTap receiveTap;

    // Bytes read and events, on their way to the main thread in order.
    zel::serial::ReceiveHandOff handOff;

    TamSerialPortPtr self() { return owner->shared_from_this(); }
    bool isUsable() const { return lifecycle.load() == TamPortLifecycle::Open; }
    bool closeInProgress() const {
        const TamPortLifecycle s = lifecycle.load();
        return s == TamPortLifecycle::Closing || s == TamPortLifecycle::ClosingThenReopen ||
               s == TamPortLifecycle::ClosingForCaller;
    }
    // Lifecycle lock held.
    void setLifecycleLocked(TamPortLifecycle next) {
        lifecycle.store(next);
        lifecycleChanged.notify_all();
    }

    void report(const TamSerialPortPtr& port, int code, bool wait, const std::string& text = {});
    bool gatingWanted() const { return dtrDsr.load() || dcdOutput.load(); }
    // The device turned out to have no modem lines (err): logged once per
    // open; the errors to report are ENOTSUP once when a gated flow control
    // is on, else none.
    std::vector<int> noteNoModemLines(int err);
    zel::serial::LineSettings lineSettings() const;
    int writeModemLines(int descriptor);

    // Open and close (TamSerialPortLifecycle.cpp).
    // Connected: a network port's connection is made (`socket`).
    enum class OpenRequest { Asked, Reopen, Connected };
    struct PortError {
        int code = 0;
        std::string text;  // empty: the system's text for the code
    };
    // A descriptor opened, locked and with its attributes saved, or the error.
    struct AcquiredPort {
        int descriptor = -1;
        int cancel = -1;
        zel::serial::SavedAttributes original;
        int error = 0;
        std::string errorText;
    };
    // The steps of an open: may it open now, the last reader gone, the
    // descriptor acquired, set up as the open port, the reader started.
    void openPort(OpenRequest request, int socket = -1);
    // Network ports: connects on a thread of its own, then opens.
    void startConnecting(const TamSerialPortPtr& port);
    bool mayOpenLocked(OpenRequest request);
    void joinFinishedReader();
    AcquiredPort acquireDescriptor(const TamSerialPortPtr& port, int socket);
    void setUpOpenedLocked(const AcquiredPort& acquired, std::vector<PortError>& errors);
    void startReader(const TamSerialPortPtr& port);
    // Starts closing an open port; `next` is one of the closing states.
    void beginCloseLocked(TamPortLifecycle next);
    void changeFlowControl(std::atomic<bool>& setting, bool value);
    void secondStageOfClose(const TamSerialPortPtr& port, int descriptor);

    // Settings on an open port (TamSerialPortProperties.cpp).
    void applyIfOpen();
    // The line settings to the device: termios, or COM port commands.
    int applySettings(int descriptor);
    void writeModemLinesIfOpen();

    // Sending (TamSerialPortWriter.cpp): the bounded queue between senders
    // and the one writer thread. Counters run from the port's making:
    // sendDone counts bytes that left the queue, written or dropped.
    mutable std::mutex sendMutex;
    std::condition_variable sendProgress;
    std::vector<uint8_t> sendQueue;
    size_t sendHead = 0;  // first byte of sendQueue not yet written
    uint64_t sendQueued = 0, sendDone = 0, sendDropped = 0;
    bool inWriterList = false;  // the writer holds the port while bytes wait

    // Shared use of the descriptor, unless a close has begun: a closing port
    // may hold the exclusive lock for as long as its output drains, and
    // nobody should wait for that.
    bool lockForUse(std::shared_lock<std::shared_mutex>& lock);
    // Send lock held: appends and hands the port to the writer.
    void enqueueLocked(const TamSerialPortPtr& port, std::span<const uint8_t> data);
    // Send lock held: drops every waiting byte and wakes waiting senders.
    void dropQueueLocked();
    // Closing: hands the driver what it takes at once, never waiting.
    void flushQueueWithoutWaiting(int descriptor);
    // Whether DTR/DSR and DCD flow control let bytes out now: 0 yes (also
    // for a device without modem lines), kOutputHeld no, else the errno of
    // a failed line read.
    int outputLinesState(const TamSerialPortPtr& port, int descriptor);
    // One turn of the writer thread for this port (TamSerialWriter.cpp).
    enum class WriterTurn { Emptied, Progress, Blocked, Held };
    WriterTurn writeSome(const TamSerialPortPtr& port, int& descriptor);

    // Network ports (TamSerialPortNetwork.cpp). The writer's turn: queued
    // data through the link's wire to the socket.
    WriterTurn writeNetwork(const TamSerialPortPtr& port, int& descriptor);
    // Hands the driver what it takes now of bytes that nothing waits before;
    // the rest is returned. Under sendMutex and a shared ioMutex.
    std::span<const uint8_t> writeDirectLocked(std::span<const uint8_t> data);
    // Protocol bytes for the server, behind what is on the wire already.
    void queueWire(const TamSerialPortPtr& port, std::vector<uint8_t> bytes);
    // Setting up the open connection; io lock held exclusively.
    void setUpNetworkLocked(const TamSerialPortPtr& port);
    // The reader's share: what arrived, and requests left unanswered.
    void receivedFromNetwork(const TamSerialPortPtr& port, std::span<const uint8_t> bytes);
    void checkNetworkAnswers(const TamSerialPortPtr& port);
    // Closing: what the socket takes at once; io lock held exclusively.
    void flushNetworkWithoutWaiting(int descriptor);
    zel::net::ComPortSettings comPortSettings() const;
    // The same for the writer thread, which sees only ports; `descriptor` is
    // the one to wait on when Blocked.
    static WriterTurn turnOf(const TamSerialPortPtr& port, int& descriptor);

    // Break and flush (TamSerialPortLineConditions.cpp).
    // Waits until the bytes queued so far have left the send queue; false
    // when the port closed meanwhile.
    bool waitForQueuedOut();
    void breakLine(const TamSerialPortPtr& port);
    // A raw TCP connection has neither: logs once per port and kind.
    void noteRawStream(std::atomic<bool>& logged, const char* what);

    // To the delegate on the main thread (TamSerialPortDelivery.cpp), after
    // everything read and reported before. From the main thread itself fn
    // runs at once; elsewhere it is queued or, with `wait`, waited for.
    // During process exit nothing is delivered any more.
    // fn gets the port: the queue holds no strong reference to it.
    using PortEvent = std::function<void(const TamSerialPortPtr&)>;
    void deliverInOrder(const TamSerialPortPtr& port, PortEvent fn, bool wait);
    // Always queued, also on the main thread.
    void queueInOrder(const TamSerialPortPtr& port, PortEvent fn);
    void handOffBytes(const TamSerialPortPtr& port, std::span<const uint8_t> bytes);
    void queuePass(const TamSerialPortPtr& port);
    void runPass(const TamSerialPortPtr& port);

    // The reader thread (TamSerialPortReader.cpp).
    void readerMain(const TamSerialPortPtr& port);
    bool readChunk(const TamSerialPortPtr& port, int descriptor, std::vector<uint8_t>& buffer);
    bool pollModemLines(const TamSerialPortPtr& port, int descriptor, bool& seenCTS, bool& seenDSR, bool& seenDCD,
                        int& lastError);
    void deviceGone(const TamSerialPortPtr& port, int err);
};
