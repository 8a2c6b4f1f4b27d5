// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's list of serial devices and their comings and goings. The
// libudev implementation serves the application; a fake serves the tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the registry knows of one device.
struct TamSerialDeviceInfo {
    std::string calloutDevice;  // device node used to open it, the port's identity
    std::string dialinDevice;   // the same node on Linux
    std::string ttyDevice;      // the name shown to users (see DeviceNames.h)
    std::string systemPath;     // registry entry (sysfs path); may be empty
    std::string usbSerial{};    // the USB device's serial number (ID_SERIAL_SHORT); may be empty
};

enum class TamSerialDeviceEventKind { Published, Terminated };

struct TamSerialDeviceEvent {
    TamSerialDeviceEventKind kind;
    TamSerialDeviceInfo device;
};

class TamSerialDeviceRegistry {
public:
    virtual ~TamSerialDeviceRegistry() = default;

    // Arms the hot-plug monitor and returns the descriptor that becomes
    // readable when events wait, or -1 when there is no hot-plug. Called once,
    // before serialDevices(), so that no device slips between the two.
    virtual int startMonitor() = 0;
    // The devices present now, in the registry's order.
    virtual std::vector<TamSerialDeviceInfo> serialDevices() = 0;
    // The device whose call-out or dial-in node is `path`.
    virtual std::optional<TamSerialDeviceInfo> deviceWithPath(const std::string& path) = 0;
    // Drains the events that have arrived since the last call (main thread).
    virtual std::vector<TamSerialDeviceEvent> takeEvents() = 0;
};

// The registry in use: the one installed (the program installs the libudev
// one with the demo device at start), else the libudev one (made on first use).
std::shared_ptr<TamSerialDeviceRegistry> TamInstalledSerialDeviceRegistry();
// Installs a registry (the program at start, tests); nullptr goes back to libudev.
void TamInstallSerialDeviceRegistry(std::shared_ptr<TamSerialDeviceRegistry> registry);
