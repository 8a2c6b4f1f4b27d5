// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the desktop application: delegate, interface, launch callbacks, event loop.
#include <functional>
#include <memory>

class AppDelegate;
class QApplication;

namespace zel::serial {
class SettingsStore;
}  // namespace zel::serial
namespace zel::program {
struct CommandLineOutcome;
}  // namespace zel::program

// Opens the command line's device and hands over its event files once the
// main program has set up its windows, so that window 0 takes the
// connection's title, colours and text size; without a device, selects the
// port chosen last (from store, when there is one). On the main thread; front
// lives as long as the delegate.
void applyStartPlanWhenProgramStarted(AppDelegate& delegate, const zel::program::CommandLineOutcome& front,
                                      std::shared_ptr<zel::serial::SettingsStore> store);

// Runs app's event loop with a delegate whose program thread runs program;
// returns the loop's exit code. With a command line, its device and event
// files are opened once launching has finished, or its capture is replayed
// and the loop ends with the replay's status.
int runApplication(QApplication& app, std::function<void()> program,
                   const zel::program::CommandLineOutcome* front = nullptr);
