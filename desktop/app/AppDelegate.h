// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application delegate: holds the interface outlets, runs the launch
// sequence, starts the program thread, and answers the windows' close boxes
// and resizing.
#include "desktop/platform/DesktopWindow.h"
#include "desktop/platform/Outlets.h"
#include "platform/Platform.h"
#include "platform/WindowNumber.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class TamSerialPortManager;
class ZelTerminalController;

namespace zel::qt {
struct Interface;
class QtPlatform;
}  // namespace zel::qt

class AppDelegate : public QObject, public zel::qt::Outlets, public zel::qt::WindowDelegate {
    Q_OBJECT
public:
    // program: the entry of the program thread.
    explicit AppDelegate(std::function<void()> program, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Builds the interface and connects the outlets; installs the Qt desktop.
    void loadInterface();

    // Creates the connection controller over the manager, with the main
    // window as its widgets, and binds both connection windows to it.
    void connectSerialController(std::shared_ptr<TamSerialPortManager> manager);
    const std::shared_ptr<ZelTerminalController>& serialController() const { return controller_; }
    // Lets go of the selected port and of the controller.
    void disconnectSerialController();

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive() {}
    void applicationWillResignActive() {}
    void applicationWillTerminate();
    // Linux has no menu bar outside the windows: a program without a visible
    // window could not be reached, so closing the last one ends it.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    // "Beenden": closes the port, waiting for it a limited time, and ends the
    // event loop with status 0. Once; later calls change nothing.
    void terminate();

    // Window delegate.
    void windowShouldClose(zel::qt::DesktopWindow* window) override;
    void windowWillClose(zel::qt::DesktopWindow*) {}
    void windowDidResize(zel::qt::DesktopWindow* window) override;

    // Action methods.
    void MenuHandler(QAction* sender);
    void ButtonHandler(QObject*) {}

    zel::qt::QtPlatform& desktop() { return *platform_; }
    const zel::qt::Interface& interface() const { return *interface_; }

private:
    void clearOutlets();
    bool anyWindowVisible() const;
    void minimizeAllWindows();

    std::function<void()> program_;
    std::unique_ptr<zel::qt::QtPlatform> platform_;
    std::unique_ptr<zel::qt::Interface> interface_;
    std::shared_ptr<ZelTerminalController> controller_;
    bool terminating_ = false;
};

// The application delegate; a missing one is a fatal error.
AppDelegate& sharedAppDelegate();

// The title-bar height: frame height of the pasteboard window minus the
// height of its scroll view and its margins.
int64_t measureTitleBarHeight(const zel::qt::Outlets& outlets);

// The layout of an auxiliary text window after a resize (nothing for others).
void layoutAfterResize(zel::qt::DesktopWindow* window);
