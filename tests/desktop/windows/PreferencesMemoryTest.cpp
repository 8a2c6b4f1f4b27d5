// SPDX-License-Identifier: GPL-3.0-or-later
// The connection windows remember through the installed store: a changed
// preference, the port chosen, and the automatic reconnect switch.
#include "support/qt/QtFixture.h"

#include "desktop/windows/MainWindow.h"
#include "desktop/windows/PreferencesWindow.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/settings/RememberedSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using zel::serial::InstallSettingsStore;
using zel::serial::MemorySettings;
using zel::serial::SettingsStore;

namespace {

// Drives the main and preferences windows over a fake device registry and an in-memory settings
// backend, and checks what reaches the store and what a chosen port starts with. The installed
// store and the short-lived SettingsStore objects in the tests share one backend, so a value read
// through a new store must have been written down to the backend. A test works a widget, then
// looks at the controller, the port and that backend. SetUp installs the store before it connects
// the controller, and TearDown goes the other way.
class PreferencesMemoryTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launchWithWindow0();
        store = std::make_shared<SettingsStore>(backend);
        // Set before the controller is connected, because the first test expects both the box and
        // the controller to start switched off.
        store->setAutoReconnect(false);
        InstallSettingsStore(store);
        registry = std::make_shared<TamFakeSerialDeviceRegistry>();
        registry->addPresentDevice(device);
        manager = TamSerialPortManager::createWithRegistry(registry);
        delegate->connectSerialController(manager);
        main = qobject_cast<zel::qt::MainWindow*>(delegate->MainWindow);
        preferences = qobject_cast<zel::qt::PreferencesWindow*>(delegate->PreferencesWindow);
        // qobject_cast gives null for a window of another class. A fatal failure here makes
        // GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(main && preferences);
    }
    void TearDown() override {
        // The controller is disconnected before this fixture drops its manager, and the store is
        // uninstalled so that a later test in the same process does not write into this one's
        // backend.
        delegate->disconnectSerialController();
        manager.reset();
        InstallSettingsStore(nullptr);
        DesktopTest::TearDown();
    }
    ZelTerminalController* controller() { return delegate->serialController().get(); }

    const TamSerialDeviceInfo device = TamFakeSerialDeviceRegistry::device("/dev/fakeUSB9", "usbserial-M1", "M1");
    std::shared_ptr<MemorySettings> backend = std::make_shared<MemorySettings>();
    std::shared_ptr<SettingsStore> store;
    std::shared_ptr<TamFakeSerialDeviceRegistry> registry;
    std::shared_ptr<TamSerialPortManager> manager;
    zel::qt::MainWindow* main = nullptr;
    zel::qt::PreferencesWindow* preferences = nullptr;
};

TEST_F(PreferencesMemoryTest, TheReconnectSwitchStartsFromTheStoreAndIsUsableWithoutAPort) {
    QCheckBox* box = preferences->autoReconnect();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Automatisch wieder verbinden"));
    EXPECT_FALSE(controller()->serialPort());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(controller()->autoReconnect());
    // click() also emits clicked(), as a user's click does; setChecked() would emit only
    // toggled().
    box->click();
    EXPECT_TRUE(controller()->autoReconnect());
    EXPECT_TRUE(SettingsStore(backend).autoReconnect());
}

TEST_F(PreferencesMemoryTest, AChosenPortAndAChangedPreferenceAreRemembered) {
    main->portList()->setCurrentIndex(0);
    // QComboBox sends activated() only for a user's choice, not for setCurrentIndex(), so the test
    // emits it by hand.
    emit main->portList()->activated(0);
    ASSERT_TRUE(controller()->serialPort());
    EXPECT_EQ(store->lastPortKey(), "usb/M1");
    EXPECT_FALSE(store->portSettings(device));  // choosing alone changes no setting

    preferences->refresh();
    QComboBox* emulation = preferences->emulation();
    const int index = emulation->findText(QStringLiteral("ADM-3A"));
    // findText() returns -1 for a missing entry, and setCurrentIndex(-1) would merely clear the
    // selection.
    ASSERT_GE(index, 0);
    emulation->setCurrentIndex(index);
    emit emulation->activated(index);
    preferences->checkBox(QStringLiteral("Tastatur-Echo"))->click();

    const auto remembered = SettingsStore(backend).portSettings(device);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->terminal.terminalEmulation, "ADM-3A");
    EXPECT_TRUE(remembered->terminal.shouldEchoKeyboardData);
    // The record also carries settings nobody touched. The speed is compared with the port's own,
    // so the test does not depend on a particular default.
    EXPECT_EQ(remembered->baudRate, controller()->serialPort()->baudRate());
}

// What is chosen while no port is selected is the default of the next port
// seen for the first time: only what was changed, the rest stays its name's
// default; a port with settings of its own keeps them.
TEST_F(PreferencesMemoryTest, TheDefaultsChosenWithoutAPortGoToTheNextNewPort) {
    const TamSerialDeviceInfo modem = TamFakeSerialDeviceRegistry::device("/dev/fakeACM9", "usbmodem77", "U77");
    const TamSerialDeviceInfo known = TamFakeSerialDeviceRegistry::device("/dev/fakeUSB8", "usbserial-K8", "K8");
    {
        // A device with a record of its own.
        TamSerialPortPtr port = TamSerialPort::serialPortWithDevice(known);
        // 2400 differs from the 57600 chosen as a default further down, so the last check can tell
        // this port's own record from the defaults.
        port->setBaudRate(2400);
        store->rememberPort(*port);
    }
    registry->plugIn(modem);
    registry->plugIn(known);
    // Both devices turn up after the manager was built, so its event handling is run by hand
    // before the port list is refreshed.
    manager->handleRegistryEvents();
    // Looks the device up by path, so the order of the list does not matter. ADD_FAILURE does not
    // end the test; the null returned does, at the caller's ASSERT_TRUE.
    const auto choosePort = [&](const TamSerialDeviceInfo& d) -> TamSerialPortPtr {
        main->refreshPorts();
        for (size_t i = 0; i < main->listedPorts().size(); ++i)
            if (main->listedPorts()[i]->path() == d.calloutDevice) {
                main->portList()->setCurrentIndex(int(i));
                emit main->portList()->activated(int(i));
                return controller()->serialPort();
            }
        ADD_FAILURE() << "not listed: " << d.calloutDevice;
        return nullptr;
    };

    ASSERT_FALSE(controller()->serialPort());
    preferences->refresh();
    QComboBox* emulation = preferences->emulation();
    const int adm = emulation->findText(QStringLiteral("ADM-3A"));
    emulation->setCurrentIndex(adm);
    emit emulation->activated(adm);
    preferences->checkBox(QStringLiteral("Tastatur-Echo"))->click();

    TamSerialPortPtr port = choosePort(modem);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->terminalEmulation(), "ADM-3A");
    EXPECT_TRUE(port->shouldEchoKeyboardData());
    EXPECT_EQ(port->baudRate(), 921600u);  // a usbmodem's own speed, not changed in the defaults
    EXPECT_TRUE(port->usesRTSCTSFlowControl());

    // A speed chosen with no port selected; the defaults survive a restart.
    controller()->setSerialPort(nullptr);
    preferences->refresh();
    preferences->speed()->setEditText(QStringLiteral("57600"));
    // setEditText() does not emit editingFinished(), which normally follows Return or the loss of
    // focus.
    emit preferences->speed()->lineEdit()->editingFinished();
    const auto defaults = SettingsStore(backend).portSettings(DefaultsDevice());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->baudRate, 57600u);
    // The emulation was chosen before the modem was selected, the speed after it was dropped: the
    // second change must add to the stored defaults, not replace them.
    EXPECT_EQ(defaults->terminal.terminalEmulation, "ADM-3A");

    // This device has no record yet in this test, so it takes both defaults, 57600 and ADM-3A. The
    // known one had its record before any default was chosen and keeps 2400 and ZelTerminal.
    port = choosePort(device);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->baudRate(), 57600u);
    EXPECT_EQ(port->terminalEmulation(), "ADM-3A");
    port = choosePort(known);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->baudRate(), 2400u);
    EXPECT_EQ(port->terminalEmulation(), "ZelTerminal");
}

}  // namespace
