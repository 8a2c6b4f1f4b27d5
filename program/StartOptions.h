// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting a parsed command line to work: which path is the device and which
// are event files, the port settings, opening the device, the port list.
#include "program/CommandLine.h"
#include "serial/device/TamSerialPort.h"

#include <functional>
#include <string>
#include <vector>

class ZelTerminalController;

namespace zel::program {
struct StartPlan {
    bool ok = true;
    std::string error;                    // one German line when !ok
    std::string device;                   // empty: none
    std::vector<std::string> eventFiles;  // in the order given
};
}  // namespace zel::program

bool IsCharacterDevice(const std::string& path);
// A path given without an option that stands for the device: a character
// device, a network port, or a node under /dev/ that is not there (a device
// not plugged in: it is reported missing, not handed on as an event file).
bool NamesDevice(const std::string& path);

// --port is the device; a path that names a device is the device too (at
// most one device in all); every other path is an event file.
zel::program::StartPlan PlanStart(const zel::program::CommandLine& options,
                                  const std::function<bool(const std::string&)>& isDevice = NamesDevice);

// The options' terminal settings over `base`.
TamTerminalSettings TerminalSettingsWith(TamTerminalSettings base, const zel::program::CommandLine& options);
// Every option given, over the port's own (name) defaults.
void ApplyPortOptions(TamSerialPort& port, const zel::program::CommandLine& options);

// Main thread: selects the port at `device`, applies the options and opens
// it through the controller. False when there is no port there: the status
// line and a desktop notification say so (MissingDeviceText), nothing is selected.
bool OpenStartDevice(ZelTerminalController& controller, const std::string& device,
                     const zel::program::CommandLine& options);
// What the user is told of a device given at start that is not there.
std::string MissingDeviceText(const std::string& device);

// Main thread: each path becomes an event-file event, in order.
void PostEventFiles(const std::vector<std::string>& paths);

// The kernel driver of a registry device ("ftdi_sio", "cdc_acm"), "-" when unknown.
std::string DriverOf(const TamSerialDeviceInfo& device);
// One line per port: name, device node and driver, separated by tabs.
std::string PortListText(const std::vector<TamSerialPortPtr>& ports);
