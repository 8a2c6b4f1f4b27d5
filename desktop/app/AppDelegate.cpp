// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/AppDelegate.h"

#include "auxwindows/Console.h"
#include "auxwindows/Printer.h"
#include "desktop/platform/ApplicationQuit.h"
#include "desktop/platform/FileDrop.h"
#include "desktop/platform/MenuBar.h"
#include "desktop/platform/QtPlatform.h"
#include "desktop/views/ProgramView.h"
#include "desktop/windows/Interface.h"
#include "desktop/windows/MainWindow.h"
#include "desktop/windows/PasteAction.h"
#include "desktop/windows/PreferencesWindow.h"
#include "desktop/windows/SessionActions.h"
#include "desktop/windows/TransferDialogs.h"
#include "events/CloseBox.h"
#include "events/MenuBar.h"
#include "events/MenuEvents.h"
#include "events/MenuStartup.h"
#include "platform/Log.h"
#include "platform/Threads.h"
#include "program/CommandLine.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/settings/RememberedSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using zel::auxwindows::InstallRulerView;

namespace {

// Set by the constructor and cleared by the destructor; it doesn't own the object.
// sharedAppDelegate() aborts while it is null.
AppDelegate* theDelegate = nullptr;

// A port whose close hangs (a write held by flow control) does not keep the
// program from ending: the kernel closes it with the process.
constexpr int kPortCloseLimitMs = 2000;
constexpr int kPortClosePollMs = 5;
// "Alle Fenster ausblenden"
constexpr int64_t kHideAllWindowsTag = 200;

// Shows the printer's ruler in its text field.
class PrinterRuler : public PrinterRulerView {
public:
    // The field is borrowed, so the ruler must be uninstalled before the widget goes.
    explicit PrinterRuler(QLineEdit* field) : field_(field) {}
    void showRuler(const std::string& text) override { field_->setText(QString::fromStdString(text)); }

private:
    QLineEdit* field_;
};
// Owned here while InstallRulerView holds only a raw pointer: uninstall first, then reset.
std::unique_ptr<PrinterRuler> printerRuler;

// abort() runs no destructors and need not flush stdio, so buffered log output on stdout is
// flushed by hand first.
[[noreturn]] void fatal(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stdout);
    std::abort();
}

}  // namespace

AppDelegate::AppDelegate(std::function<void()> program, QObject* parent)
        : QObject(parent), program_(std::move(program)) {
    clearOutlets();
    theDelegate = this;
}

// The order matters. Disconnecting still reads the window outlets, so it comes before they are
// cleared. Each hook that points at this object or the ruler is removed before its target is
// freed. The outlets are nulled before the interface goes, and the platform outlives the
// interface.
AppDelegate::~AppDelegate() {
    disconnectSerialController();
    c_RemoveConsoleLog();
    InstallRulerView(nullptr);
    printerRuler.reset();
    zel::qt::DesktopWindow::setDelegate(nullptr);
    // Both pointers are null when loadInterface() never ran; then there is no handler or platform
    // of ours to remove.
    if (interface_) zel::qt::setQuitHandler(nullptr);
    if (platform_) zel::installPlatform(nullptr);
    clearOutlets();
    interface_.reset();
    platform_.reset();
    if (theDelegate == this) theDelegate = nullptr;
}

// Assigns through the base class, so only the outlet part is reset; the program, platform and
// controller members keep their values.
void AppDelegate::clearOutlets() { static_cast<zel::qt::Outlets&>(*this) = zel::qt::Outlets{}; }

// Must run before applicationDidFinishLaunching(), which dereferences the platform.
// buildInterface() comes first because it fills the outlets that later steps here read, such as
// MainWindow and VirtualPrinterRuler.
void AppDelegate::loadInterface() {
    interface_ = zel::qt::buildInterface(*this);
    platform_ = std::make_unique<zel::qt::QtPlatform>(this);
    zel::installPlatform(platform_.get());
    zel::qt::DesktopWindow::setDelegate(this);
    zel::qt::installFileDrop(this);
    platform_->setMenuChosen([this](QAction* item) { MenuHandler(item); });
    zel::qt::setProgramActions(zel::qt::runSessionAction);
    zel::qt::setAboutText(QString::fromStdString(VersionLine()) +
                          QCoreApplication::translate("AppDelegate", "\nEin Terminal für serielle Leitungen."));
    zel::qt::installFileTransfer(MainWindow);
    ProgramView::setMiddleButtonPaste([](QWidget* parent) { zel::qt::pasteToLine(QClipboard::Selection, parent); });
    zel::qt::setQuitHandler([this] { terminate(); });
    platform_->setMenuBar(zel::events::ApplicationMenuBar());
    zel::events::InstallDesktopHooks();
    c_InstallConsoleLog();
    printerRuler = std::make_unique<PrinterRuler>(VirtualPrinterRuler);
    InstallRulerView(printerRuler.get());
    if (SystemConsoleRuler) SystemConsoleRuler->setText(QString::fromStdString(zel::auxwindows::RulerText(160)));
}

void AppDelegate::connectSerialController(std::shared_ptr<TamSerialPortManager> manager) {
    auto* main = qobject_cast<zel::qt::MainWindow*>(MainWindow);
    auto* preferences = qobject_cast<zel::qt::PreferencesWindow*>(PreferencesWindow);
    // qobject_cast gives null both for an unset outlet and for a window of another class, so
    // either ends here, before the old controller is dropped.
    if (!main || !preferences) fatal("ZelTerminalController: the connection windows are missing");
    // Connecting again replaces the controller: the old one releases its port before the new one
    // exists.
    disconnectSerialController();
    controller_ = ZelTerminalController::create(std::move(manager), main);
    // Without an installed store the controller keeps its own default.
    if (auto store = zel::serial::InstalledSettingsStore()) controller_->setAutoReconnect(store->autoReconnect());
    main->setController(controller_);
    preferences->setController(controller_);
}

// Does nothing without a controller, so repeated calls are harmless. Unlike connecting, it
// tolerates missing windows, since it also runs on teardown.
void AppDelegate::disconnectSerialController() {
    if (!controller_) return;
    // The selected port holds the controller as its delegate: let go of it first.
    controller_->setSerialPort(nullptr);
    if (auto* main = qobject_cast<zel::qt::MainWindow*>(MainWindow)) main->setController(nullptr);
    if (auto* preferences = qobject_cast<zel::qt::PreferencesWindow*>(PreferencesWindow))
        preferences->setController(nullptr);
    controller_.reset();
}

void AppDelegate::applicationWillFinishLaunching() {
    zel::logLine("applicationWillFinishLaunching: Called.");
    if (zel::currentThreadNumber() == 1) zel::nameCurrentThread("AppDelegate");
}

void AppDelegate::applicationDidFinishLaunching() {
    zel::logLine("applicationDidFinishLaunching: Start.");
    zel::initkvtools();
    // Measured and stored before the program thread starts; layoutAfterResize() later reads the
    // height back from the platform.
    platform_->setTitleBarHeight(measureTitleBarHeight(*this));
    zel::logLine("Program: Start.");
    zel::startprocess(program_, zel::kProgramThreadStackSize);
    zel::logLine("applicationDidFinishLaunching: End.");
}

void AppDelegate::applicationWillTerminate() { zel::logLine("applicationWillTerminate: Called."); }

void AppDelegate::terminate() {
    if (terminating_) return;
    terminating_ = true;
    // This shared pointer is copied into the check below, keeping the port alive even if the
    // controller goes meanwhile.
    const TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    if (port) port->close();
    // The close finishes on the port's reader thread and on this one, so the
    // loop turns until it has.
    auto* poll = new QTimer(this);
    // Shared because the lambda is copied into the connection and outlives this call.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto endWhenClosed = [port, clock] {
        // Waits only while the port is still open and time is left: open at 1995 ms waits on, open
        // at 2000 ms exits anyway. A null port passes at once.
        if (port && port->isOpen() && clock->elapsed() < kPortCloseLimitMs) return;
        QCoreApplication::exit(0);
    };
    // With this object as context, the check runs on its thread and is disconnected when it is
    // destroyed.
    connect(poll, &QTimer::timeout, this, endWhenClosed);
    poll->start(kPortClosePollMs);
    // The first check is immediate, so without an open port there is no wait for a tick. exit()
    // has no effect before the event loop runs; the timer is left running, so a later tick repeats
    // it.
    endWhenClosed();
}

// Qt counts a minimised window as visible, so one on the task bar keeps the program running.
bool AppDelegate::anyWindowVisible() const {
    if (!interface_) return false;
    for (const auto& window : interface_->windows)
        if (window && window->isVisible()) return true;
    return false;
}

void AppDelegate::windowShouldClose(zel::qt::DesktopWindow* window) {
    // The program is told of the click before the check for a last window, so it gets the event
    // even when quitting follows.
    t_MouseEventPostCloseBoxClick(t_WindowNumberOf(window));
    if (applicationShouldTerminateAfterLastWindowClosed() && !anyWindowVisible()) zel::qt::quitApplication();
}

void AppDelegate::windowDidResize(zel::qt::DesktopWindow* window) { layoutAfterResize(window); }

void AppDelegate::MenuHandler(QAction* sender) {
    const zel::MenuSelection selection = zel::qt::selectionOf(sender);
    // Handled entirely here; the program's menu handler never sees this item.
    if (selection.Item.Tag == kHideAllWindowsTag) {
        minimizeAllWindows();
        return;
    }
    t_MenuEventHandler(selection);
}

// Linux has no menu bar outside the windows: hidden, they could not be
// brought back; minimised, the task bar brings them back.
void AppDelegate::minimizeAllWindows() {
    if (!interface_) return;
    // Hidden windows are skipped because showMinimized() would also show them, putting closed
    // windows on the task bar.
    for (const auto& window : interface_->windows)
        if (window && window->isVisible()) window->showMinimized();
}

// The reference is good only as long as the delegate lives.
AppDelegate& sharedAppDelegate() {
    if (!theDelegate) fatal("sharedAppDelegate: no application delegate");
    return *theDelegate;
}

int64_t measureTitleBarHeight(const zel::qt::Outlets& outlets) {
    if (!outlets.PasteboardScrollView) fatal("TitleBarHeight: PasteboardScrollView is missing");
    auto* window = qobject_cast<zel::qt::DesktopWindow*>(outlets.PasteboardScrollView->window());
    if (!window) fatal("TitleBarHeight: the scroll view has no window");
    const double frameHeight = zel::platform().frame(window).Height;
    // For example, a frame of 500 with a scroll view of 452 gives 500 - 452 - 20 = 28. The cast
    // drops any fraction.
    return static_cast<int64_t>(frameHeight - outlets.PasteboardScrollView->height() - 20);
}

// The window that was resized is laid out, not the one in front, so a window
// resized while another one is in front does not keep a stale layout.
void layoutAfterResize(zel::qt::DesktopWindow* window) {
    // The number selects the layout; windows other than these three text windows are left
    // untouched.
    const uint8_t n = t_WindowNumberOf(window);
    if (n != zel::kPasteboardWindow && n != zel::kVirtualPrinterWindow && n != zel::kSystemConsoleWindow) return;
    const zel::Rect frame = zel::platform().frame(window);
    // The frame height includes the title bar, so the bar's height is passed along with it.
    zel::qt::layoutTextWindow(window, n, frame.Width, frame.Height, double(zel::platform().titleBarHeight()));
}
