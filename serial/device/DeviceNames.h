// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device names and the defaults they imply. A USB device is named by its
// driver and serial number, so that its remembered settings and defaults
// find it again under the same name whichever tty it gets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the registry tells about a tty device.
struct TamDeviceNameFacts {
    std::string kernelName;       // "ttyUSB0", "ttyACM1", "ttyS0"
    std::string parentSubsystem;  // "usb-serial" for the usb-serial drivers
    std::string driver;           // the driver of the tty's parent: "cdc_acm", "ftdi_sio", "cp210x", "ch341-uart"
    std::string usbSerial;        // the USB device's serial number, if any
};

// CDC-ACM: "usbmodem" + serial (else number); CH34x: "wchusbserial" + number;
// CP210x: "SLAB_USBtoUART" + number; other usb-serial drivers: "usbserial-" +
// serial (else number); anything else: the kernel name.
std::string TamDeriveDeviceName(const TamDeviceNameFacts& facts);

struct TamDeviceNameDefaults {
    uint32_t baudRate = 19200;
    std::optional<bool> usesRTSCTSFlowControl;  // nullopt: unchanged
};

// The first prefix of the table that `name` starts with decides.
TamDeviceNameDefaults TamDefaultsForDeviceName(std::string_view name);
