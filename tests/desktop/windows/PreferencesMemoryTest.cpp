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

namespace {

class PreferencesMemoryTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launchWithWindow0();
        store = std::make_shared<t_SettingsStore>(backend);
        store->setAutoReconnect(false);
        t_InstallSettingsStore(store);
        registry = std::make_shared<TamFakeSerialDeviceRegistry>();
        registry->addPresentDevice(device);
        manager = TamSerialPortManager::createWithRegistry(registry);
        delegate->connectSerialController(manager);
        main = qobject_cast<zel::qt::MainWindow*>(delegate->MainWindow);
        preferences = qobject_cast<zel::qt::PreferencesWindow*>(delegate->PreferencesWindow);
        ASSERT_TRUE(main && preferences);
    }
    void TearDown() override {
        delegate->disconnectSerialController();
        manager.reset();
        t_InstallSettingsStore(nullptr);
        DesktopTest::TearDown();
    }
    ZelTerminalController* controller() { return delegate->serialController().get(); }

    const TamSerialDeviceInfo device = TamFakeSerialDeviceRegistry::device("/dev/fakeUSB9", "usbserial-M1", "M1");
    std::shared_ptr<t_MemorySettings> backend = std::make_shared<t_MemorySettings>();
    std::shared_ptr<t_SettingsStore> store;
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
    box->click();
    EXPECT_TRUE(controller()->autoReconnect());
    EXPECT_TRUE(t_SettingsStore(backend).autoReconnect());
}

TEST_F(PreferencesMemoryTest, AChosenPortAndAChangedPreferenceAreRemembered) {
    main->portList()->setCurrentIndex(0);
    emit main->portList()->activated(0);
    ASSERT_TRUE(controller()->serialPort());
    EXPECT_EQ(store->lastPortKey(), "usb/M1");
    EXPECT_FALSE(store->portSettings(device));  // choosing alone changes no setting

    preferences->refresh();
    QComboBox* emulation = preferences->emulation();
    const int index = emulation->findText(QStringLiteral("ADM-3A"));
    ASSERT_GE(index, 0);
    emulation->setCurrentIndex(index);
    emit emulation->activated(index);
    preferences->checkBox(QStringLiteral("Tastatur-Echo"))->click();

    const auto remembered = t_SettingsStore(backend).portSettings(device);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->terminal.terminalEmulation, "ADM-3A");
    EXPECT_TRUE(remembered->terminal.shouldEchoKeyboardData);
    EXPECT_EQ(remembered->baudRate, controller()->serialPort()->baudRate());
}

}  // namespace
