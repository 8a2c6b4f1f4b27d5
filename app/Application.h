#pragma once
// Runs the desktop application: delegate, interface, launch callbacks, event loop.
#include <functional>

class QApplication;

// Runs app's event loop with a delegate whose program thread runs program;
// returns the loop's exit code.
int runApplication(QApplication& app, std::function<void()> program);
