// SPDX-License-Identifier: GPL-3.0-or-later
// Reconnect after unplug: the fake registry announces a pseudo-terminal
// device going away and coming back.
#include "support/ConnectionFixture.h"

#include "serial/controller/SerialConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Title of the controller's button while it waits for a lost device; the tests compare it with the
// last entry of controls.titles.
constexpr const char* kWaiting = "Warte auf Gerät…";

// A RemoteEnd supplies the node and the fake registry supplies the announcement. The helpers that
// change the registry call handleRegistryEvents() right after, so the manager knows of the change
// before the test goes on.
class ReconnectTest : public ConnectionFixture {
protected:
    // The device appears in the registry on the far end's node.
    TamSerialPortPtr plugIn(const RemoteEnd& remote, const std::string& name, const std::string& serial) {
        // Name and serial number are free to choose while the node comes from the far end, so the
        // same device can turn up on a second RemoteEnd.
        registry->plugIn(TamFakeSerialDeviceRegistry::device(remote.path(), name, serial));
        manager->handleRegistryEvents();
        for (const TamSerialPortPtr& port : manager->availablePorts())
            if (port->path() == remote.path()) return port;
        // ASSERT macros need a void function, so the failure is recorded here and the caller has
        // to check for null.
        ADD_FAILURE() << "not listed: " << remote.path();
        return nullptr;
    }
    // openOrClosePort() is a toggle, so call this with no port open. A connection that doesn't
    // come up is recorded as a failure but the port is still returned; null means the port was not
    // listed.
    TamSerialPortPtr plugInAndOpen(const RemoteEnd& remote, const std::string& name, const std::string& serial) {
        TamSerialPortPtr port = plugIn(remote, name, serial);
        if (!port) return nullptr;
        controller->setSerialPort(port);
        controller->openOrClosePort();
        EXPECT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
        return port;
    }
    // The far end goes away and the registry says so.
    void unplug(std::unique_ptr<RemoteEnd>& remote, const TamSerialPortPtr& port, bool closeFarEnd = true) {
        // Copied first, because remote is null after the reset and the registry still needs the
        // node's name.
        const std::string path = remote->path();
        if (closeFarEnd) remote.reset();
        registry->pullOut(path);
        manager->handleRegistryEvents();
        EXPECT_TRUE(pumpUntil([&] { return !SerialConnection.connected(); }));
        // The connection can be reported gone before the port has finished closing, so both are
        // awaited. The zero timeout makes this a mere query and leaves the main thread free to
        // pump between tries.
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
    }
    // Something that must not happen can't be waited for. This pumps for 100 ms instead, giving
    // queued work a chance to run before a test checks that nothing changed.
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        pumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    }
};

TEST_F(ReconnectTest, TheDeviceComingBackOnAnotherNodeIsOpenedWithItsSettings) {
    auto remote = std::make_unique<RemoteEnd>();
    TamSerialPortPtr port = plugInAndOpen(*remote, "usbserial-RC1", "RC1");
    ASSERT_TRUE(port);
    // Set on the old port object after opening; the port opened for the returned device must show
    // the same 4800 and DEC VT52.
    port->setBaudRate(4800);
    port->setTerminalEmulation("DEC VT52");
    unplug(remote, port);
    // The removal's own handling comes first, unchanged.
    const std::vector<std::string> tail(controls.titles.end() - 2, controls.titles.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Anschluss wählen", kWaiting}));
    EXPECT_TRUE(log.contains("serialPortWasRemovedFromSystem: Called."));
    // The port is let go but the wait goes on, so what identifies the device has to outlive the
    // controller's hold on the port.
    EXPECT_FALSE(controller->serialPort());
    EXPECT_TRUE(controller->waitingForDevice());

    // Another device first: nothing happens.
    RemoteEnd other;
    plugIn(other, "usbserial-XX9", "XX9");
    settle();
    EXPECT_FALSE(SerialConnection.connected());
    EXPECT_EQ(controls.titles.back(), kWaiting);

    // The other far end is still alive, so its node can't be handed to this one.
    RemoteEnd back;
    plugIn(back, "usbserial-RC1", "RC1");
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    // Asked of the controller again, since the port variable still holds the object from before
    // the removal.
    TamSerialPortPtr now = controller->serialPort();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->path(), back.path());
    EXPECT_EQ(now->baudRate(), 4800u);
    EXPECT_EQ(now->terminalEmulation(), "DEC VT52");
    EXPECT_EQ(controls.titles.back(), "Trennen");
    EXPECT_FALSE(controller->waitingForDevice());
    // Text arriving at the new far end shows that the line really works, beyond the connection
    // being reported.
    controls.field = "da";
    controller->send();
    EXPECT_EQ(readRemote(back, 2), "da");
}

// With an empty serial number, name and node have to identify the device, so the far end is kept
// alive to keep its node. The unplug() helper would not do here: it destroys the far end and waits
// until the close is complete.
TEST_F(ReconnectTest, WithoutSerialNumberTheSameNameAndNodeComeBackWhileTheOldCloseMayStillRun) {
    auto remote = std::make_unique<RemoteEnd>();
    TamSerialPortPtr port = plugInAndOpen(*remote, "ttyS9", "");
    ASSERT_TRUE(port);
    // The registry says it is gone while the far end stays: the port closes
    // and the same object is asked to open again at once.
    registry->pullOut(remote->path());
    manager->handleRegistryEvents();
    // Waits for the controller's state and not for the port's close, so the device may return in
    // the middle of closing.
    ASSERT_TRUE(pumpUntil([&] { return controller->waitingForDevice(); }));
    plugIn(*remote, "ttyS9", "");
    ASSERT_TRUE(pumpUntil([&] { return SerialConnection.connected() && port->isOpen(); }));
    // Compares pointers: the node's existing port object is used again, not a second one for the
    // same node.
    EXPECT_EQ(controller->serialPort(), port);
    controls.field = "x";
    controller->send();
    EXPECT_EQ(readRemote(*remote, 1), "x");
}

// Each case loses a device, ends or prevents the wait in its own way, and then brings the same
// device back. The port must stay closed and the button must show the title given in the case.
TEST_F(ReconnectTest, NoReconnectAfterTheWaitEnded) {
    enum class End { ButtonClicked, ClickedWhileTheReopenIsQueued, AnotherPortChosen, SwitchedOff, NeverOn };
    struct Case {
        const char* name;
        End end;
        const char* button;
    };
    const Case cases[] = {
        {"the button cancels the wait", End::ButtonClicked, "Anschluss wählen"},
        {"cancelled after the return was seen", End::ClickedWhileTheReopenIsQueued, "Anschluss wählen"},
        {"another port chosen", End::AnotherPortChosen, "Verbinden"},
        {"switched off while waiting", End::SwitchedOff, "Anschluss wählen"},
        {"switched off before", End::NeverOn, "Anschluss wählen"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A serial number per case, NR0 to NR4. The log is not cleared between cases, so a shared
        // number would let an earlier line satisfy or spoil the check for "is back."
        const std::string serial = "NR" + std::to_string(n++);
        // Set anew in each round, because the cases share one controller and SwitchedOff changes
        // the setting.
        controller->setAutoReconnect(c.end != End::NeverOn);
        auto remote = std::make_unique<RemoteEnd>();
        TamSerialPortPtr port = plugInAndOpen(*remote, "usbserial-" + serial, serial);
        ASSERT_TRUE(port);
        unplug(remote, port);
        // Proves that the four other cases really were waiting; without a wait, the checks after
        // the switch would pass for the wrong reason.
        EXPECT_EQ(controller->waitingForDevice(), c.end != End::NeverOn);
        RemoteEnd back;
        switch (c.end) {
        case End::ButtonClicked:
            controller->openOrClosePort();
            plugIn(back, "usbserial-" + serial, serial);
            break;
        case End::ClickedWhileTheReopenIsQueued:
            plugIn(back, "usbserial-" + serial, serial);  // queues the reopen
            // No pumping happens between the return and this click, so the queued reopen runs
            // later and must notice that the wait is over.
            controller->openOrClosePort();
            break;
        case End::AnotherPortChosen:
            // A chosen but unopened port explains the different title, "Verbinden"; the other
            // cases end with no port chosen.
            controller->setSerialPort(listedPort("/dev/ttyUSB7", "usbserial-A1"));
            plugIn(back, "usbserial-" + serial, serial);
            break;
        case End::SwitchedOff:
            controller->setAutoReconnect(false);
            plugIn(back, "usbserial-" + serial, serial);
            break;
        case End::NeverOn: plugIn(back, "usbserial-" + serial, serial); break;
        }
        settle();
        EXPECT_FALSE(SerialConnection.connected());
        EXPECT_FALSE(controller->waitingForDevice());
        EXPECT_EQ(controls.titles.back(), c.button);
        EXPECT_FALSE(log.contains("Reconnect: usbserial-" + serial + " is back."));
        controller->setSerialPort(nullptr);
        // Its node may come again for the next case's device.
        registry->pullOut(back.path());
        manager->handleRegistryEvents();
        // Nothing keeps the closed port's object, which knows its device by node.
        SerialConnection.setPort(nullptr);
    }
}

// Equal serial numbers decide, whatever the node. Name and node count when both records lack a
// serial number; if one has it and the other doesn't, they are different devices.
TEST(SameDeviceTest, SerialNumberElseNameAndNode) {
    auto dev = TamFakeSerialDeviceRegistry::device;
    struct Case {
        TamSerialDeviceInfo gone, back;
        bool same;
    };
    // Arguments are node, name, serial number. In the first row "A" moves from ttyUSB0 to ttyUSB1
    // and is the same device; in the fifth the same move without a serial number makes it another
    // one.
    const Case cases[] = {
        {dev("/dev/ttyUSB0", "usbserial-A", "A"), dev("/dev/ttyUSB1", "usbserial-A", "A"), true},
        {dev("/dev/ttyUSB0", "usbserial-A", "A"), dev("/dev/ttyUSB0", "usbserial-A", "B"), false},
        {dev("/dev/ttyUSB0", "usbserial-A", "A"), dev("/dev/ttyUSB0", "usbserial-A", ""), false},
        {dev("/dev/ttyS0", "ttyS0", ""), dev("/dev/ttyS0", "ttyS0", ""), true},
        {dev("/dev/ttyUSB0", "usbserial-0", ""), dev("/dev/ttyUSB1", "usbserial-0", ""), false},
        {dev("/dev/ttyUSB0", "usbserial-0", ""), dev("/dev/ttyUSB0", "wchusbserial0", ""), false},
        {dev("/dev/ttyUSB0", "usbserial-0", ""), dev("/dev/ttyUSB0", "usbserial-0", "Z"), false},
    };
    // The rows have no names, so a failure prints serial number and node of both records.
    for (const Case& c : cases)
        EXPECT_EQ(IsSameDevice(c.gone, c.back), c.same)
            << c.gone.usbSerial << c.gone.ttyDevice << " / " << c.back.usbSerial << c.back.ttyDevice;
}

}  // namespace
