#pragma once
// Runs the desktop application: delegate, interface, launch callbacks, event loop.
#include <functional>

class QApplication;
struct t_CommandLineFront;

// Runs app's event loop with a delegate whose program thread runs program;
// returns the loop's exit code. With a command line, its device and event
// files are opened once launching has finished, or its capture is replayed
// and the loop ends with the replay's status.
int runApplication(QApplication& app, std::function<void()> program, const t_CommandLineFront* front = nullptr);
