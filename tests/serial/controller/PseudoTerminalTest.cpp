// SPDX-License-Identifier: GPL-3.0-or-later
// The connection against a pseudo-terminal whose far end plays the remote
// machine: answers, the send action, the line reset and the buffer flush.
#include "support/ConnectionFixture.h"

#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/ReceiveBacklog.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Each test opens the near end of a RemoteEnd through the controller, then writes or reads at the
// far end and compares the outcome with the fixture's controls, log and window title. A change of
// connection state is awaited with pumpUntil, because the test thread has to keep handling events
// for it to arrive. SerialConnection and SerialReceiveBuffer are globals that the controller, the
// free functions and the checks share. That is why the flush runs on a thread of its own while the
// test thread pumps.
class PseudoTerminalTest : public ConnectionFixture {};

TEST_F(PseudoTerminalTest, AnswersAndSendingReachTheFarEnd) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    EXPECT_EQ(controls.clears, 1);
    port->setTerminalEmulation("TTY");

    // ESC z asks for the screen size; the answer is framed by tabs, so 80x25 makes 1 + 5 + 1 = 7
    // bytes to read.
    remote.write("\x1bz");
    EXPECT_EQ(readRemote(remote, 7), "\t80x25\t");

    controls.field = "grüß";
    controller->send();
    // Four characters leave as six bytes, since ü and ß take two each in UTF-8.
    EXPECT_EQ(readRemote(remote, 6), "gr\xC3\xBC\xC3\x9F");

    s_SerialSendString("ok");
    EXPECT_EQ(readRemote(remote, 2), "ok");
}

// A speed chosen while connected is the one the title names, at once.
TEST_F(PseudoTerminalTest, TheTitleFollowsASpeedChangedWhileConnected) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    const std::string connected = "ZelTerminal • Verbunden mit „" + port->name() + "“ • ";
    EXPECT_EQ(desktop->programWindow(0).title, connected + std::to_string(port->baudRate()) + " Baud");
    for (uint32_t rate : {57600u, 300u}) {
        port->setBaudRate(rate);
        // No events are pumped between this call and the check, so the handler itself has to
        // rewrite the title.
        controller->serialPreferencesUpdateHandler();
        EXPECT_EQ(desktop->programWindow(0).title, connected + std::to_string(rate) + " Baud");
    }
    controller->openOrClosePort();
    ASSERT_TRUE(pumpUntil([] { return !SerialConnection.connected(); }));
    // Not connected, a change names no speed.
    port->setBaudRate(9600);
    controller->serialPreferencesUpdateHandler();
    EXPECT_EQ(desktop->programWindow(0).title, "ZelTerminal");
}

TEST_F(PseudoTerminalTest, TheSizeAnswerCountsTwentyFourLinesWhenSet) {
    RemoteEnd remote;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
    ASSERT_TRUE(port);
    // Both settings are made before the open here, so they have to survive it; only the line count
    // of the answer changes, from 25 to 24.
    port->setTwentyFourLines(true);
    port->setTerminalEmulation("TTY");
    controller->setSerialPort(port);
    controller->openOrClosePort();
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    remote.write("\x1bz");
    EXPECT_EQ(readRemote(remote, 7), "\t80x24\t");
}

TEST_F(PseudoTerminalTest, LettingGoOfAnOpenPortEndsTheConnectionOnce) {
    enum class LetGo { SelectAnother, SelectNone, ReselectWhileClosing, Unplug };
    struct Case {
        const char* name;
        LetGo how;
        const char* button;
    };
    const Case cases[] = {
        {"another port selected", LetGo::SelectAnother, "Verbinden"},
        {"no port selected", LetGo::SelectNone, "Verbinden"},
        {"the same port selected again while it closes", LetGo::ReselectWhileClosing, "Verbinden"},
        // Opened by its path, the port is waited for like a device.
        {"the far end goes away", LetGo::Unplug, "Warte auf Gerät…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto remote = std::make_unique<RemoteEnd>();
        TamSerialPortPtr port = openRemote(*remote);
        ASSERT_EQ(SerialConnection.PortName(), port->name());
        // The count of close messages below must cover this case alone.
        log.clear();
        switch (c.how) {
        case LetGo::SelectAnother: controller->setSerialPort(listedPort("/dev/ttyUSB7", "usbserial-A1")); break;
        case LetGo::SelectNone: controller->setSerialPort(nullptr); break;
        case LetGo::ReselectWhileClosing:
            // The first call starts the close and the second selects the port again before any
            // event is pumped. The button must then read Verbinden: choosing a port that is still
            // closing does not open it again.
            controller->setSerialPort(nullptr);
            controller->setSerialPort(port);
            break;
        case LetGo::Unplug:
            remote.reset();
            ASSERT_TRUE(pumpUntil([&] { return log.contains("serialPortWasRemovedFromSystem: Called."); }));
            break;
        }
        // A wait of 0 ms only asks whether the close has finished; a longer one would block the
        // thread that has to pump.
        ASSERT_TRUE(pumpUntil([&] { return !port->isOpen() && port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        // Pumping goes on for 50 ms after the close, so that a second close message would still
        // arrive and raise the count to 2.
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        pumpUntil([&] { return std::chrono::steady_clock::now() > settle; });

        EXPECT_EQ(SerialConnection.PortId, -1);
        EXPECT_EQ(SerialConnection.PortName(), "");
        EXPECT_EQ(SerialConnection.PortPath(), "");
        EXPECT_EQ(desktop->programWindow(0).title, "ZelTerminal");
        EXPECT_EQ(controls.titles.back(), c.button);
        EXPECT_EQ(log.count("serialPortWasClosed: Called."), 1u);
        controller->setSerialPort(nullptr);
    }
}

TEST_F(PseudoTerminalTest, ResetSendsUnitSeparatorsAndReopens) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    runOnProgramThread(s_SerialPortReset);
    // The far end gets ten bytes of 0x1F before the port is opened again.
    EXPECT_EQ(readRemote(remote, 10), std::string(10, '\x1f'));
    EXPECT_TRUE(log.contains("s_SerialPortReset: Port shut down."));
    EXPECT_TRUE(log.contains("s_SerialPortReset: Called."));
    EXPECT_TRUE(pumpUntil([&] { return SerialConnection.connected() && port->isOpen(); }));
    EXPECT_FALSE(SerialConnection.ResetInProgress);
    EXPECT_EQ(controller->serialPort(), port);
}

TEST_F(PseudoTerminalTest, FlushDiscardsWhatArrivesMeanwhile) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    // These 7 bytes are already in the buffer when the flush starts, so it has to empty the buffer
    // as well as refuse new chunks.
    SerialReceiveBuffer.append("pending");
    // The port has read the far end's bytes once they count as on their way;
    // their chunk waits for the main thread. (An empty driver queue alone may
    // come before the bytes reach it, and the flush would drop them there.)
    const size_t before = zel::serial::receiveBacklog().waiting();
    remote.write("12345");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The backlog counts the 7 pending bytes too: starting from 7, the loop ends at 12. It sleeps
    // instead of pumping, because a pump would hand the chunk to the buffer before the flush has
    // begun.
    while (zel::serial::receiveBacklog().waiting() < before + 5) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the port did not read the far end's bytes";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Pumping may start only once the flush has switched Enabled off; a chunk handled earlier
    // would be appended and not discarded.
    std::thread program(s_SerialBufferFlush);
    while (SerialReceiveBuffer.Enabled) std::this_thread::yield();
    EXPECT_TRUE(pumpUntil([&] { return log.contains("serialPort, didReceiveData: 5 Bytes discarded"); }));
    // The flush switches Enabled on again before it returns, so the last checks have to follow the
    // join.
    program.join();
    EXPECT_EQ(SerialReceiveBuffer.size(), 0u);
    EXPECT_TRUE(SerialReceiveBuffer.Enabled);
}

}  // namespace
