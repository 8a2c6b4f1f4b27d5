#include "serial/device/SerialDeviceRegistry.h"

#include "serial/demo/DemoDevice.h"
#include "serial/device/UdevRegistry.h"

#include <mutex>

namespace {
std::mutex registryMutex;
std::shared_ptr<TamSerialDeviceRegistry> installedRegistry;
} // namespace

std::shared_ptr<TamSerialDeviceRegistry> TamInstalledSerialDeviceRegistry() {
    std::lock_guard lock(registryMutex);
    // The demo device is always there, so that the terminal can be tried without hardware.
    if (!installedRegistry) installedRegistry = TamWithDemoDevice(TamMakeUdevSerialDeviceRegistry());
    return installedRegistry;
}

void TamInstallSerialDeviceRegistry(std::shared_ptr<TamSerialDeviceRegistry> registry) {
    std::lock_guard lock(registryMutex);
    installedRegistry = std::move(registry);
}
