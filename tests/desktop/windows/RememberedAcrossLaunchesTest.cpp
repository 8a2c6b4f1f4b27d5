// SPDX-License-Identifier: GPL-3.0-or-later
// Settings survive a restart: one process writes them through QSettings into
// a fresh XDG_CONFIG_HOME and ends, a second one reads them back.
#include "desktop/windows/DesktopMemory.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/settings/RememberedSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zel::serial::InstallSettingsStore;
using zel::serial::PortSettings;
using zel::serial::SettingsStore;

namespace {

// Starts the test binary twice as a child process, once to store settings and once to read them,
// so that nothing left in memory can pass for a value kept on disk. The parent makes a temporary
// folder, and runHalf hands it to both children and picks the disabled test each one runs. The
// writing half applies these settings to a port and the reading half expects them back, so the two
// must share this one function.
PortSettings chosenSettings() {
    PortSettings s;
    s.baudRate = 38400;
    s.stopBits = 2;
    s.parity = TamSerialPortParityEven;
    s.rtsCts = true;
    s.rts = false;
    s.echoReceived = true;
    s.terminal.shouldEchoKeyboardData = true;
    s.terminal.ignoreCRLF = false;
    s.terminal.twentyFourLines = true;
    s.terminal.fontColor = "Gelb";
    s.terminal.backgroundColor = "Weiß";
    s.terminal.terminalEmulation = "ADM-3A";
    return s;
}

// The name and the serial number P1 are the same for every node, so two nodes stand for one
// adapter that was plugged in elsewhere.
TamSerialPortPtr device(const std::string& node) {
    return TamSerialPort::serialPortWithDevice(TamFakeSerialDeviceRegistry::device(node, "usbserial-P1", "P1"));
}

// Runs one of the two halves below in a process of its own.
int runHalf(const QString& half, const QString& config) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("ZEL_REMEMBER_HALF"), half);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter alone does not run a DISABLED_ test, hence the extra flag. For "Write" the filter
    // becomes RememberedAcrossLaunches.DISABLED_Write.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=RememberedAcrossLaunches.DISABLED_") + half});
    // False when the child could not be started as well as when it is still running after 60
    // seconds.
    if (!process.waitForFinished(60000)) return -1;
    // The exit code means something only after a normal exit, so a crash is reported as -1 too.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(RememberedAcrossLaunches, SettingsPlacesAndZoomSurviveARestart) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_EQ(runHalf(QStringLiteral("Write"), config.path()), 0);
    EXPECT_TRUE(QFile::exists(config.path() + QStringLiteral("/zelterminal/zelterminal.conf")));
    EXPECT_EQ(runHalf(QStringLiteral("Read"), config.path()), 0);
}

// The halves run only when the test above starts them.
TEST(RememberedAcrossLaunches, DISABLED_Write) {
    // Stops a half that was started by hand, which would otherwise use the caller's own
    // configuration folder.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("ZEL_REMEMBER_HALF"));
    zel::qt::setDesktopMemoryEnabled(true);
    SettingsStore store(std::make_shared<zel::qt::QtSettingsBackend>());
    TamSerialPortPtr port = device("/dev/zelPersistA");
    ApplyPortSettings(*port, chosenSettings());
    store.rememberPort(*port);
    store.setLastPort(*port);
    store.setAutoReconnect(false);
    zel::qt::rememberPlace(QStringLiteral("main"), QPoint(40, 50));
    zel::qt::rememberZoom(2, 1.5);
}

TEST(RememberedAcrossLaunches, DISABLED_Read) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("ZEL_REMEMBER_HALF"));
    zel::qt::setDesktopMemoryEnabled(true);
    // Has to come before device(), since a port takes its remembered settings when it is created.
    InstallSettingsStore(std::make_shared<SettingsStore>(std::make_shared<zel::qt::QtSettingsBackend>()));
    // The same adapter on another node: a new port object starts from its settings.
    TamSerialPortPtr port = device("/dev/zelPersistB");
    EXPECT_EQ(CapturePortSettings(*port), chosenSettings());
    auto store = zel::serial::InstalledSettingsStore();
    EXPECT_EQ(store->lastPortKey(), "usb/P1");
    // The key names the adapter, the path the node it was last chosen on: creating the port on
    // node B leaves the path at A.
    EXPECT_EQ(store->lastPortPath(), "/dev/zelPersistA");
    EXPECT_FALSE(store->autoReconnect());
    EXPECT_EQ(zel::qt::rememberedPlace(QStringLiteral("main")), QPoint(40, 50));
    // Nothing was written for this window or for zoom 0 below, so they give an empty place and the
    // factor 1.0.
    EXPECT_FALSE(zel::qt::rememberedPlace(QStringLiteral("preferences")));
    EXPECT_DOUBLE_EQ(zel::qt::rememberedZoom(2), 1.5);
    EXPECT_DOUBLE_EQ(zel::qt::rememberedZoom(0), 1.0);
    InstallSettingsStore(nullptr);
}

}  // namespace
