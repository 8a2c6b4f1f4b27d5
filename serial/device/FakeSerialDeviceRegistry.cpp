// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/FakeSerialDeviceRegistry.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

// Keeps a hand-made device list and a queue of hot-plug events behind one mutex. Plugging in or
// pulling out changes the list, queues an event and adds one to the eventfd, which makes the
// descriptor readable; takeEvents resets the counter and hands over the queue. The descriptor is
// non-blocking, so takeEvents returns at once even when nothing waits.
TamFakeSerialDeviceRegistry::TamFakeSerialDeviceRegistry() : eventFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TamFakeSerialDeviceRegistry::~TamFakeSerialDeviceRegistry() {
    if (eventFd_ >= 0) ::close(eventFd_);
}

TamSerialDeviceInfo TamFakeSerialDeviceRegistry::device(const std::string& node, const std::string& name,
                                                        const std::string& usbSerial) {
    return {node, node, name, "/sys/devices/fake/" + name, usbSerial};
}

void TamFakeSerialDeviceRegistry::addPresentDevice(const TamSerialDeviceInfo& device) {
    std::lock_guard lock(mutex_);
    devices_.push_back(device);
}

void TamFakeSerialDeviceRegistry::plugIn(const TamSerialDeviceInfo& device) {
    std::lock_guard lock(mutex_);
    // Plugging in a node again replaces its record, so the list does not show it twice.
    std::erase_if(devices_, [&](const auto& d) { return d.calloutDevice == device.calloutDevice; });
    devices_.push_back(device);
    events_.push_back({TamSerialDeviceEventKind::Published, device});
    uint64_t one = 1;
    (void)!::write(eventFd_, &one, sizeof one);
}

void TamFakeSerialDeviceRegistry::pullOut(const std::string& calloutDevice) {
    std::lock_guard lock(mutex_);
    // Stands in for a path that is not listed: the event is still queued, with the path but
    // without name or serial.
    TamSerialDeviceInfo gone{calloutDevice, calloutDevice, "", "", ""};
    auto it =
        std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.calloutDevice == calloutDevice; });
    if (it != devices_.end()) {
        // Copied before the erase, so that the event carries the full record of the device.
        gone = *it;
        devices_.erase(it);
    }
    events_.push_back({TamSerialDeviceEventKind::Terminated, gone});
    uint64_t one = 1;
    (void)!::write(eventFd_, &one, sizeof one);
}

// The value -1 tells the caller that there is no hot-plug; the eventfd stays open and events still
// queue up.
int TamFakeSerialDeviceRegistry::startMonitor() { return monitorAvailable_ ? eventFd_ : -1; }

std::vector<TamSerialDeviceInfo> TamFakeSerialDeviceRegistry::serialDevices() {
    std::lock_guard lock(mutex_);
    return devices_;
}

std::optional<TamSerialDeviceInfo> TamFakeSerialDeviceRegistry::deviceWithPath(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (const auto& d : devices_)
        if (d.calloutDevice == path || d.dialinDevice == path) return d;
    return std::nullopt;
}

std::vector<TamSerialDeviceEvent> TamFakeSerialDeviceRegistry::takeEvents() {
    std::lock_guard lock(mutex_);
    uint64_t count;
    (void)!::read(eventFd_, &count, sizeof count);
    // Counter and queue are emptied under the same lock, so an event arriving meanwhile waits and
    // makes the descriptor readable again.
    return std::exchange(events_, {});
}
