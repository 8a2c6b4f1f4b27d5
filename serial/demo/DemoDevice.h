// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Demo" port: listed by every registry the application uses, opened as
// a pseudo-terminal with the demo machine at its far end.
#include "serial/device/SerialDeviceRegistry.h"

#include <memory>

inline constexpr const char* kDemoDevicePath = "Demo";
inline constexpr const char* kDemoDeviceName = "Demo";

// The demo device's record; its far end is registered on first use.
TamSerialDeviceInfo TamDemoDeviceInfo();

// `inner`'s devices with the demo device after them.
std::shared_ptr<TamSerialDeviceRegistry> TamWithDemoDevice(std::shared_ptr<TamSerialDeviceRegistry> inner);
