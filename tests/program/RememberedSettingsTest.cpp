// SPDX-License-Identifier: GPL-3.0-or-later
// Remembered device settings: keys, the round trip through a backend, what a
// record that does not read back leaves alone, and the store installed for
// new port objects.
#include "serial/settings/RememberedSettings.h"
#include "program/StartOptions.h"
#include "serial/device/FakeSerialDeviceRegistry.h"

#include <gtest/gtest.h>

#include <memory>

using zel::serial::InstallSettingsStore;
using zel::serial::MemorySettings;
using zel::serial::PortSettings;
using zel::serial::SettingsStore;

namespace {

// Without a serial number the device is remembered under its name, so tests that pass only a node
// and a name exercise the "name/" keys, the others the "usb/" keys.
TamSerialPortPtr portFor(const std::string& node, const std::string& name, const std::string& serial = "") {
    return TamSerialPort::serialPortWithDevice(TamFakeSerialDeviceRegistry::device(node, name, serial));
}

// Everything the preferences window binds, away from every default.
void changeEverything(TamSerialPort& port) {
    // The round-trip test can only notice a lost field if its value here differs from what a new
    // port starts with, so a setting added to the record needs a non-default value here too.
    port.setBaudRate(57600);
    port.setNumberOfStopBits(2);
    port.setDataBits(7);
    port.setParity(TamSerialPortParityMark);
    port.setUsesXonXoffFlowControl(true);
    port.setUsesRTSCTSFlowControl(false);
    port.setUsesDTRDSRFlowControl(true);
    port.setRTS(false);
    port.setDTR(false);
    port.setShouldEchoReceivedData(true);
    port.setKeepsLinesOnOpen(true);
    TamTerminalSettings t;
    t.shouldEchoKeyboardData = true;
    t.showCtrlCharacters = true;
    t.ignoreCRLF = false;
    t.makeLFCR = true;
    t.dumpPrinter = true;
    t.crMovesToColumnOne = true;
    t.twentyFourLines = true;
    t.originalKeys = true;
    t.noWrapAtMargin = true;
    t.charset = "UTF-8";
    t.screenSize = "132×43";
    t.columnsOnRequest = true;
    t.fontColor = "Rot";
    t.backgroundColor = "Weiß";
    t.terminalEmulation = "DEC VT52";
    // Numbers must stay within what a stored record accepts, or they would not read back: 100001
    // history lines and reset choice 3 are refused further down, 54321 and 2 pass.
    t.historyLines = 54321;
    t.resetChoice = 2;
    t.customReset = "RTS=1 wait 50 RTS=0";
    port.setTerminalSettings(t);
    // Separators of the stored form inside names and steps.
    port.setMacros({{"Anmelden", "send root\\r\nwait 2000 Password:\r\n"}, {"a\tb%41\n", ""}, {"", "pause 5"}});
}

// Tests share one in-memory backend between several short-lived stores, so a value seen through a
// second store must have gone through the storage and not through the first store's own state.
class RememberedSettingsTest : public ::testing::Test {
protected:
    // The installed store is global and sets up each new port object, so one left behind would
    // leak remembered settings into later tests.
    void TearDown() override { InstallSettingsStore(nullptr); }
    std::shared_ptr<MemorySettings> backend = std::make_shared<MemorySettings>();
};

// The defaults apply what they change against the built-in settings: these
// must be what a port of a name without defaults starts with.
TEST_F(RememberedSettingsTest, TheBuiltInSettingsAreThoseOfAFreshPort) {
    // Both sides are whole PortSettings values, so a default changed in only one of the two places
    // fails here.
    EXPECT_EQ(CapturePortSettings(*portFor("/dev/ttyFRESH0", "ttyFRESH0")), BuiltInPortSettings());
}

// A serial number gives "usb/" and makes node and name irrelevant: ttyUSB0 and ttyUSB3 with A5
// share one key. Without one the name is used, and a network address goes under "net/". Slashes
// inside a part become underscores, as in 12/34 to 12_34, because a slash separates the levels of
// a key; an empty name becomes a single underscore.
TEST_F(RememberedSettingsTest, KeyedByUsbSerialNumberElseByName) {
    struct Case {
        TamSerialDeviceInfo device;
        const char* key;
    };
    const Case cases[] = {
        {TamFakeSerialDeviceRegistry::device("/dev/ttyUSB0", "usbserial-A5", "A5"), "usb/A5"},
        {TamFakeSerialDeviceRegistry::device("/dev/ttyUSB3", "usbserial-3", "A5"), "usb/A5"},
        {TamFakeSerialDeviceRegistry::device("/dev/ttyS0", "ttyS0"), "name/ttyS0"},
        {TamFakeSerialDeviceRegistry::device("/dev/ttyACM0", "usbmodem1", "12/34"), "usb/12_34"},
        {TamFakeSerialDeviceRegistry::device("/dev/x", ""), "name/_"},
        {{"rfc2217://lab-pi:2000", "rfc2217://lab-pi:2000", "rfc2217://lab-pi:2000", "", ""},
         "net/rfc2217:__lab-pi:2000"},
    };
    for (const Case& c : cases) EXPECT_EQ(PortSettingsKey(c.device), c.key) << c.device.calloutDevice;
}

TEST_F(RememberedSettingsTest, EverySettingComesBackOnAnotherNodeWithTheSameSerialNumber) {
    // Declared outside the block so that the expected values outlive the port they were taken
    // from.
    PortSettings saved;
    {
        TamSerialPortPtr port = portFor("/dev/zelRemembered0", "usbserial-R1", "R1");
        changeEverything(*port);
        saved = CapturePortSettings(*port);
        // This store is a temporary, gone at the end of the statement; what it remembered has to
        // be in the backend by then.
        SettingsStore(backend).rememberPort(*port);
    }
    // Another store on the same storage, the device on another node.
    SettingsStore again(backend);
    TamSerialPortPtr back = portFor("/dev/zelRemembered1", "usbserial-R1", "R1");
    // Guards the test itself: if the second port already had the saved values, the comparison
    // after applying would prove nothing.
    EXPECT_NE(CapturePortSettings(*back), saved);
    ASSERT_TRUE(again.applyRemembered(*back));
    EXPECT_EQ(CapturePortSettings(*back), saved);
    ASSERT_TRUE(again.portSettings(back->device()));
    // The record can also be read by device alone, without changing a port, and must agree with
    // what was applied.
    EXPECT_EQ(*again.portSettings(back->device()), saved);

    // A device never seen keeps its name defaults.
    TamSerialPortPtr fresh = portFor("/dev/zelRemembered2", "usbmodem77", "77");
    // False means no record was found for usb/77, and the port is left as its name set it up:
    // 921600 baud with RTS/CTS.
    EXPECT_FALSE(again.applyRemembered(*fresh));
    EXPECT_EQ(fresh->baudRate(), 921600u);
    EXPECT_TRUE(fresh->usesRTSCTSFlowControl());
}

TEST_F(RememberedSettingsTest, ValuesThatDoNotReadBackKeepTheDefault) {
    struct Case {
        const char* field;
        const char* value;
    };
    // Besides plain nonsense, the list has values just outside a range (4294967296 is one more
    // than 32 bits hold, data bits 4 and 9), other spellings of a switch ("yes", "on", "1") and a
    // colour valid for the font but not for the background.
    const Case cases[] = {
        {"baudRate", "0"},
        {"baudRate", "fast"},
        {"baudRate", "4294967296"},
        {"baudRate", "-9600"},
        {"baudRate", ""},
        {"stopBits", "3"},
        {"parity", "5"},
        {"rtsCts", "yes"},
        {"emulation", "VT100"},
        {"dataBits", "4"},
        {"dataBits", "9"},
        {"xonXoff", "on"},
        {"fontColor", "Lila"},
        {"backgroundColor", "Rot"},
        {"twentyFourLines", "1"},
        {"screenSize", "80×1"},
        {"screenSize", "groß"},
        {"columnsOnRequest", "ja"},
        {"historyLines", "100001"},
        {"historyLines", "-1"},
        {"historyLines", "viele"},
        {"resetChoice", "3"},
        {"resetChoice", "-1"},
        {"keepLines", "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        // Fresh storage for each case, so the record holds exactly one bad value and no earlier
        // case can influence the result.
        auto storage = std::make_shared<MemorySettings>();
        storage->setValue(std::string("ports/name/usbserial-Q/") + c.field, c.value);
        TamSerialPortPtr port = portFor("/dev/zelRememberedQ", "usbserial-Q");
        const PortSettings before = CapturePortSettings(*port);
        // A record in which nothing reads back counts as not applied, hence false.
        EXPECT_FALSE(SettingsStore(storage).applyRemembered(*port));
        EXPECT_EQ(CapturePortSettings(*port), before);
    }
    // One good value among bad ones is used; the rest keep their defaults.
    backend->setValue("ports/name/usbserial-Q/baudRate", "300");
    backend->setValue("ports/name/usbserial-Q/stopBits", "9");
    TamSerialPortPtr port = portFor("/dev/zelRememberedQ", "usbserial-Q");
    // One usable value is enough for true: 300 baud is taken, while 9 stop bits are refused and
    // the port keeps 1.
    EXPECT_TRUE(SettingsStore(backend).applyRemembered(*port));
    EXPECT_EQ(port->baudRate(), 300u);
    EXPECT_EQ(port->numberOfStopBits(), 1u);
}

TEST_F(RememberedSettingsTest, AnInstalledStoreSetsUpNewPortsAndTheCommandLineWins) {
    {
        TamSerialPortPtr port = portFor("/dev/zelRememberedC", "usbserial-C", "C1");
        port->setBaudRate(2400);
        port->setTerminalEmulation("DEC VT52");
        SettingsStore(backend).rememberPort(*port);
    }
    // From here on creating the port is enough: portFor gets 2400 baud and the VT52 without a call
    // to applyRemembered.
    InstallSettingsStore(std::make_shared<SettingsStore>(backend));
    TamSerialPortPtr port = portFor("/dev/zelRememberedC", "usbserial-C", "C1");
    EXPECT_EQ(port->baudRate(), 2400u);
    EXPECT_EQ(port->terminalEmulation(), "DEC VT52");

    zel::program::CommandLine options;
    options.baudRate = 9600;
    // Options go over the remembered settings field by field. Only the baud rate is given, so 2400
    // becomes 9600 and the remembered emulation stays.
    ApplyPortOptions(*port, options);
    EXPECT_EQ(port->baudRate(), 9600u);
    EXPECT_EQ(port->terminalEmulation(), "DEC VT52");

    // Without a store nothing is applied.
    port.reset();
    InstallSettingsStore(nullptr);
    // The record is still in the backend, but with no store installed the new port starts at
    // 115200, its default.
    EXPECT_EQ(portFor("/dev/zelRememberedC", "usbserial-C", "C1")->baudRate(), 115200u);
}

TEST_F(RememberedSettingsTest, LastPortAndReconnectSwitch) {
    SettingsStore store(backend);
    // Empty storage means reconnecting is on and there is no last port.
    EXPECT_TRUE(store.autoReconnect());
    EXPECT_FALSE(store.lastPortKey());
    store.setAutoReconnect(false);
    // Both the key and the path are kept: the key finds the device's settings, the path tells
    // where it was last.
    store.setLastPort(*portFor("/dev/zelRememberedL", "usbserial-L", "L9"));
    SettingsStore again(backend);
    EXPECT_FALSE(again.autoReconnect());
    EXPECT_EQ(again.lastPortKey(), "usb/L9");
    EXPECT_EQ(again.lastPortPath(), "/dev/zelRememberedL");
    backend->setValue("reconnect/automatic", "maybe");
    // An unreadable switch falls back to its default, on, and not to the false saved earlier. The
    // same store object answered false just before, so it looks in the backend at each call.
    EXPECT_TRUE(again.autoReconnect());
    // Taking a released port back is asked for, never assumed.
    EXPECT_FALSE(again.autoTake());
    again.setAutoTake(true);
    EXPECT_TRUE(SettingsStore(backend).autoTake());
}

}  // namespace

// Addresses are stored in lower case, which is how a second spelling is recognised as the same
// port; the first one keeps its place in the list.
TEST_F(RememberedSettingsTest, NetworkPortsAreKeptInOrderOnceEachAndOnlyWhenTheyAreNames) {
    SettingsStore store(backend);
    EXPECT_TRUE(store.networkPorts().empty());
    store.rememberNetworkPort("RFC2217://Lab-Pi:2000");
    store.rememberNetworkPort("tcp://[::1]:7000");
    store.rememberNetworkPort("rfc2217://lab-pi:2000");  // the same port, written otherwise
    store.rememberNetworkPort("rfc2217://no port");
    store.rememberNetworkPort("/dev/ttyUSB0");
    // The entry with a blank and no port number was refused, and so was the device path, which is
    // no network address.
    EXPECT_EQ(store.networkPorts(), (std::vector<std::string>{"rfc2217://lab-pi:2000", "tcp://[::1]:7000"}));
    // A stored list edited by hand: what is no port name is left out.
    backend->setValue("network/ports", "tcp://a:1  garbage tcp://A:1 rfc2217://b:99999 rfc2217://b:2");
    EXPECT_EQ(store.networkPorts(), (std::vector<std::string>{"tcp://a:1", "rfc2217://b:2"}));
}
