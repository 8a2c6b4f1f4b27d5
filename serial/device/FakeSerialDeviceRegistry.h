// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A registry driven by hand: tests list devices and plug them in and out.
// Its descriptor (an eventfd) becomes readable when events wait, like the
// libudev monitor's; the headless desktop's fireReadable delivers them.
#include "serial/device/SerialDeviceRegistry.h"

#include <mutex>

class TamFakeSerialDeviceRegistry : public TamSerialDeviceRegistry {
public:
    TamFakeSerialDeviceRegistry();
    ~TamFakeSerialDeviceRegistry() override;

    // A device present from the start (no event).
    void addPresentDevice(const TamSerialDeviceInfo& device);
    // A device appears / goes away: listed or unlisted, and an event waits.
    void plugIn(const TamSerialDeviceInfo& device);
    void pullOut(const std::string& calloutDevice);
    int monitorDescriptor() const { return eventFd_; }
    // Makes startMonitor fail (no hot-plug).
    void setMonitorAvailable(bool available) { monitorAvailable_ = available; }

    // A device record with the node as both paths.
    static TamSerialDeviceInfo device(const std::string& node, const std::string& name,
                                      const std::string& usbSerial = "");

    int startMonitor() override;
    std::vector<TamSerialDeviceInfo> serialDevices() override;
    std::optional<TamSerialDeviceInfo> deviceWithPath(const std::string& path) override;
    std::vector<TamSerialDeviceEvent> takeEvents() override;

private:
    mutable std::mutex mutex_;
    int eventFd_ = -1;
    bool monitorAvailable_ = true;
    std::vector<TamSerialDeviceInfo> devices_;
    std::vector<TamSerialDeviceEvent> events_;
};
