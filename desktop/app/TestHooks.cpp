// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/TestHooks.h"

#include "serial/device/FakeSerialDeviceRegistry.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {
// Swaps in a fake device registry when ZEL_TEST_PLUG_DEVICES is set, and later plugs the listed
// paths into it. Both steps share testRegistry, so plugging before installing does nothing.
std::shared_ptr<TamFakeSerialDeviceRegistry> testRegistry;

// Without a slash, npos + 1 wraps to 0 and the whole path is returned.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

void installTestDevices() {
    if (!std::getenv("ZEL_TEST_PLUG_DEVICES")) return;
    testRegistry = std::make_shared<TamFakeSerialDeviceRegistry>();
    TamInstallSerialDeviceRegistry(testRegistry);
}

void plugTestDevices() {
    const char* list = std::getenv("ZEL_TEST_PLUG_DEVICES");
    if (!testRegistry || !list) return;
    std::istringstream paths(list);
    for (std::string path; std::getline(paths, path, ':');)
        if (!path.empty()) testRegistry->plugIn(TamFakeSerialDeviceRegistry::device(path, baseName(path)));
}
