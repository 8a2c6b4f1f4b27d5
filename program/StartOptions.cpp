// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/StartOptions.h"
#include "platform/Translate.h"

#include "serial/demo/DemoDevice.h"

#include "events/EventFiles.h"
#include "platform/Log.h"
#include "serial/controller/PortProblems.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/network/NetworkAddress.h"
#include "serial/settings/EmulationChoice.h"
#include "serial/settings/OriginalSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

using zel::program::CommandLine;
using zel::program::FlowOption;
using zel::program::StartPlan;

namespace {

// Where the system keeps its device nodes.
constexpr std::string_view kDeviceFolder = "/dev/";

// A path without a slash comes back whole, and one ending in a slash gives an empty name.
std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// stat follows symbolic links, so a link that leads to a device node counts as the device. An
// empty path or a failed stat gives false.
bool IsCharacterDevice(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool NamesDevice(const std::string& path) {
    if (path.empty()) return false;
    if (IsCharacterDevice(path) || zel::net::LooksLikeNetworkAddress(path)) return true;
    struct stat st {};
    // Only a failed stat counts here: an existing regular file or folder under /dev/ is no device
    // and ends up among the event files.
    return ::stat(path.c_str(), &st) != 0 && path.starts_with(kDeviceFolder);
}

// The device from --port is taken without asking isDevice, which judges only the bare paths. When
// ok comes back false the plan is half filled, so its device and eventFiles must not be used.
StartPlan PlanStart(const CommandLine& options, const std::function<bool(const std::string&)>& isDevice) {
    StartPlan plan;
    plan.device = options.port;
    if (options.demo) {
        if (!plan.device.empty()) {
            plan.ok = false;
            plan.error = zel::fillIn(
                zel::translate("StartOptions", "zelterminal: nur ein Gerät kann geöffnet werden („%1“, „%2“)"),
                {plan.device, kDemoDevicePath});
            return plan;
        }
        // The demo device takes the single device slot before the paths are looked at, so a path
        // naming a device then fails as a second one.
        plan.device = kDemoDevicePath;
    }
    for (const std::string& path : options.paths) {
        if (!isDevice(path)) {
            plan.eventFiles.push_back(path);
            continue;
        }
        // Paths are not compared, so the same device given twice is refused too. With
        // "/dev/ttyUSB0 a /dev/ttyUSB1", the first fills the slot, "a" becomes an event file and
        // the third ends the loop with the error.
        if (!plan.device.empty()) {
            plan.ok = false;
            plan.error = zel::fillIn(
                zel::translate("StartOptions", "zelterminal: nur ein Gerät kann geöffnet werden („%1“, „%2“)"),
                {plan.device, path});
            return plan;
        }
        plan.device = path;
    }
    return plan;
}

TamTerminalSettings TerminalSettingsWith(TamTerminalSettings s, const CommandLine& o) {
    if (o.echo) s.shouldEchoKeyboardData = true;
    if (o.emulation) s = WithEmulation(s, *o.emulation);
    // The original's settings first, so that --cr and --rows still choose.
    if (o.original) s = WithOriginalSettings(s);
    if (o.charset) s.charset = *o.charset;
    if (o.crMovesToColumnOne) s.crMovesToColumnOne = *o.crMovesToColumnOne;
    if (o.twentyFourLines) s.twentyFourLines = *o.twentyFourLines;
    return s;
}

void ApplyPortOptions(TamSerialPort& port, const CommandLine& o) {
    if (o.baudRate) port.setBaudRate(*o.baudRate);
    if (o.parity) port.setParity(static_cast<unsigned>(*o.parity));
    if (o.stopBits) port.setNumberOfStopBits(*o.stopBits);
    // One choice sets all three switches, so choosing RtsCts also turns the other two off. Without
    // the option the port keeps what it had.
    if (o.flow) {
        port.setUsesRTSCTSFlowControl(*o.flow == FlowOption::RtsCts);
        port.setUsesDTRDSRFlowControl(*o.flow == FlowOption::DtrDsr);
        port.setUsesDCDOutputFlowControl(*o.flow == FlowOption::Dcd);
    }
    port.setTerminalSettings(TerminalSettingsWith(port.terminalSettings(), o));
}

bool OpenStartDevice(ZelTerminalController& controller, const std::string& device, const CommandLine& options) {
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(device);
    if (!port) {
        zel::logLine("OpenStartDevice: No serial port at '" + device + "'.");
        controller.tellMissingDevice(device);
        return false;
    }
    // A path the registry does not list (a pseudo-terminal) stays in the
    // list while the program runs, also while it is gone.
    if (const auto& manager = controller.serialPortManager(); manager && !manager->registryDevice(port->path()))
        manager->addPort(port);
    // Settings first: a flow-control change on an open port would reopen it.
    ApplyPortOptions(*port, options);
    controller.setSerialPort(port);
    // Selecting the port may already have opened it, so the call that can also close runs only on
    // a closed port. The true below means that a port was found and selected, not that opening
    // succeeded.
    if (!port->isOpen()) controller.openOrClosePort();
    return true;
}

// Nothing is opened here: ENOENT is handed in as the error, so the wording comes from the same
// place as for a failed open.
std::string MissingDeviceText(const std::string& device) { return OpenFailure({ENOENT, device, {}, {}}).Text; }

void PostEventFiles(const std::vector<std::string>& paths) {
    // Named relative to where the terminal was started, as a hand-off sends them.
    for (const std::string& path : paths) {
        std::error_code error;
        // Making a path absolute does not need the file to exist: "a.txt" started in /tmp becomes
        // "/tmp/a.txt". An empty path stays empty, and one that cannot be converted is passed on
        // as given.
        const std::filesystem::path full =
            path.empty() ? std::filesystem::path() : std::filesystem::absolute(path, error);
        zel::events::OpenEventFile(error ? path : full.string());
    }
}

std::string DriverOf(const TamSerialDeviceInfo& device) {
    if (device.systemPath.empty()) return "-";
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length n. A
    // link to "../../bus/usb/drivers/ftdi_sio" gives "ftdi_sio".
    const ssize_t n = ::readlink((device.systemPath + "/device/driver").c_str(), target, sizeof target - 1);
    if (n <= 0) return "-";
    return baseName(std::string(target, static_cast<size_t>(n)));
}

std::string PortListText(const std::vector<TamSerialPortPtr>& ports) {
    std::string text;
    // Null entries are skipped, and an empty list gives an empty text.
    for (const TamSerialPortPtr& port : ports)
        if (port) text += port->name() + "\t" + port->path() + "\t" + DriverOf(port->device()) + "\n";
    return text;
}
