// Process entry of the terminal: wires the application, the delegate and the
// program thread together and runs the event loop.
#include "app/Application.h"
#include "program/MainProgram.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ZelTerminal %s\n", ZEL_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    const int rc = runApplication(app, TerminalMainProgram);
    // The program thread never ends; the process ends with it, without clean-up.
    std::fflush(stdout);
    std::_Exit(rc);
}
