// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one writer thread of all ports: it hands the bytes of every port's
// send queue to the driver as the line takes them, and is the only thread
// that ever waits for a line to take bytes. Built at its first use, never
// destroyed.
#include "serial/device/TamSerialPortDelegate.h"

namespace zel::serial {

// outputLinesState: DTR/DSR or DCD flow control holds the output.
inline constexpr int kOutputHeld = -1;

// The port has bytes waiting (its send lock held): the writer keeps it until
// its queue is empty.
void handToWriter(TamSerialPortPtr port);
// More bytes for a port the writer already keeps.
void wakeWriter();

}  // namespace zel::serial
