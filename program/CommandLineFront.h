// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the process does with its command line before any window exists:
// help, version, the port list and errors end it at once; otherwise the
// capture file is opened and the plan of the start is made.
#include "program/CommandLine.h"
#include "program/StartOptions.h"
#include "serial/device/SerialDeviceRegistry.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class ZelTerminalController;

namespace zel::program {
struct CommandLineOutcome {
    std::optional<int> exitStatus;  // set: end the process with it now
    CommandLine options;
    StartPlan plan;
};
}  // namespace zel::program

// args without the program name. Help and version go to out, the port list
// (name, device node, driver) of `devices` too; a bad command line is one
// line on err and status 2.
zel::program::CommandLineOutcome CommandLineFront(const std::vector<std::string>& args, std::ostream& out,
                                                  std::ostream& err,
                                                  const std::function<std::vector<TamSerialDeviceInfo>()>& devices);

// The registry's devices, for the list.
std::vector<TamSerialDeviceInfo> RegistryDevices();

// The port list of registry devices.
std::string DeviceListText(const std::vector<TamSerialDeviceInfo>& devices);

// Main thread, once the controller exists (not in a replay): opens the
// planned device with the options and hands the event files over, in order.
// A device that is not there is one line on err as well; the program goes
// on without a port (its exit status stays that of its end).
void ApplyStartPlan(ZelTerminalController& controller, const zel::program::CommandLineOutcome& front,
                    std::ostream& err);
