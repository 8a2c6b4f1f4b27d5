// Process entry of the terminal: wires the application, the delegate and the
// program thread together and runs the event loop.
#include "app/Application.h"
#include "app/HandOff.h"
#include "program/CommandLineFront.h"
#include "program/MainProgram.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    // Help, version, the port list and bad options need no display.
    const t_CommandLineFront front =
        CommandLineFront(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, RegistryDevices);
    if (front.exitStatus) return *front.exitStatus;
    // Files alone go to a terminal already running, which opens them.
    if (front.options.replayFile.empty() && front.plan.device.empty() && !front.plan.eventFiles.empty()) {
        switch (zel::handoff::handOff(zel::handoff::socketPath(), front.plan.eventFiles)) {
        case zel::handoff::Outcome::Delivered: return 0;
        case zel::handoff::Outcome::Failed:
            std::cerr << "zelterminal: Das laufende ZelTerminal nimmt die Dateien nicht an, sie werden hier geöffnet\n";
            break;
        case zel::handoff::Outcome::NoInstance: break;
        }
    }
    QApplication app(argc, argv);
    const int rc = runApplication(app, TerminalMainProgram, &front);
    // The program thread never ends; the process ends with it, without clean-up.
    std::fflush(stdout);
    std::_Exit(rc);
}
