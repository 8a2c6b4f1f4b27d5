// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SerialFixture.h"

#include "platform/MainThread.h"
#include "serial/device/ReceiveBacklog.h"
#include "serial/device/ReceiveHandOff.h"
#include "serial/device/Termios2.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <numeric>
#include <thread>

namespace {

// Drives a real port object over a pseudo-terminal, with the test playing the device at the far
// end. Opening and setting changes are checked by reading the terminal's attributes there; data is
// checked in both directions. Much of what a port reports comes through the main thread, so the
// tests pump it and wait for the delegate's record of events. Many cases concern order: data
// before the close, the close before a reopen, and a close that cancels a reopen still pending.
class SerialPortTest : public SerialFixture {
protected:
    termios attributes(const PtyPair& pty) {
        termios t{};
        // On Linux the far end of a pseudo-terminal reports the settings of the device side, so
        // the test sees what the port has set without opening the device itself.
        EXPECT_EQ(tcgetattr(pty.farEnd(), &t), 0);
        return t;
    }
};

std::vector<uint8_t> allByteValues() {
    std::vector<uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST_F(SerialPortTest, PortsByPathAreUniqueAndStartWithTheirDefaults) {
    PtyPair pty;
    auto port = TamSerialPort::serialPortWithPath(pty.path());
    ASSERT_TRUE(port);
    EXPECT_EQ(port, TamSerialPort::serialPortWithPath(pty.path()));
    EXPECT_EQ(port->path(), pty.path());
    // Cuts off "/dev/", which is five characters long.
    EXPECT_EQ(port->name(), pty.path().substr(5));  // "pts/N"
    EXPECT_EQ(port->description(), port->name());
    EXPECT_FALSE(port->isOpen());
    // 0 stands for "not open" here, so a caller must not take it for a usable descriptor.
    EXPECT_EQ(port->fileDescriptor(), 0);

    EXPECT_EQ(port->baudRate(), 19200u);
    EXPECT_FALSE(port->allowsNonStandardBaudRates());
    EXPECT_EQ(port->numberOfStopBits(), 1u);
    EXPECT_EQ(port->parity(), TamSerialPortParityNone);
    EXPECT_FALSE(port->shouldEchoReceivedData());
    EXPECT_FALSE(port->usesRTSCTSFlowControl());
    EXPECT_FALSE(port->usesDTRDSRFlowControl());
    EXPECT_FALSE(port->usesDCDOutputFlowControl());
    EXPECT_FALSE(port->RTS());
    EXPECT_FALSE(port->DTR());
    EXPECT_FALSE(port->CTS());
    EXPECT_FALSE(port->DSR());
    EXPECT_FALSE(port->DCD());
    EXPECT_FALSE(port->shouldEchoKeyboardData());
    EXPECT_FALSE(port->showCtrlCharacters());
    EXPECT_TRUE(port->ignoreCRLF());
    EXPECT_FALSE(port->makeLFCR());
    EXPECT_FALSE(port->dumpPrinter());
    EXPECT_EQ(port->fontColor(), "Grün");
    EXPECT_EQ(port->backgroundColor(), "Schwarz");
    EXPECT_EQ(port->terminalEmulation(), "ZelTerminal");
    EXPECT_EQ(port->delegate(), nullptr);
}

TEST_F(SerialPortTest, PathsThatNameNoTerminalGiveNoPort) {
    EXPECT_EQ(TamSerialPort::serialPortWithPath(""), nullptr);
    EXPECT_EQ(TamSerialPort::serialPortWithPath("/dev/does-not-exist"), nullptr);
    EXPECT_EQ(TamSerialPort::serialPortWithPath("/proc/self/status"), nullptr);  // not a device
    EXPECT_EQ(TamSerialPort::serialPortWithDevice({}), nullptr);
}

TEST_F(SerialPortTest, ParityAboveTwoIsStoredAsNone) {
    PtyPair pty;
    auto port = portOn(pty);
    // Pairs of the value set and the value read back: 1 and 2 are kept, while 3 and 5 become 0.
    for (auto [set, stored] : {std::pair{1u, 1u}, {2u, 2u}, {3u, 0u}, {5u, 0u}, {0u, 0u}}) {
        port->setParity(set);
        EXPECT_EQ(port->parity(), stored) << "set " << set;
    }
}

TEST_F(SerialPortTest, OpenAppliesTheLineSettingsAndCloseRestoresTheOriginal) {
    PtyPair pty;
    termios original = attributes(pty);
    ASSERT_TRUE(original.c_lflag & ICANON);  // a fresh pseudo-terminal is cooked
    auto port = portOn(pty);
    openAndWait(port);
    EXPECT_GT(port->fileDescriptor(), 0);

    termios t = attributes(pty);
    // Raw mode: no line editing, signals, echo or translation of bytes, otherwise binary data
    // would be changed on its way.
    EXPECT_EQ(t.c_lflag & (ICANON | ISIG | ECHO | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (CREAD | HUPCL | CLOCAL), static_cast<tcflag_t>(CREAD | HUPCL | CLOCAL));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // With VMIN 1 and VTIME 2 a blocking read waits for the first byte, then returns once 0.2
    // seconds pass without another.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 2);

    // Each change takes effect at once on the open port.
    struct Case {
        // Each case pairs a setter with the termios field and the bits it should touch. The cases
        // run in order on one port, so switching a setting off follows switching it on.
        std::function<void()> change;
        tcflag_t termios::*field;
        tcflag_t mask, expected;
    };
    const Case cases[] = {
        // A pseudo-terminal keeps PARENB clear whatever it is told; PARODD shows the choice.
        {[&] { port->setParity(TamSerialPortParityOdd); }, &termios::c_cflag, PARODD, PARODD},
        {[&] { port->setParity(TamSerialPortParityEven); }, &termios::c_cflag, PARODD, 0},
        {[&] { port->setParity(5); }, &termios::c_cflag, PARENB, 0},
        {[&] { port->setNumberOfStopBits(2); }, &termios::c_cflag, CSTOPB, CSTOPB},
        {[&] { port->setNumberOfStopBits(1); }, &termios::c_cflag, CSTOPB, 0},
        {[&] { port->setShouldEchoReceivedData(true); }, &termios::c_lflag, ECHO, ECHO},
        {[&] { port->setShouldEchoReceivedData(false); }, &termios::c_lflag, ECHO, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].change();
        // Read straight after the setter without pumping, so the change must have reached the
        // device by the time the setter returns.
        EXPECT_EQ(attributes(pty).*cases[i].field & cases[i].mask, cases[i].expected) << "case " << i;
    }

    closeAndWait(port);
    EXPECT_EQ(port->fileDescriptor(), 0);
    // Canonical mode was on before the open, so finding it on again shows that the saved settings
    // were put back.
    EXPECT_TRUE(attributes(pty).c_lflag & ICANON);
    EXPECT_EQ(delegate->count("opened"), 1);
    EXPECT_EQ(delegate->count("closed"), 1);
}

TEST_F(SerialPortTest, EverySpeedOfTheListReadsBackThroughTermios2) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    for (uint32_t rate : {300u, 1200u, 2400u, 4800u, 9600u, 14400u, 19200u, 28800u, 38400u, 57600u, 115200u, 230400u,
                          460800u, 921600u, 1843200u, 3686400u, 7372800u, 14745600u}) {
        port->setBaudRate(rate);
        uint32_t in = 0, out = 0;
        // Rates such as 14400 or 7372800 have no Bxxx constant in the classic interface, so the
        // speeds are read back as plain numbers. Input and output have to agree.
        ASSERT_EQ(zel::serial::readLineSpeeds(pty.farEnd(), in, out), 0);
        EXPECT_EQ(in, rate);
        EXPECT_EQ(out, rate);
    }
    EXPECT_TRUE(delegate->errors.empty());
    closeAndWait(port);
}

TEST_F(SerialPortTest, EveryByteValueTravelsBothWaysInOrder) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);

    EXPECT_TRUE(port->sendData(allByteValues()));
    EXPECT_EQ(pty.read(256), allByteValues());

    // More than one delivery's worth: arrives whole, in order, in chunks of at most 64 KiB.
    std::vector<uint8_t> sent;
    const std::vector<uint8_t> block = allByteValues();
    // 600 blocks of 256 bytes make 153600, more than two deliveries of 65536, so at least three
    // chunks are needed.
    for (int i = 0; i < 600; ++i) sent.insert(sent.end(), block.begin(), block.end());
    pty.write(sent);
    ASSERT_TRUE(pumpUntil([&] { return delegate->received.size() >= sent.size(); }));
    EXPECT_EQ(delegate->received, sent);
    for (size_t size : delegate->chunkSizes) {
        EXPECT_GT(size, 0u);
        EXPECT_LE(size, zel::serial::ReceiveHandOff::kBlockBytes);
    }
    closeAndWait(port);
}

// Notes how much had arrived when the close was heard.
class CloseWatcher : public RecordingDelegate {
public:
    void serialPortWasClosed(const TamSerialPortPtr& port) override {
        // Taken as the close is heard, so bytes delivered afterwards would leave this number below
        // the total.
        receivedAtClose = received.size();
        RecordingDelegate::serialPortWasClosed(port);
    }
    size_t receivedAtClose = 0;
};

TEST_F(SerialPortTest, WhatArrivesWhileTheMainThreadIsBusyComesInFewChunksAndBeforeTheClose) {
    auto watcher = std::make_shared<CloseWatcher>();
    // Has to come before portOn(): the checks below look at the watcher, so it must be the
    // delegate the port gets.
    delegate = watcher;
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    // The backlog is shared by the whole process, so the test measures from the value it finds.
    const size_t base = zel::serial::receiveBacklog().waiting();

    // The main thread is busy (not pumped) while the far end sends.
    std::vector<uint8_t> sent;
    // Numbered triples, which make lost or swapped bytes visible: i = 300 gives 0x2C, 0x01, 0x55.
    // The 1200 triples make 3600 bytes, and 80 copies make 288000.
    for (int i = 0; i < 1200; ++i) sent.insert(sent.end(), {uint8_t(i), uint8_t(i >> 8), 0x55});
    for (int i = 0; i < 80; ++i) pty.write(sent);
    const size_t total = sent.size() * 80;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps instead of pumping on purpose: nothing is delivered meanwhile, so the backlog climbs
    // until all bytes have been read. The deadline keeps a lost byte from hanging the test.
    while (zel::serial::receiveBacklog().waiting() < base + total && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(zel::serial::receiveBacklog().waiting(), base + total);
    // Closed with everything still undelivered; the close may not overtake or drop what is
    // waiting.
    port->close();

    ASSERT_TRUE(pumpUntil([&] { return watcher->count("closed") == 1; }));
    EXPECT_EQ(watcher->receivedAtClose, total);
    EXPECT_EQ(watcher->received.size(), total);
    // Compares copy by copy, each starting at a multiple of 3600, so a failure stops at the first
    // damaged one.
    for (size_t at = 0; at < total; at += sent.size())
        ASSERT_TRUE(std::equal(sent.begin(), sent.end(), watcher->received.begin() + static_cast<std::ptrdiff_t>(at)));
    // Joined into blocks, not one delivery per read.
    EXPECT_LE(watcher->chunkSizes.size(), total / zel::serial::ReceiveHandOff::kBlockBytes + 2);
    EXPECT_EQ(zel::serial::receiveBacklog().waiting(), base);
}

TEST_F(SerialPortTest, SendingNeedsAnOpenPortAndEmptyDataIsFine) {
    PtyPair pty;
    auto port = portOn(pty);
    EXPECT_FALSE(port->sendData(allByteValues()));
    EXPECT_TRUE(port->close());  // closed: nothing happens
    pumpFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(delegate->events.empty());

    openAndWait(port);
    // Empty data succeeds on an open port and puts nothing on the line.
    EXPECT_TRUE(port->sendData(std::vector<uint8_t>{}));
    EXPECT_TRUE(pty.readAvailable().empty());
    closeAndWait(port);
    EXPECT_FALSE(port->sendData(allByteValues()));
    EXPECT_EQ(delegate->count("closed"), 1);
}

TEST_F(SerialPortTest, ASecondOpenerIsRefused) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    // Another program: the lock holds even for root.
    int other = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    // The lock belongs to the open file description, not to the process, so a second open within
    // this test conflicts just as another program would.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    closeAndWait(port);

    // The other way round: the port is refused with a clear error.
    other = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // That this lock succeeds also shows that closing the port has released its own.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    port->open();
    EXPECT_FALSE(port->isOpen());
    ASSERT_EQ(delegate->errorCount(EBUSY), 1);
    const TamSerialError& error = delegate->errors.back();
    EXPECT_EQ(error.filePath, pty.path());
    EXPECT_NE(error.localizedDescription.find("already open"), std::string::npos);
    EXPECT_NE(error.description().find(pty.path()), std::string::npos);
    pumpFor(std::chrono::milliseconds(20));
    // Still the one from the first open: a refused open must not be announced, even after pumping.
    EXPECT_EQ(delegate->count("opened"), 1);
    ::close(other);

    openAndWait(port);
    closeAndWait(port);
}

TEST_F(SerialPortTest, OpeningAMissingDeviceReportsTheErrnoText) {
    PtyPair pty;
    auto port = portOn(pty);
    pty.closeFarEnd();  // the pseudo-terminal is gone, its path with it
    port->open();
    EXPECT_FALSE(port->isOpen());
    // Checked without pumping, so the error has to reach the delegate during open() itself.
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].code, ENOENT);
    EXPECT_EQ(delegate->errors[0].localizedDescription, "No such file or directory");
}

TEST_F(SerialPortTest, ADeviceWithoutModemLinesSaysSoOnceInTheLogAndKeepsWorking) {
    PtyPair pty;
    auto port = portOn(pty);
    const std::string line = "TamSerialPort: " + pty.path() + " has no modem lines; the port works without them";
    // The line is expected once for each open, not once in the life of the port: the log is
    // cleared and the second round has to produce it again.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        log.clear();
        openAndWait(port);
        port->setRTS(true);
        port->setDTR(true);
        pumpFor(std::chrono::milliseconds(100));  // ten poll periods
        EXPECT_EQ(log.count(line), 1u);
        EXPECT_TRUE(delegate->errors.empty());
        // The second round leaves the port open for the send below.
        if (open == 0) closeAndWait(port);
    }
    EXPECT_TRUE(port->sendData({1, 2, 3}));
    EXPECT_EQ(pty.read(3), (std::vector<uint8_t>{1, 2, 3}));
    closeAndWait(port);
}

TEST_F(SerialPortTest, ClosingTheFarEndRemovesThePort) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    pty.closeFarEnd();
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("closed") == 1; }));
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(delegate->count("removed"), 1);
    EXPECT_EQ(delegate->errorCount(ENXIO), 1);
    // The error comes first, then the removal, then the close.
    auto at = [&](const std::string& e) { return std::find(delegate->events.begin(), delegate->events.end(), e); };
    // Comparing positions is sound because the counts above have shown that each of these events
    // is in the list.
    EXPECT_LT(at("error " + std::to_string(ENXIO)), at("removed"));
    EXPECT_LT(at("removed"), at("closed"));
}

TEST_F(SerialPortTest, ChangingFlowControlOnTheMainThreadReopensWithoutWaiting) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    port->setUsesRTSCTSFlowControl(true);  // must return although the close needs this thread
    EXPECT_TRUE(port->usesRTSCTSFlowControl());
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("opened") == 2; }));
    // The flow control setting takes effect through a full close and open, and the delegate hears
    // both.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"opened", "closed", "opened"}));
    EXPECT_TRUE(attributes(pty).c_cflag & CRTSCTS);

    // Closing while the reopen is pending leaves the port closed.
    port->setUsesRTSCTSFlowControl(false);
    port->close();
    // This change starts a second close and reopen. The close asked for right after it cancels the
    // reopen, so "closed" reaches 2 and "opened" stays at 2.
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("closed") == 2; }));
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(delegate->count("opened"), 2);
}

TEST_F(SerialPortTest, ChangingFlowControlOffTheMainThreadWaitsForTheReopen) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    std::atomic<bool> done{false};
    std::thread other([&] {
        port->setUsesRTSCTSFlowControl(true);
        done = true;
    });
    // The setter blocks its thread until the reopen is done, and the reopen needs the main thread.
    // Joining before this pumping would leave both waiting for each other.
    ASSERT_TRUE(pumpUntil([&] { return done.load() && delegate->count("opened") == 2; }));
    other.join();
    EXPECT_EQ(delegate->count("closed"), 1);
    EXPECT_TRUE(port->isOpen());
    EXPECT_TRUE(attributes(pty).c_cflag & CRTSCTS);
    closeAndWait(port);
}

TEST_F(SerialPortTest, OpenAskedWhileClosingFollowsTheClose) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    port->close();
    port->open();  // still closing: opens once the close is complete
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("opened") == 2; }));
    EXPECT_EQ(delegate->count("closed"), 1);
    EXPECT_TRUE(port->isOpen());
    closeAndWait(port);
}

// Runs a hook on the main thread whenever the port reports its close.
class ClosingHookDelegate : public RecordingDelegate {
public:
    std::function<void()> onClosed;
    void serialPortWasClosed(const TamSerialPortPtr& port) override {
        // The event is recorded first, so the hook already finds the close counted.
        RecordingDelegate::serialPortWasClosed(port);
        if (onClosed) onClosed();
    }
};

TEST_F(SerialPortTest, ACloseCancelsAPendingReopenAtEveryStage) {
    enum class Asked { OnMain, OffMain };
    enum class CloseAt { WhileClosing, AfterTheCloseBeforeTheReopen };
    struct Case {
        const char* name;
        Asked asked;
        CloseAt closeAt;
    };
    // The cases differ in who asks for the reopen and in when the close comes: while the first
    // close is still running, or after it is complete but before the port opens again.
    const Case cases[] = {
        {"main thread, closed while closing", Asked::OnMain, CloseAt::WhileClosing},
        {"main thread, closed while the reopen is queued", Asked::OnMain, CloseAt::AfterTheCloseBeforeTheReopen},
        {"other thread, closed before it reopens", Asked::OffMain, CloseAt::AfterTheCloseBeforeTheReopen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        auto port = TamSerialPort::serialPortWithPath(pty.path());
        auto hooked = std::make_shared<ClosingHookDelegate>();
        port->setDelegate(hooked);
        port->open();
        ASSERT_TRUE(pumpUntil([&] { return hooked->count("opened") == 1; }));

        std::atomic<bool> closedAgain{false};
        if (c.closeAt == CloseAt::AfterTheCloseBeforeTheReopen) {
            // Queued from the closed callback, so it runs on the main thread
            // after the close is complete and ahead of a reopen queued then.
            hooked->onClosed = [&] {
                zel::runOnMain([&] {
                    // Makes sure that the stage is the intended one: the first close is already
                    // over here.
                    EXPECT_TRUE(port->waitUntilClosed(std::chrono::seconds(5)));
                    // The port is closed by now, so this call has no device to let go; its effect
                    // is to cancel the reopen that is still waiting.
                    port->close();
                    closedAgain = true;
                });
            };
        }
        std::atomic<bool> changed{false};
        std::thread other;
        // On the main thread the setter returns at once. Elsewhere it waits, so the second thread
        // reports when it has come back.
        if (c.asked == Asked::OnMain) {
            port->setUsesRTSCTSFlowControl(true);
            changed = true;
        } else {
            other = std::thread([&] {
                port->setUsesRTSCTSFlowControl(true);
                changed = true;
            });
        }
        if (c.closeAt == CloseAt::WhileClosing) {
            port->close();
            closedAgain = true;
        }
        // Waiting for changed also proves that a setter blocked on a cancelled reopen is released
        // and does not hang.
        ASSERT_TRUE(pumpUntil([&] { return changed.load() && closedAgain.load(); }));
        if (other.joinable()) other.join();
        // Asks with no waiting time and pumps in between, because a blocking wait here would hold
        // up the main thread that the close depends on.
        ASSERT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        pumpFor(std::chrono::milliseconds(50));

        EXPECT_FALSE(port->isOpen());
        // The cancelled reopen does not undo the setting, which will hold for the next open.
        EXPECT_TRUE(port->usesRTSCTSFlowControl());
        // Nobody holds the device: another program may open it.
        int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        // The lock can only be had if the port has really let go of its descriptor, which isOpen()
        // alone would not prove.
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
        // The hook refers to variables of this loop round, so it is taken out before they go.
        hooked->onClosed = nullptr;
        port->setDelegate(nullptr);
    }
}

TEST_F(SerialPortTest, APortWithoutDelegateWorks) {
    PtyPair pty;
    auto port = TamSerialPort::serialPortWithPath(pty.path());
    port->open();
    // Asserted without pumping: the port counts as open as soon as open() returns.
    ASSERT_TRUE(port->isOpen());
    pty.write({7, 8, 9});
    EXPECT_TRUE(port->sendData({4, 5}));
    EXPECT_EQ(pty.read(2), (std::vector<uint8_t>{4, 5}));
    closeAndWait(port);
}

}  // namespace

TEST_F(SerialPortTest, EachFlushReachesTheDriverAndTheFarEndHearsIt) {
    PtyPair pty;
    auto port = portOn(pty);
    port->flush(TamFlush::Both);  // closed: nothing happens
    openAndWait(port);
    FlushWatch watch(pty);
    for (const FlushCase& c : kFlushCases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        // A value outside the three flushes nothing: the next flush is heard alone.
        port->flush(static_cast<TamFlush>(7));
        // The watch must report exactly this case's bits; anything the value 7 had flushed could
        // appear as extra ones.
        port->flush(c.what);
        EXPECT_EQ(watch.waitFor(c.bits), c.bits);
    }
    EXPECT_TRUE(delegate->errors.empty());
}

TEST_F(SerialPortTest, AFlushOfTheSendSideDropsTheSendQueueToo) {
    PtyPair pty;
    auto port = portOn(pty);
    openAndWait(port);
    FlushWatch watch(pty);
    // The far end reads nothing: the pseudo-terminal fills and the rest waits in the queue.
    const std::vector<uint8_t> load(200 * 1024, 'x');
    ASSERT_EQ(port->queueData(load), TamQueueResult::Queued);
    // Waits until some bytes have left the queue. From then on part of the load sits in the
    // pseudo-terminal and part in the port, and the flush has to drop both.
    ASSERT_TRUE(pumpUntil([&] { return port->queuedBytes() < load.size(); }));
    port->flush(TamFlush::Transmit);
    // Read right after the flush without pumping, so the queue must be empty when flush() returns.
    EXPECT_EQ(port->queuedBytes(), 0u);
    EXPECT_EQ(watch.waitFor(TIOCPKT_FLUSHWRITE), TIOCPKT_FLUSHWRITE);
    ASSERT_EQ(port->queueData("end"), TamQueueResult::Queued);
    const auto endArrived = [&] {
        return watch.data.size() >= 3 && std::equal(watch.data.end() - 3, watch.data.end(), "end");
    };
    // Asks for one byte more each round, so the loop goes on while data keeps coming and stops
    // when "end" is there or the watch gives up.
    while (!endArrived() && watch.waitForData(watch.data.size() + 1)) {}
    EXPECT_TRUE(endArrived());
    // The load is 204800 bytes, so fewer than 102400 may arrive. Bytes the far end had already
    // been given can still show up, but the queued rest may not.
    EXPECT_LT(watch.data.size(), load.size() / 2);
}

TEST_F(SerialPortTest, ABreakFollowsWhatWasQueuedAndTheLineGoesOn) {
    PtyPair pty;
    auto port = portOn(pty);
    port->sendBreak();  // closed: nothing happens
    openAndWait(port);
    // A pseudo-terminal has no break: the driver takes the call and shows the
    // far end nothing. What can be seen is the order and the line afterwards.
    ASSERT_EQ(port->queueData("before"), TamQueueResult::Queued);
    // Away from the main thread the call may wait for the queue to go out, so it gets its own
    // thread while the test reads the far end.
    std::thread breaker([&] { port->sendBreak(); });
    EXPECT_EQ(pty.read(6), std::vector<uint8_t>({'b', 'e', 'f', 'o', 'r', 'e'}));
    breaker.join();
    // The main thread only starts a break.
    port->sendBreak();
    ASSERT_EQ(port->queueData("after"), TamQueueResult::Queued);
    EXPECT_EQ(pty.read(5), std::vector<uint8_t>({'a', 'f', 't', 'e', 'r'}));
    // Gives an error from the break still under way time to reach the delegate before the list is
    // checked.
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(delegate->errors.empty());
}
