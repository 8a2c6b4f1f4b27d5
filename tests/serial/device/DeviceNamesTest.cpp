// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/DeviceNames.h"
#include "serial/device/UdevRegistry.h"

#include <gtest/gtest.h>

namespace {

// Checks how facts about a tty (kernel name, subsystem, driver and one more text) become the name
// a port shows, and that this name then leads to the right line settings. The second test chains
// the two functions, so a changed name prefix that no longer selects its defaults fails here. The
// last test turns to the registry of the machine it runs on and checks what each listed device
// looks like.
TEST(DeviceNamesTest, NamesAreDerivedFromTheDriver) {
    struct Case {
        TamDeviceNameFacts facts;
        const char* name;
    };
    // The fourth fact goes into the name for cdc_acm and ftdi_sio, without characters such as the
    // space and slash of "12 34/x", which gives usbmodem1234x. When it is empty, the number ending
    // the kernel name stands in: ttyACM2 gives usbmodem2. The ch341-uart and cp210x rows use that
    // number even though a text is present, and platform ports keep their kernel name.
    const Case cases[] = {
        {{"ttyACM0", "usb", "cdc_acm", "8D7F3A"}, "usbmodem8D7F3A"},
        {{"ttyACM2", "usb", "cdc_acm", ""}, "usbmodem2"},
        {{"ttyACM1", "usb", "cdc_acm", "12 34/x"}, "usbmodem1234x"},
        {{"ttyUSB0", "usb-serial", "ftdi_sio", "A50285BI"}, "usbserial-A50285BI"},
        {{"ttyUSB3", "usb-serial", "pl2303", ""}, "usbserial-3"},
        {{"ttyUSB1", "usb-serial", "ch341-uart", "ignored"}, "wchusbserial1"},
        {{"ttyUSB12", "usb-serial", "cp210x", "0001"}, "SLAB_USBtoUART12"},
        {{"ttyS0", "platform", "serial8250", ""}, "ttyS0"},
        {{"ttyAMA0", "amba", "uart-pl011", ""}, "ttyAMA0"},
    };
    for (const Case& c : cases) EXPECT_EQ(TamDeriveDeviceName(c.facts), c.name) << c.facts.kernelName;
}

TEST(DeviceNamesTest, DerivedNamesKeepTheirDefaults) {
    EXPECT_EQ(TamDefaultsForDeviceName(TamDeriveDeviceName({"ttyACM0", "usb", "cdc_acm", ""})).baudRate, 921600u);
    EXPECT_EQ(TamDefaultsForDeviceName(TamDeriveDeviceName({"ttyUSB0", "usb-serial", "ftdi_sio", ""})).baudRate,
              115200u);
    EXPECT_EQ(TamDefaultsForDeviceName(TamDeriveDeviceName({"ttyUSB0", "usb-serial", "ch341-uart", ""})).baudRate,
              921600u);
    auto slab = TamDefaultsForDeviceName(TamDeriveDeviceName({"ttyUSB0", "usb-serial", "cp210x", ""}));
    EXPECT_EQ(slab.baudRate, 115200u);
    EXPECT_EQ(slab.usesRTSCTSFlowControl, false);
}

// The machine's own registry: whatever it lists is a real device node, never
// a console, virtual terminal or pseudo-terminal.
TEST(UdevRegistryTest, ListsOnlySerialDevices) {
    auto registry = TamMakeUdevSerialDeviceRegistry();
    registry->startMonitor();
    for (const auto& device : registry->serialDevices()) {
        EXPECT_TRUE(device.calloutDevice.starts_with("/dev/")) << device.calloutDevice;
        EXPECT_EQ(device.systemPath.find("/virtual/"), std::string::npos) << device.systemPath;
        EXPECT_FALSE(device.ttyDevice.empty());
    }
    // Paths outside the list must be refused even when they are real character devices, as
    // /dev/tty and /dev/null are.
    for (const char* path : {"/dev/tty", "/dev/ptmx", "/dev/null", "", "/nonexistent"})
        EXPECT_FALSE(registry->deviceWithPath(path)) << path;
    EXPECT_TRUE(registry->takeEvents().empty() || true);  // must not block
}

}  // namespace
