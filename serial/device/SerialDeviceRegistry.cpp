// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/SerialDeviceRegistry.h"

#include "serial/device/UdevRegistry.h"

#include <mutex>

namespace {
std::mutex registryMutex;
std::shared_ptr<TamSerialDeviceRegistry> installedRegistry;
}  // namespace

std::shared_ptr<TamSerialDeviceRegistry> TamInstalledSerialDeviceRegistry() {
    std::lock_guard lock(registryMutex);
    // The program installs its own at start (the machine's ports with the demo).
    if (!installedRegistry) installedRegistry = TamMakeUdevSerialDeviceRegistry();
    return installedRegistry;
}

void TamInstallSerialDeviceRegistry(std::shared_ptr<TamSerialDeviceRegistry> registry) {
    std::lock_guard lock(registryMutex);
    installedRegistry = std::move(registry);
}
