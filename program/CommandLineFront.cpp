// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/CommandLineFront.h"
#include "platform/Translate.h"

#include "platform/Time.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/monitor/LineLog.h"

#include <sys/stat.h>

using zel::program::CommandLineOutcome;

// The order decides which option wins: a bad command line beats help, help beats version and
// version beats the list. All of these return before a log file is opened, so asking for help
// together with "--log" leaves no file behind.
CommandLineOutcome CommandLineFront(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                    const std::function<std::vector<TamSerialDeviceInfo>()>& devices) {
    CommandLineOutcome front;
    const zel::program::CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.ok) {
        err << parsed.error << "\n";
        front.exitStatus = kUsageExitStatus;
        return front;
    }
    front.options = parsed.options;
    if (front.options.help) {
        out << CommandLineHelp();
        front.exitStatus = 0;
        return front;
    }
    if (front.options.version) {
        out << VersionLine() << "\n";
        front.exitStatus = 0;
        return front;
    }
    if (front.options.list) {
        // The devices are asked for only when the list is wanted; an empty function gives an empty
        // list.
        out << DeviceListText(devices ? devices() : std::vector<TamSerialDeviceInfo>{});
        front.exitStatus = 0;
        return front;
    }
    front.plan = PlanStart(front.options);
    if (!front.plan.ok) {
        err << front.plan.error << "\n";
        front.exitStatus = kUsageExitStatus;
        return front;
    }
    // A failure sets the exit status but does not return, so a line log that cannot be opened is
    // reported in the same run.
    if (!front.options.logFile.empty() && !zel::serial::SetReceiveCapture(front.options.logFile)) {
        err << zel::fillIn(zel::translate("CommandLineFront", "zelterminal: Datei „%1“ kann nicht geöffnet werden"),
                           {front.options.logFile})
            << "\n";
        front.exitStatus = 1;
    }
    if (!front.options.lineLogFile.empty()) {
        // For an existing folder the file name is made from the planned device and the time, which
        // is why the plan has to be made first. A path that does not exist yet fails the stat and
        // is used as given.
        std::string path = front.options.lineLogFile;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            path += "/" + LogFileName(front.plan.device, zel::absoluteMilliseconds());
        if (!zel::serial::SharedLineLog().start(path)) {
            err << zel::fillIn(zel::translate("CommandLineFront", "zelterminal: Datei „%1“ kann nicht geöffnet werden"),
                               {path})
                << "\n";
            front.exitStatus = 1;
        }
    }
    return front;
}

std::vector<TamSerialDeviceInfo> RegistryDevices() { return TamInstalledSerialDeviceRegistry()->serialDevices(); }

// One line for each device with three fields separated by tabs; no devices give an empty text.
std::string DeviceListText(const std::vector<TamSerialDeviceInfo>& devices) {
    std::string text;
    for (const TamSerialDeviceInfo& d : devices)
        text += d.ttyDevice + "\t" + d.calloutDevice + "\t" + DriverOf(d) + "\n";
    return text;
}

// Without a planned device nothing is opened and nothing reported. The event files are posted
// after the attempt to open, whether or not it succeeded.
void ApplyStartPlan(ZelTerminalController& controller, const CommandLineOutcome& front, std::ostream& err) {
    if (!front.plan.device.empty() && !OpenStartDevice(controller, front.plan.device, front.options))
        err << "zelterminal: " << MissingDeviceText(front.plan.device) << std::endl;
    PostEventFiles(front.plan.eventFiles);
}
