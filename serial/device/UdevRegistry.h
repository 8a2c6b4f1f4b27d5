// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libudev registry: tty devices with a parent device (USB serial
// adapters, on-board UARTs); no consoles, virtual terminals or
// pseudo-terminals, and no legacy ttyS ports without a known UART. Without
// udevd (containers) it enumerates from sysfs and listens to kernel events.
#include "serial/device/SerialDeviceRegistry.h"

#include <memory>

std::shared_ptr<TamSerialDeviceRegistry> TamMakeUdevSerialDeviceRegistry();
