// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Devices whose node exists only while they are open: opening the port makes
// the far end (a pseudo-terminal with a program behind it) and closing the
// port ends it. Registered by the port's path.
#include "serial/device/TamSerialPortDelegate.h"

#include <functional>
#include <memory>
#include <string>

class TamFarEnd {
public:
    virtual ~TamFarEnd() = default;
    // The node the port opens.
    virtual const std::string& node() const = 0;
    // Ends the far end; returns once it has stopped. Called after the port's
    // descriptor is closed, never on the main thread's behalf while it waits.
    virtual void stop() = 0;
};

// Makes the far end for a port that is opening; nullptr with errno set on failure.
using TamFarEndFactory = std::function<std::unique_ptr<TamFarEnd>(const TamSerialPortPtr& port)>;

void TamRegisterFarEnd(const std::string& path, TamFarEndFactory factory);
// The factory for path; empty when the path is an ordinary device.
TamFarEndFactory TamFarEndFor(const std::string& path);
