// Process entry of the terminal: wires the application, the delegate and the
// program thread together and runs the event loop.
#include "app/Application.h"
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
    QApplication app(argc, argv);
    const int rc = runApplication(app, TerminalMainProgram, &front);
    // The program thread never ends; the process ends with it, without clean-up.
    std::fflush(stdout);
    std::_Exit(rc);
}
