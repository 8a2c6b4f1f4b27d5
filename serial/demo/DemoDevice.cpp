// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/demo/DemoDevice.h"

#include "runtime/windows/Color.h"
#include "serial/demo/DemoMachine.h"
#include "serial/device/TamSerialPort.h"

#include <algorithm>
#include <mutex>

namespace {

// A name missing from the palette gives `otherwise`, so an unknown colour keeps the default of
// DemoSettings.
int64_t paletteIndex(const std::string& name, int64_t otherwise) {
    const auto it = std::find(PaletteNames.begin(), PaletteNames.end(), name);
    return it == PaletteNames.end() ? otherwise : it - PaletteNames.begin();
}

std::unique_ptr<TamFarEnd> makeDemo(const TamSerialPortPtr& port) {
    // The machine must not keep its port alive: it lives while the port is open.
    std::weak_ptr<TamSerialPort> weak = port;
    return DemoMachine::start([weak] {
        DemoSettings s;
        // Once the port is gone the lock fails and the defaults are returned.
        if (auto p = weak.lock()) {
            const TamTerminalSettings t = p->terminalSettings();
            s.emulation = t.terminalEmulation;
            s.fontColour = paletteIndex(t.fontColor, s.fontColour);
            s.backgroundColour = paletteIndex(t.backgroundColor, s.backgroundColour);
        }
        return s;
    });
}

class DemoListingRegistry : public TamSerialDeviceRegistry {
public:
    explicit DemoListingRegistry(std::shared_ptr<TamSerialDeviceRegistry> inner) : inner_(std::move(inner)) {}

    int startMonitor() override { return inner_ ? inner_->startMonitor() : -1; }
    std::vector<TamSerialDeviceInfo> serialDevices() override {
        std::vector<TamSerialDeviceInfo> devices;
        if (inner_) devices = inner_->serialDevices();
        devices.push_back(TamDemoDeviceInfo());
        return devices;
    }
    std::optional<TamSerialDeviceInfo> deviceWithPath(const std::string& path) override {
        // Answered before the inner registry is asked, so the demo is found even when `inner_` is
        // null.
        if (path == kDemoDevicePath) return TamDemoDeviceInfo();
        return inner_ ? inner_->deviceWithPath(path) : std::nullopt;
    }
    std::vector<TamSerialDeviceEvent> takeEvents() override {
        return inner_ ? inner_->takeEvents() : std::vector<TamSerialDeviceEvent>{};
    }

private:
    std::shared_ptr<TamSerialDeviceRegistry> inner_;
};

}  // namespace

TamSerialDeviceInfo TamDemoDeviceInfo() {
    static std::once_flag registered;
    std::call_once(registered, [] { TamRegisterFarEnd(kDemoDevicePath, makeDemo); });
    return {kDemoDevicePath, kDemoDevicePath, kDemoDeviceName, ""};
}

std::shared_ptr<TamSerialDeviceRegistry> TamWithDemoDevice(std::shared_ptr<TamSerialDeviceRegistry> inner) {
    return std::make_shared<DemoListingRegistry>(std::move(inner));
}
