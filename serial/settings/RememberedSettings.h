// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings kept across launches: each device's line and terminal settings
// (keyed by its USB serial number, else by its name), the port selected last
// and the automatic reconnect switch. The store speaks to a plain key/value
// backend; the desktop gives it QSettings, tests a map.
#include "serial/device/TamSerialPort.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zel::serial {
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual std::optional<std::string> value(const std::string& key) = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    // Writes what was set through to storage (the process may end without clean-up).
    virtual void sync() = 0;
};

// A backend in memory (tests, or a desktop without storage).
class MemorySettings : public SettingsBackend {
public:
    std::optional<std::string> value(const std::string& key) override;
    void setValue(const std::string& key, const std::string& value) override;
    void sync() override {}

private:
    std::map<std::string, std::string> values_;
};

// Every setting the preferences window binds.
struct PortSettings {
    uint32_t baudRate = 19200;
    unsigned stopBits = 1;
    unsigned parity = 0;
    bool rtsCts = false;
    bool dtrDsr = false;
    bool dcd = false;
    bool rts = true;
    bool dtr = true;
    bool echoReceived = false;
    TamTerminalSettings terminal;

    bool operator==(const PortSettings&) const = default;
};
}  // namespace zel::serial

zel::serial::PortSettings CapturePortSettings(const TamSerialPort& port);
// Flow control is switched off before the new one is switched on, as the
// preferences window does.
void ApplyPortSettings(TamSerialPort& port, const zel::serial::PortSettings& settings);

// What a port starts with before its name's defaults or any remembered
// setting (a port whose name has no defaults of its own).
zel::serial::PortSettings BuiltInPortSettings();

// The stand-in device whose remembered settings are the defaults for the
// next port: what the preferences show and edit while no port is selected.
TamSerialDeviceInfo DefaultsDevice();

// "usb/<serial number>" for a device that has one, "net/<url>" for a network
// port, else "name/<name>" (slashes in the part after the kind made "_").
std::string PortSettingsKey(const TamSerialDeviceInfo& device);

namespace zel::serial {
class SettingsStore {
public:
    explicit SettingsStore(std::shared_ptr<SettingsBackend> backend);

    // The remembered settings of a device; nothing for one not seen before
    // (or whose record is unusable).
    std::optional<PortSettings> portSettings(const TamSerialDeviceInfo& device) const;
    void rememberPort(const TamSerialPort& port);
    // Puts a remembered device's settings on the port; false for a new device.
    bool applyRemembered(TamSerialPort& port) const;
    // A port without remembered settings of its own takes what the defaults
    // (DefaultsDevice) change against the built-in settings; the rest stays
    // (its name's defaults). False when it has its own, or nothing changed.
    bool applyDefaults(TamSerialPort& port) const;

    // The port chosen last: its settings key and its device node.
    void setLastPort(const TamSerialPort& port);
    std::optional<std::string> lastPortKey() const;
    std::optional<std::string> lastPortPath() const;

    // Further values kept per device (the send line's choices), by name.
    std::optional<std::string> portValue(const TamSerialDeviceInfo& device, const char* name) const;
    void setPortValue(const TamSerialDeviceInfo& device, const char* name, const std::string& value);

    // Network ports added by the user, by their names (rfc2217://host:port),
    // in the order they were added; listed like devices at every start.
    std::vector<std::string> networkPorts() const;
    void rememberNetworkPort(const std::string& url);

    bool autoReconnect() const;  // true until switched off
    void setAutoReconnect(bool on);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<SettingsBackend> backend_;
};

// The store of the process (nullptr: nothing is remembered). Installing one
// makes every new port object start from its device's remembered settings,
// or for a device seen for the first time from the defaults.
std::shared_ptr<SettingsStore> InstalledSettingsStore();
void InstallSettingsStore(std::shared_ptr<SettingsStore> store);
}  // namespace zel::serial
