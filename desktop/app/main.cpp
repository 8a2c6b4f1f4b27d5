// SPDX-License-Identifier: GPL-3.0-or-later
// Process entry of the terminal: wires the application, the delegate and the
// program thread together and runs the event loop.
#include "desktop/app/Application.h"
#include "desktop/app/HandOff.h"
#include "desktop/app/QtTranslation.h"
#include "desktop/windows/DesktopMemory.h"
#include "platform/Translate.h"
#include "program/CommandLineFront.h"
#include "program/MainProgram.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/demo/DemoDevice.h"
#include "serial/device/UdevRegistry.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// The machine's devices and the network ports added in the connection window.
std::vector<TamSerialDeviceInfo> ListedPorts() {
    std::vector<TamSerialDeviceInfo> ports = RegistryDevices();
    const zel::serial::SettingsStore store(std::make_shared<zel::qt::QtSettingsBackend>());
    for (const std::string& url : store.networkPorts()) ports.push_back({url, url, url, "", ""});
    return ports;
}

// --release / --take: the running terminal answers once the port is closed
// or open again.
int runPortCommand(const zel::program::CommandLine& options) {
    using zel::handoff::PortCommand;
    constexpr int kAnswerLimitMs = 70000;  // beyond the terminal's own limit
    const std::string port = options.paths.empty() ? std::string() : options.paths.front();
    const zel::handoff::CommandAnswer answer = zel::handoff::sendCommand(
        zel::handoff::socketPath(), options.release ? PortCommand::Release : PortCommand::Take, port, kAnswerLimitMs);
    switch (answer.outcome) {
    case zel::handoff::Outcome::Delivered: return 0;
    case zel::handoff::Outcome::NoInstance:
        std::cerr << (port.empty() ? zel::translate("main", "zelterminal: Kein ZelTerminal hält den Anschluss")
                                   : zel::fillIn(zel::translate("main", "zelterminal: Kein ZelTerminal hält den "
                                                                        "Anschluss „%1“"),
                                                 {port}))
                  << "\n";
        return 1;
    case zel::handoff::Outcome::Failed:
        std::cerr << "zelterminal: "
                  << (answer.message.empty() ? zel::translate("main", "Das laufende ZelTerminal antwortet nicht.")
                                             : answer.message)
                  << "\n";
        return 1;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The demo machine beside the machine's own ports, so that the terminal
    // can be tried without hardware; before anything asks for a port.
    TamInstallSerialDeviceRegistry(TamWithDemoDevice(TamMakeUdevSerialDeviceRegistry()));
    // The language before the first text, so that --help speaks it too.
    zel::qt::useLanguage(zel::qt::languageFromEnvironment());
    // Help, version, the port list and bad options need no display.
    const zel::program::CommandLineOutcome front =
        CommandLineFront(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, ListedPorts);
    if (front.exitStatus) return *front.exitStatus;
    if (front.options.release || front.options.take) return runPortCommand(front.options);
    // Files alone go to a terminal already running, which opens them.
    if (front.options.replayFile.empty() && front.plan.device.empty() && !front.plan.eventFiles.empty()) {
        const zel::handoff::Report report = zel::handoff::handOffAll(zel::handoff::socketPath(), front.plan.eventFiles);
        for (const std::string& path : report.refused)
            std::cerr << zel::fillIn(
                             zel::translate("main", "zelterminal: „%1“ wird nicht geöffnet (kein gültiger Pfad)"),
                             {path})
                      << '\n';
        if (report.outcome == zel::handoff::Outcome::Delivered) return report.refused.empty() ? 0 : 1;
        if (report.delivered > 0) {
            // Part went to the running terminal: a second one would open the rest twice over.
            std::cerr << zel::fillIn(zel::translate("main", "zelterminal: Das laufende ZelTerminal hat nur %1 von %2 "
                                                            "Dateien angenommen"),
                                     {std::to_string(report.delivered), std::to_string(front.plan.eventFiles.size())})
                      << '\n';
            return 1;
        }
        if (report.outcome == zel::handoff::Outcome::Failed)
            std::cerr << zel::translate("main", "zelterminal: Das laufende ZelTerminal nimmt die Dateien nicht an, sie "
                                                "werden hier geöffnet")
                      << '\n';
    }
    // The 16 MiB of emulated memory fill while Qt starts.
    zel::windows::FillMemoryAhead();
    QApplication app(argc, argv);
    const int rc = runApplication(app, TerminalMainProgram, &front);
    // The program thread never ends; the process ends with it, without clean-up.
    std::fflush(stdout);
    std::_Exit(rc);
}
