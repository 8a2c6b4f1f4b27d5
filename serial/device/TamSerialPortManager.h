// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of serial ports present on the machine, kept current by hot-plug
// events. Every change of the list, and every arrival that changes nothing,
// goes out once, through the process's notification centre: the one channel
// every listener hears.
#include "serial/device/NotificationCenter.h"
#include "serial/device/SerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

// Posted with the manager as sender, on the main thread (the exit handler's
// on the exiting thread). The user info holds, under the key, a
// std::vector<TamSerialPortPtr>: the ports added by the event (may be empty),
// the ports of the devices that went away, or every port when the list was
// emptied at exit; and under TamAvailablePortsIndexesKey a std::vector<size_t>:
// where they were inserted into or removed from availablePorts (ascending; for
// a removal, the indexes before it).
inline constexpr const char* TamSerialPortWasConnectedNotification = "TamSerialPortWasConnectedNotification";
inline constexpr const char* TamSerialPortWasDisconnectedNotification = "TamSerialPortWasDisconnectedNotification";
// The list emptied by the exit handler: no device went away, so nobody is
// told of one, but whoever shows the list hears it.
// A port the user added by name (a network port, a path given at start):
// only the port list hears it, no device came or went.
inline constexpr const char* TamSerialPortWasAddedNotification = "TamSerialPortWasAddedNotification";
inline constexpr const char* TamSerialPortListWasClearedNotification = "TamSerialPortListWasClearedNotification";
inline constexpr const char* TamConnectedSerialPortsKey = "TamConnectedSerialPortsKey";
inline constexpr const char* TamDisconnectedSerialPortsKey = "TamDisconnectedSerialPortsKey";
inline constexpr const char* TamAvailablePortsIndexesKey = "TamAvailablePortsIndexesKey";

// The port list under `key`; nullopt when the notification has no user info
// or the key is missing.
std::optional<std::vector<TamSerialPortPtr>> TamSerialPortsInNotification(const zel::Notification& notification,
                                                                          std::string_view key);
// The changed indexes of availablePorts; nullopt as above.
std::optional<std::vector<size_t>> TamAvailablePortsIndexesInNotification(const zel::Notification& notification);

class TamSerialPortManager : public std::enable_shared_from_this<TamSerialPortManager> {
    struct Token {};

public:
    // The one manager of the process, made on first use on the calling (main)
    // thread from the installed registry; it registers the exit handler.
    static std::shared_ptr<TamSerialPortManager> sharedSerialPortManager();
    // A manager of its own over `registry` (tests); no exit handler.
    static std::shared_ptr<TamSerialPortManager> createWithRegistry(std::shared_ptr<TamSerialDeviceRegistry> registry);

    TamSerialPortManager(Token, std::shared_ptr<TamSerialDeviceRegistry> registry);
    ~TamSerialPortManager();
    TamSerialPortManager(const TamSerialPortManager&) = delete;
    TamSerialPortManager& operator=(const TamSerialPortManager&) = delete;

    // Ports present now: the registry's order, plugged ports appended.
    std::vector<TamSerialPortPtr> availablePorts() const;
    // Not used on this system: always empty.
    std::vector<TamSerialPortPtr> portsToReopenAfterSleep() const { return {}; }

    // Lists a port no registry announces (a network port, a pseudo-terminal
    // opened by its path), appended; it stays listed while the process runs.
    // Main thread.
    void addPort(const TamSerialPortPtr& port);

    // What the registry says now of the device at `path` (a port object may
    // outlive its device and meet another one on the same node).
    std::optional<TamSerialDeviceInfo> registryDevice(const std::string& path) const;

    // Reads the registry's waiting events (main thread; the hot-plug
    // descriptor's watch calls it).
    void handleRegistryEvents();
    // What the exit handler does: every present port hears it was removed and
    // starts closing, then the list is emptied.
    void cleanupPortsForExit();

private:
    void start();
    void devicesPublished(const std::vector<TamSerialDeviceInfo>& devices);
    void devicesTerminated(const std::vector<TamSerialDeviceInfo>& devices);
    void announce(const char* name, const char* key, std::vector<TamSerialPortPtr> ports, std::vector<size_t> indexes);

    std::shared_ptr<TamSerialDeviceRegistry> registry_;
    int monitorFd_ = -1;
    mutable std::mutex mutex_;
    std::vector<TamSerialPortPtr> availablePorts_;
};
