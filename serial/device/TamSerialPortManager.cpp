// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/TamSerialPortManager.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "serial/device/ProcessExit.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace {

// The shared manager lives until the process ends (the exit handler needs it).
struct Shared {
    // Guards `manager` while it is created or copied out. It is not held while ports are cleaned
    // up.
    std::mutex mutex;
    std::shared_ptr<TamSerialPortManager> manager;
};
Shared& shared() {
    // Allocated once and never deleted, so no static destructor can take the mutex away while
    // exitHandler still needs it. The language makes the first call safe for several threads.
    static auto* s = new Shared;
    return *s;
}

// One budget for all ports together, not for each port.
constexpr auto kExitCloseBudget = std::chrono::milliseconds(1000);

void exitHandler() {
    zel::serial::noteProcessExiting();
    std::shared_ptr<TamSerialPortManager> manager;
    {
        // Only the pointer is copied under the lock. The cleanup below posts a notification, and a
        // listener that asks for sharedSerialPortManager() would otherwise wait for a mutex its
        // own thread holds.
        std::lock_guard lock(shared().mutex);
        manager = shared().manager;
    }
    if (manager) manager->cleanupPortsForExit();
    // Ports opened by path are not in the list; they close as well, and every
    // port gets a moment to put its line attributes back.
    auto ports = TamSerialPort::livePorts();
    // Every port is asked to close before the first wait, so the closings can overlap and share
    // one deadline.
    for (const auto& port : ports) port->close();
    auto deadline = std::chrono::steady_clock::now() + kExitCloseBudget;
    for (const auto& port : ports) {
        // What earlier ports used is gone for later ones: if the first takes 700 ms, the second
        // gets at most 300. The cast cuts to whole milliseconds, so less than one left counts as
        // zero and ends the waiting.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !port->waitUntilClosed(left)) break;
    }
}

// Compares the ports, not the pointers, so two objects that are equal count as one entry. Every
// pointer must be non-null; the callers sort out null ports first.
bool containsPath(const std::vector<TamSerialPortPtr>& ports, const TamSerialPortPtr& port) {
    return std::any_of(ports.begin(), ports.end(), [&](const auto& p) { return *p == *port; });
}

}  // namespace

std::optional<std::vector<TamSerialPortPtr>> TamSerialPortsInNotification(const zel::Notification& notification,
                                                                          std::string_view key) {
    if (!notification.userInfo) return std::nullopt;
    auto it = notification.userInfo->find(std::string(key));
    if (it == notification.userInfo->end()) return std::nullopt;
    // The pointer form of any_cast yields null for another type instead of throwing, so a value of
    // the wrong type reads like a missing key. The caller gets a copy of the list.
    if (auto* ports = std::any_cast<std::vector<TamSerialPortPtr>>(&it->second)) return *ports;
    return std::nullopt;
}

std::optional<std::vector<size_t>> TamAvailablePortsIndexesInNotification(const zel::Notification& notification) {
    if (!notification.userInfo) return std::nullopt;
    auto it = notification.userInfo->find(TamAvailablePortsIndexesKey);
    if (it == notification.userInfo->end()) return std::nullopt;
    // An empty vector is a valid answer and differs from nullopt: a device that came back to a
    // listed port is announced with no indexes.
    if (auto* indexes = std::any_cast<std::vector<size_t>>(&it->second)) return *indexes;
    return std::nullopt;
}

std::shared_ptr<TamSerialPortManager> TamSerialPortManager::sharedSerialPortManager() {
    // Held through the whole creation, so two first callers cannot make two managers. Nothing that
    // start() calls may ask for the shared manager on this thread.
    std::lock_guard lock(shared().mutex);
    if (!shared().manager) {
        shared().manager = createWithRegistry(TamInstalledSerialDeviceRegistry());
        if (std::atexit(exitHandler) != 0)
            zel::logLine("TamSerialPort was unable to register its termination handler for serial port cleanup: " +
                         std::to_string(errno));
    }
    return shared().manager;
}

std::shared_ptr<TamSerialPortManager>
TamSerialPortManager::createWithRegistry(std::shared_ptr<TamSerialDeviceRegistry> registry) {
    auto manager = std::make_shared<TamSerialPortManager>(Token{}, std::move(registry));
    // start() calls shared_from_this(), which works only once a shared_ptr owns the object, so it
    // cannot move into the constructor.
    manager->start();
    return manager;
}

TamSerialPortManager::TamSerialPortManager(Token, std::shared_ptr<TamSerialDeviceRegistry> registry)
        : registry_(std::move(registry)) {}

TamSerialPortManager::~TamSerialPortManager() {
    if (monitorFd_ >= 0) zel::platform().unwatch(monitorFd_);
}

void TamSerialPortManager::start() {
    // Without a registry the list starts empty and no hot-plug events arrive; addPort() still
    // works.
    if (!registry_) return;
    // The monitor first, so that no device slips between listing and watching.
    monitorFd_ = registry_->startMonitor();
    std::vector<TamSerialPortPtr> ports;
    for (const auto& device : registry_->serialDevices()) {
        auto port = TamSerialPort::serialPortWithDevice(device);
        // A device that arrives after the monitor started may be both listed here and waiting as
        // an event. The same check in devicesPublished() keeps it from being listed twice.
        if (port && !containsPath(ports, port)) ports.push_back(port);
    }
    {
        std::lock_guard lock(mutex_);
        availablePorts_ = std::move(ports);
    }
    if (monitorFd_ >= 0) {
        // A strong pointer in the watch would keep the manager alive, and its destructor, which
        // removes the watch, would not run. lock() holds the manager for the length of one call.
        std::weak_ptr<TamSerialPortManager> weak = shared_from_this();
        zel::platform().watchReadable(monitorFd_, [weak] {
            if (auto manager = weak.lock()) manager->handleRegistryEvents();
        });
    }
}

std::vector<TamSerialPortPtr> TamSerialPortManager::availablePorts() const {
    // The caller gets a snapshot and can walk it without the lock while the list changes.
    std::lock_guard lock(mutex_);
    return availablePorts_;
}

void TamSerialPortManager::addPort(const TamSerialPortPtr& port) {
    if (!port) return;
    std::vector<size_t> indexes;
    {
        std::lock_guard lock(mutex_);
        if (containsPath(availablePorts_, port)) return;
        // The index is the size before the append: with three ports listed, the new one is at 3.
        indexes.push_back(availablePorts_.size());
        availablePorts_.push_back(port);
    }
    // Posted after the lock is released, because a listener may call availablePorts(), which takes
    // the same non-recursive mutex.
    announce(TamSerialPortWasAddedNotification, TamConnectedSerialPortsKey, {port}, std::move(indexes));
}

std::optional<TamSerialDeviceInfo> TamSerialPortManager::registryDevice(const std::string& path) const {
    if (!registry_ || path.empty()) return std::nullopt;
    return registry_->deviceWithPath(path);
}

void TamSerialPortManager::announce(const char* name, const char* key, std::vector<TamSerialPortPtr> ports,
                                    std::vector<size_t> indexes) {
    // The stored types must stay exactly these vectors, since the two reading functions above
    // match them by exact type.
    zel::NotificationCenter::defaultCenter().post(
        {name, this,
         std::map<std::string, std::any>{{key, std::move(ports)}, {TamAvailablePortsIndexesKey, std::move(indexes)}}});
}

void TamSerialPortManager::handleRegistryEvents() {
    if (!registry_) return;
    auto events = registry_->takeEvents();
    // Consecutive events of one kind are one announcement.
    for (size_t i = 0; i < events.size();) {
        // Published A, Published B, Terminated A gives two calls, first with A and B, then with A.
        // Keeping the order matters: a device unplugged and plugged in again must end up listed.
        size_t j = i;
        std::vector<TamSerialDeviceInfo> devices;
        while (j < events.size() && events[j].kind == events[i].kind) devices.push_back(events[j++].device);
        if (events[i].kind == TamSerialDeviceEventKind::Published)
            devicesPublished(devices);
        else
            devicesTerminated(devices);
        i = j;
    }
}

void TamSerialPortManager::devicesPublished(const std::vector<TamSerialDeviceInfo>& devices) {
    std::vector<TamSerialPortPtr> added;
    std::vector<size_t> indexes;
    {
        // Held while the ports are made and told, so deviceAppeared() must not come back to this
        // manager's list on the same thread.
        std::lock_guard lock(mutex_);
        for (const auto& device : devices) {
            auto port = TamSerialPort::serialPortWithDevice(device);
            if (!port) continue;
            // Told before the duplicate check, so a port that is already listed also learns that
            // its device is back.
            port->deviceAppeared();
            if (!containsPath(availablePorts_, port) && !containsPath(added, port)) added.push_back(port);
        }
        for (const auto& port : added) {
            indexes.push_back(availablePorts_.size());
            availablePorts_.push_back(port);
        }
    }
    // Announced also when nothing was added: the device is there again.
    announce(TamSerialPortWasConnectedNotification, TamConnectedSerialPortsKey, std::move(added), std::move(indexes));
}

void TamSerialPortManager::devicesTerminated(const std::vector<TamSerialDeviceInfo>& devices) {
    // Only live ports can be affected; a device never made into a port needs
    // no object now.
    std::vector<TamSerialPortPtr> gone;
    for (const auto& device : devices) {
        auto port = TamSerialPort::livePortWithPath(device.calloutDevice);
        if (port && !containsPath(gone, port)) gone.push_back(port);
    }
    // A port opened by its path cleans up as well, but only the listed ones
    // are news: a tty that was never offered (a legacy port without a UART)
    // is not announced when it goes.
    for (const auto& port : gone) port->cleanupAfterSystemRemoval();
    std::vector<TamSerialPortPtr> announced;
    std::vector<size_t> indexes;
    {
        std::lock_guard lock(mutex_);
        for (const auto& port : gone)
            if (containsPath(availablePorts_, port)) announced.push_back(port);
        // Must run before the erase, which shifts the positions. With A, B, C listed and C, then A
        // gone, the indexes are 0 and 2 while `announced` holds C, A: the indexes follow the list,
        // the ports follow the events, so do not pair them by position.
        for (size_t i = 0; i < availablePorts_.size(); ++i)
            if (containsPath(gone, availablePorts_[i])) indexes.push_back(i);
        std::erase_if(availablePorts_, [&](const auto& port) { return containsPath(gone, port); });
    }
    if (announced.empty()) return;
    announce(TamSerialPortWasDisconnectedNotification, TamDisconnectedSerialPortsKey, std::move(announced),
             std::move(indexes));
}

void TamSerialPortManager::cleanupPortsForExit() {
    auto ports = availablePorts();
    for (const auto& port : ports) port->cleanupAfterSystemRemoval();
    std::vector<TamSerialPortPtr> cleared;
    {
        std::lock_guard lock(mutex_);
        // Taken and emptied in one step under the lock, so a second call finds nothing and
        // announces nothing.
        cleared = std::exchange(availablePorts_, {});
    }
    if (cleared.empty()) return;
    std::vector<size_t> indexes(cleared.size());
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
    announce(TamSerialPortListWasClearedNotification, TamDisconnectedSerialPortsKey, std::move(cleared),
             std::move(indexes));
}
