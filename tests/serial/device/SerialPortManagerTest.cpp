// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SerialFixture.h"

#include "serial/device/NotificationCenter.h"
#include "serial/device/TamSerialPortManager.h"

namespace {

using Info = TamSerialDeviceInfo;

// Runs the port manager against a fake registry and records what it announces. A test lists the
// devices present, calls start(), queues plug or unplug events and then lets deliverEvents() hand
// them over; after that it compares the manager's list with the recorded notifications. Devices
// have to be added before start() to be in the first list. The tests at the end need no manager:
// they check how port lists are read out of a notification and how observers are matched.
class SerialPortManagerTest : public SerialFixture {
protected:
    void TearDown() override {
        // The observer captures this fixture, and the center outlives it, so it is removed first.
        // The recorded notifications can hold ports, so they and the manager are let go before the
        // base class tears down.
        zel::NotificationCenter::defaultCenter().removeObserver(token);
        notifications.clear();
        manager.reset();
        SerialFixture::TearDown();
    }

    // Hears every announcement of the manager, as the port list does.
    void start() {
        manager = TamSerialPortManager::createWithRegistry(registry);
        // The empty name matches every notification name, and the sender limits it to this
        // manager. The observer is added after the manager exists, so nothing posted during
        // creation is recorded.
        token = zel::NotificationCenter::defaultCenter().addObserver(
            "", manager.get(), [this](const zel::Notification& n) { notifications.push_back(n); });
    }
    static std::vector<size_t> indexesOf(const zel::Notification& n) {
        // 99 is an index no test here can produce. It keeps a notification without an index list
        // apart from one whose list is empty.
        return TamAvailablePortsIndexesInNotification(n).value_or(std::vector<size_t>{99});
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& port : manager->availablePorts()) out.push_back(port->name());
        return out;
    }
    static std::vector<std::string> namesOf(const std::vector<TamSerialPortPtr>& ports) {
        std::vector<std::string> out;
        for (const auto& port : ports) out.push_back(port->name());
        return out;
    }
    // Everything queued with plugIn() or pullOut() since the last call arrives as one batch, which
    // is why the tests expect one notification for several devices.
    void deliverEvents() { desktop->fireReadable(registry->monitorDescriptor()); }

    std::shared_ptr<TamSerialPortManager> manager;
    std::vector<zel::Notification> notifications;
    zel::NotificationCenter::Token token = 0;
};

TEST_F(SerialPortManagerTest, DefaultsFollowTheDeviceName) {
    struct Case {
        const char* name;
        uint32_t baudRate;
        bool rtsCts;
    };
    // Defaults go by prefix, and the bare prefix is enough: "usbmodem" gets 921600, while
    // "usbmode", one letter short, falls back to 19200. "wchusbserial1420" contains "usbserial"
    // but does not begin with it, so it gets 921600 and not 115200.
    const Case cases[] = {
        {"usbmodem14101", 921600, true},
        {"usbmodem", 921600, true},
        {"usbmode", 19200, false},
        {"usbserial-A9XK", 115200, false},
        {"usbserial", 115200, false},
        {"wchusbserial1420", 921600, false},
        {"SLAB_USBtoUART3", 115200, false},
        {"SLAB_USBtoUAR", 19200, false},
        {"ttyS0", 19200, false},
        {"", 19200, false},
    };
    // Each device needs its own path because ports are shared by path. The index in the path also
    // lets the loop below check the order.
    for (size_t i = 0; i < std::size(cases); ++i)
        registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/fake" + std::to_string(i), cases[i].name));
    start();
    auto ports = manager->availablePorts();
    ASSERT_EQ(ports.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ports[i]->path(), "/dev/fake" + std::to_string(i));  // the registry's order
        EXPECT_EQ(ports[i]->baudRate(), cases[i].baudRate);
        EXPECT_EQ(ports[i]->usesRTSCTSFlowControl(), cases[i].rtsCts);
    }
}

TEST_F(SerialPortManagerTest, PluggedDevicesAreAppendedAndAnnounced) {
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/fakeA", "usbmodemA"));
    start();
    EXPECT_EQ(desktop->watchedDescriptors(), 1);
    registry->plugIn(TamFakeSerialDeviceRegistry::device("/dev/fakeB", "usbserial-B"));
    registry->plugIn(TamFakeSerialDeviceRegistry::device("/dev/fakeC", "ttyS1"));
    deliverEvents();

    EXPECT_EQ(names(), (std::vector<std::string>{"usbmodemA", "usbserial-B", "ttyS1"}));
    ASSERT_EQ(notifications.size(), 1u);  // one insertion for the event
    EXPECT_EQ(notifications[0].name, TamSerialPortWasConnectedNotification);
    // Positions in the list after the insertion: A stays at 0, B and C are appended at 1 and 2.
    EXPECT_EQ(indexesOf(notifications[0]), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(notifications[0].sender, manager.get());
    auto connected = TamSerialPortsInNotification(notifications[0], TamConnectedSerialPortsKey);
    ASSERT_TRUE(connected);
    EXPECT_EQ(namesOf(*connected), (std::vector<std::string>{"usbserial-B", "ttyS1"}));
    EXPECT_EQ((*connected)[0], manager->availablePorts()[1]);  // the very objects
}

TEST_F(SerialPortManagerTest, ADeviceAlreadyListedAddsNothingButIsStillAnnounced) {
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/fakeA", "usbmodemA"));
    start();
    auto before = manager->availablePorts();
    registry->plugIn(TamFakeSerialDeviceRegistry::device("/dev/fakeA", "usbmodemA"));
    deliverEvents();
    // Compares pointers, so replacing the listed port with a fresh equal one would fail too.
    EXPECT_EQ(manager->availablePorts(), before);
    ASSERT_EQ(notifications.size(), 1u);
    // The index list is present but empty; a missing one would show up as 99.
    EXPECT_TRUE(indexesOf(notifications[0]).empty());
    auto connected = TamSerialPortsInNotification(notifications[0], TamConnectedSerialPortsKey);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(connected->empty());
}

TEST_F(SerialPortManagerTest, PulledDevicesAreCleanedUpRemovedAndAnnounced) {
    for (const char* name : {"usbmodemA", "usbmodemB", "usbmodemC"})
        registry->addPresentDevice(TamFakeSerialDeviceRegistry::device(std::string("/dev/") + name, name));
    start();
    // A copy taken before the removal. It keeps the ports alive and lets the test name them once
    // the manager's list has shrunk.
    auto ports = manager->availablePorts();
    ports[0]->setDelegate(delegate);
    ports[2]->setDelegate(delegate);
    registry->pullOut("/dev/usbmodemA");
    registry->pullOut("/dev/usbmodemC");
    deliverEvents();

    EXPECT_EQ(names(), (std::vector<std::string>{"usbmodemB"}));
    EXPECT_EQ(delegate->count("removed"), 2);  // on the main thread, before the announcement
    ASSERT_EQ(notifications.size(), 1u);       // one removal for the event
    EXPECT_EQ(notifications[0].name, TamSerialPortWasDisconnectedNotification);
    // Positions in the list as it was before the removal: A was 0 and C was 2. Counted after
    // taking A out, C would be 1.
    EXPECT_EQ(indexesOf(notifications[0]), (std::vector<size_t>{0, 2}));
    auto gone = TamSerialPortsInNotification(notifications[0], TamDisconnectedSerialPortsKey);
    ASSERT_TRUE(gone);
    EXPECT_EQ(*gone, (std::vector<TamSerialPortPtr>{ports[0], ports[2]}));
    EXPECT_FALSE(TamSerialPortsInNotification(notifications[0], TamConnectedSerialPortsKey));

    // Plugged in again, the same object comes back, and a later removal is news again.
    registry->plugIn(TamFakeSerialDeviceRegistry::device("/dev/usbmodemA", "usbmodemA"));
    deliverEvents();
    // The port returns at the end of the list, now B then A, and not at its former index 0. Its
    // delegate is still set, so the next removal raises the count from 2 to 3.
    EXPECT_EQ(manager->availablePorts().back(), ports[0]);
    registry->pullOut("/dev/usbmodemA");
    deliverEvents();
    EXPECT_EQ(delegate->count("removed"), 3);
}

TEST_F(SerialPortManagerTest, DevicesNeverListedAreNotAnnouncedWhenTheyGo) {
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/usbmodemA", "usbmodemA"));
    start();
    auto listed = manager->availablePorts();

    // A legacy port without a UART: the registry reports its removal, but it
    // was never offered.
    registry->pullOut("/dev/ttyS5");
    deliverEvents();
    EXPECT_TRUE(notifications.empty());

    // Gone together with a listed one, only the listed one is announced.
    registry->pullOut("/dev/ttyS6");
    registry->pullOut("/dev/usbmodemA");
    deliverEvents();
    ASSERT_EQ(notifications.size(), 1u);
    auto gone = TamSerialPortsInNotification(notifications[0], TamDisconnectedSerialPortsKey);
    ASSERT_TRUE(gone);
    // The unlisted ttyS6 was in the same batch, but it leaves no trace in the announced ports.
    EXPECT_EQ(*gone, listed);
    EXPECT_TRUE(manager->availablePorts().empty());
}

TEST_F(SerialPortManagerTest, TheExitHandlerRemovesEveryPort) {
    PtyPair pty;
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device(pty.path(), "usbmodemX"));
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/fakeY", "usbmodemY"));
    start();
    auto ports = manager->availablePorts();
    for (const auto& port : ports) port->setDelegate(delegate);
    // Only this port has a real device behind it. The other can be listed but not opened, so two
    // removals are expected below and just one close.
    openAndWait(ports[0]);

    manager->cleanupPortsForExit();
    EXPECT_EQ(delegate->count("removed"), 2);
    EXPECT_TRUE(manager->availablePorts().empty());
    // Whoever shows the list hears it emptied; nobody hears of devices gone.
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].name, TamSerialPortListWasClearedNotification);
    EXPECT_EQ(indexesOf(notifications[0]), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(TamSerialPortsInNotification(notifications[0], TamDisconnectedSerialPortsKey), ports);
    // The list is emptied at once, but the close still needs the main thread to be pumped before
    // the delegate hears of it.
    ASSERT_TRUE(pumpUntil([&] { return delegate->count("closed") == 1; }));
    EXPECT_FALSE(ports[0]->isOpen());
}

TEST_F(SerialPortManagerTest, WithoutHotPlugTheListStillComes) {
    registry->setMonitorAvailable(false);
    registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/fakeA", "usbmodemA"));
    start();
    // With no monitor there is no descriptor to watch, and the devices already present must be
    // listed all the same.
    EXPECT_EQ(desktop->watchedDescriptors(), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"usbmodemA"}));
}

TEST_F(SerialPortManagerTest, TheManagerStopsWatchingWhenItGoes) {
    start();
    EXPECT_EQ(desktop->watchedDescriptors(), 1);
    manager.reset();
    // A watch left behind would call into a manager that no longer exists.
    EXPECT_EQ(desktop->watchedDescriptors(), 0);
}

TEST_F(SerialPortManagerTest, RegistryPathsFindTheListedPort) {
    // The second path is another name for the same device. Both have to lead to the listed object,
    // or one device could be opened through two ports.
    registry->addPresentDevice({"/dev/fakeA", "/dev/serial/by-id/fake-A", "usbmodemA", ""});
    start();
    auto port = manager->availablePorts()[0];
    EXPECT_EQ(TamSerialPort::serialPortWithPath("/dev/fakeA"), port);
    EXPECT_EQ(TamSerialPort::serialPortWithPath("/dev/serial/by-id/fake-A"), port);
}

TEST(SerialNotificationTest, PortListsAreFoundOnlyUnderTheirKey) {
    // No payload at all: the lookup returns nothing.
    zel::Notification bare{TamSerialPortWasConnectedNotification, nullptr, std::nullopt};
    EXPECT_FALSE(TamSerialPortsInNotification(bare, TamConnectedSerialPortsKey));
    // The key is right but the value is an int. The lookup has to check the type and return
    // nothing, and the mismatch must not escape as an exception.
    zel::Notification other{"x", nullptr, std::map<std::string, std::any>{{TamConnectedSerialPortsKey, 5}}};
    EXPECT_FALSE(TamSerialPortsInNotification(other, TamConnectedSerialPortsKey));
}

TEST(SerialNotificationTest, ObserversMatchByNameAndSender) {
    auto& center = zel::NotificationCenter::defaultCenter();
    int a = 0, b = 0, any = 0, mine = 0;
    int sender = 0;
    // A null sender in the observer accepts every sender, so this one hears both of the first two
    // posts.
    auto t1 = center.addObserver("A", nullptr, [&](const zel::Notification&) { ++a; });
    auto t2 = center.addObserver("B", nullptr, [&](const zel::Notification&) { ++b; });
    auto t3 = center.addObserver("", nullptr, [&](const zel::Notification&) { ++any; });
    auto t4 = center.addObserver("A", &sender, [&](const zel::Notification&) { ++mine; });
    center.post({"A", nullptr, std::nullopt});
    center.post({"A", &sender, std::nullopt});
    center.post({"B", &sender, std::nullopt});
    // The A post that follows reaches only the catch-all observer: a stays at 2, while any counts
    // all four posts. The observer bound to &sender hears just the second post.
    center.removeObserver(t1);
    center.post({"A", nullptr, std::nullopt});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(any, 4);
    EXPECT_EQ(mine, 1);
    // These observers hold references to local variables, and the center lives as long as the
    // process.
    for (auto t : {t2, t3, t4}) center.removeObserver(t);
}

}  // namespace
