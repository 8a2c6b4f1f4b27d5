// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SerialFixture.h"

#include "serial/device/TamSerialPortManager.h"
#include "serial/lines/ModemLines.h"

#include <thread>

namespace {

// A device with modem lines, played by the test.
class ScriptedModemLines : public TamModemLineDriver {
public:
    // Atomic because the test changes the played lines while another thread may be asking for
    // them.
    std::atomic<int> lines{0};
    // An errno value to answer with; 0 means the read succeeds and reports the lines.
    std::atomic<int> readError{0};
    std::atomic<int> reads{0};
    // Starts at -1 so that a test can tell "nothing written yet" from a write of 0, which means
    // all lines down.
    std::atomic<int> written{-1};

    // Counts the call before looking at the error, so reads also grows while the device is
    // failing. The tests rely on that to see whether the port is still polling. On an error the
    // caller's bits stay untouched.
    int getModemLines(int, int& bits) override {
        ++reads;
        if (int err = readError.load()) return err;
        bits = lines.load();
        return 0;
    }
    // Only records the word. It is not fed back into lines, so a later read still shows just what
    // the test has scripted.
    int setModemLines(int, int bits) override {
        written = bits;
        return 0;
    }
};

class ModemLinesTest : public SerialFixture {
protected:
    // The driver goes in before the port is opened, because the pseudo-terminal underneath has no
    // modem lines of its own.
    TamSerialPortPtr scriptedPort(const PtyPair& pty) {
        auto port = portOn(pty);
        port->setModemLineDriver(lines);
        return port;
    }
    // Sends on another thread (a gated send blocks); the test pumps meanwhile.
    struct Sender {
        // Declared ahead of the thread, so both flags are initialised before the thread can write
        // to them.
        std::atomic<bool> done{false}, result{false};
        std::thread thread;
        Sender(TamSerialPortPtr port, std::vector<uint8_t> data)
                : thread([this, port, data] {
                      // The result is stored before done is set; a test that has seen done may
                      // therefore read result.
                      result = port->sendData(data);
                      done = true;
                  }) {}
        // A thread still joinable when destroyed would end the process. The join blocks the main
        // thread, so a test has to see done before the Sender leaves its scope.
        ~Sender() {
            if (thread.joinable()) thread.join();
        }
    };
    std::shared_ptr<ScriptedModemLines> lines = std::make_shared<ScriptedModemLines>();
};

TEST_F(ModemLinesTest, ThePollKeepsCTSDSRAndDCDCurrent) {
    PtyPair pty;
    auto port = scriptedPort(pty);
    openAndWait(port);
    EXPECT_TRUE(delegate->errors.empty());
    struct Case {
        int lines;
        bool cts, dsr, dcd;
    };
    for (Case c : {Case{TamModemLineCTS | TamModemLineDSR, true, true, false},
                   Case{TamModemLineDCD, false, false, true}, Case{0, false, false, false}}) {
        lines->lines = c.lines;
        // Each case starts from the state the one before left, so lines going down are checked as
        // well as lines coming up: CTS and DSR must drop when only DCD remains.
        EXPECT_TRUE(pumpUntil([&] { return port->CTS() == c.cts && port->DSR() == c.dsr && port->DCD() == c.dcd; }))
            << "lines " << c.lines;
    }
    closeAndWait(port);
}

TEST_F(ModemLinesTest, RTSAndDTRAreWrittenAtOnce) {
    PtyPair pty;
    auto port = scriptedPort(pty);
    lines->lines = TamModemLineCTS;
    port->setRTS(true);
    openAndWait(port);
    // RTS was asked for before the port was open and is applied by the open. CTS, which the device
    // reports, stays in the word that is written.
    EXPECT_EQ(lines->written.load(), TamModemLineCTS | TamModemLineRTS);
    port->setDTR(true);
    // The script still reports CTS alone, so the RTS bit in this word has to come from the port's
    // own setting and not from reading the lines back.
    EXPECT_EQ(lines->written.load(), TamModemLineCTS | TamModemLineRTS | TamModemLineDTR);
    port->setRTS(false);
    EXPECT_EQ(lines->written.load(), TamModemLineCTS | TamModemLineDTR);
    closeAndWait(port);
}

TEST_F(ModemLinesTest, GatedFlowControlSendsOnlyWhileItsLineIsUp) {
    struct Case {
        const char* name;
        void (TamSerialPort::*enable)(bool);
        int line;
    };
    for (Case c : {Case{"DTR/DSR", &TamSerialPort::setUsesDTRDSRFlowControl, TamModemLineDSR},
                   Case{"DCD", &TamSerialPort::setUsesDCDOutputFlowControl, TamModemLineDCD}}) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        auto port = scriptedPort(pty);
        ((*port).*c.enable)(true);
        lines->lines = TamModemLineCTS;  // the gating line is down
        openAndWait(port);

        std::vector<uint8_t> data(200);
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
        {
            Sender sender(port, data);
            // Long enough for an ungated send to finish. Neither the completion nor a single byte
            // may show up while the line is down.
            pumpFor(std::chrono::milliseconds(50));
            EXPECT_FALSE(sender.done.load());
            EXPECT_TRUE(pty.readAvailable().empty());
            lines->lines = TamModemLineCTS | c.line;
            EXPECT_TRUE(pumpUntil([&] { return sender.done.load(); }));
            EXPECT_TRUE(sender.result.load());
        }
        EXPECT_EQ(pty.read(data.size()), data);

        // A send held by the line ends when the port closes.
        lines->lines = 0;
        {
            Sender sender(port, data);
            pumpFor(std::chrono::milliseconds(20));
            port->close();
            EXPECT_TRUE(pumpUntil([&] { return sender.done.load() && !port->isOpen(); }));
            EXPECT_FALSE(sender.result.load());
        }
        closeAndWait(port);
        ((*port).*c.enable)(false);
        port.reset();
        // Ports are shared by path and the next pseudo-terminal may get the same one. The old port
        // has to be gone first, or the next case could be handed an object with used settings.
        ASSERT_TRUE(pumpUntil([] { return TamSerialPort::livePorts().empty(); }));
    }
    EXPECT_TRUE(delegate->errors.empty());
}

TEST_F(ModemLinesTest, GatedFlowControlOnADeviceWithoutModemLinesIsReportedOnceAndIgnored) {
    PtyPair pty;  // a pseudo-terminal has no modem lines
    auto port = portOn(pty);
    port->setUsesDTRDSRFlowControl(true);
    port->setUsesDCDOutputFlowControl(true);
    openAndWait(port);
    EXPECT_TRUE(port->sendData({1, 2, 3}));
    EXPECT_EQ(pty.read(3), (std::vector<uint8_t>{1, 2, 3}));
    // The missing lines themselves are no error; the flow control that needs them is.
    EXPECT_EQ(delegate->errorCount(ENOTTY), 0);
    // Two gated kinds of flow control are switched on, yet one report covers both.
    EXPECT_EQ(delegate->errorCount(ENOTSUP), 1);
    EXPECT_EQ(delegate->errors.size(), 1u);
    closeAndWait(port);
}

TEST_F(ModemLinesTest, LinesThatVanishStopThePollAfterOneLogLine) {
    PtyPair pty;
    auto port = scriptedPort(pty);
    openAndWait(port);
    lines->readError = ENOTTY;
    ASSERT_TRUE(pumpUntil([&] {
        return log.count("TamSerialPort: " + pty.path() + " has no modem lines; the port works without them") == 1;
    }));
    // Sampled after the log line has appeared, when the poll should have ended; one further read
    // in the next 100 ms would change the count.
    int reads = lines->reads.load();
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(lines->reads.load(), reads);  // no longer polled
    EXPECT_TRUE(delegate->errors.empty());
    EXPECT_TRUE(port->isOpen());
    closeAndWait(port);
}

TEST_F(ModemLinesTest, OtherPollFailuresAreReportedOnceWhileTheyLast) {
    PtyPair pty;
    auto port = scriptedPort(pty);
    openAndWait(port);
    int reads = lines->reads.load();
    lines->readError = EPERM;
    // More than five failing reads show that polling goes on through the failure, while the
    // delegate hears of it once.
    ASSERT_TRUE(pumpUntil([&] { return lines->reads.load() > reads + 5; }));
    lines->readError = 0;
    reads = lines->reads.load();
    // Successful reads have to come in between, since they end the first run of failures. The next
    // EPERM then counts as new, which makes two reports in all.
    ASSERT_TRUE(pumpUntil([&] { return lines->reads.load() > reads + 2; }));
    lines->readError = EPERM;
    reads = lines->reads.load();
    ASSERT_TRUE(pumpUntil([&] { return lines->reads.load() > reads + 5; }));
    pumpFor(std::chrono::milliseconds(10));
    EXPECT_EQ(delegate->errorCount(EPERM), 2);
    EXPECT_TRUE(port->isOpen());
    closeAndWait(port);
}

TEST_F(ModemLinesTest, ADeviceGoneFromThePollIsCleanedUpOnce) {
    PtyPair pty;
    auto port = scriptedPort(pty);
    openAndWait(port);
    lines->readError = ENXIO;
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("closed") == 1; }));
    // ENXIO is 6 on Linux. The order matters to a delegate: the reason comes first, then the
    // removal, then the close.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"opened", "error 6", "removed", "closed"}));
    EXPECT_FALSE(port->isOpen());
}

TEST_F(ModemLinesTest, ARemovalNoticedByTheRegistryAndThePortIsCleanedUpOnce) {
    PtyPair pty;
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device(pty.path(), "usbserial-A1"));
    auto manager = TamSerialPortManager::createWithRegistry(registry);
    ASSERT_EQ(manager->availablePorts().size(), 1u);
    auto port = manager->availablePorts()[0];
    // The manager's list and the lookup by path must give one shared object; two objects for one
    // device would each clean up.
    EXPECT_EQ(port, TamSerialPort::serialPortWithPath(pty.path()));
    port->setDelegate(delegate);
    port->setModemLineDriver(lines);
    openAndWait(port);

    // Both notice: the port's own poll and read, and the registry.
    lines->readError = ENXIO;
    pty.closeFarEnd();
    registry->pullOut(pty.path());
    // Pulling the device out only queues the event; the manager takes it when the descriptor is
    // reported readable.
    desktop->fireReadable(registry->monitorDescriptor());
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("closed") == 1; }));
    // Gives the slower of the two notices time to arrive before the removals are counted.
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(delegate->count("removed"), 1);
    // There may be no error at all if the registry's notice wins the race against the port's own
    // poll and read.
    EXPECT_LE(delegate->errors.size(), 1u);
    EXPECT_TRUE(manager->availablePorts().empty());
    EXPECT_FALSE(port->isOpen());
}

}  // namespace
