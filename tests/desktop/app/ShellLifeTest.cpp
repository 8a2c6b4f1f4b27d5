// SPDX-License-Identifier: GPL-3.0-or-later
// The shell around the terminal as a Linux user meets it: ending the
// program, windows that cannot get lost, a port opened at start, Qt's own
// texts in German and windows sized to their content.
#include "support/qt/QtFixture.h"

#include "auxwindows/Printer.h"
#include "desktop/app/Application.h"
#include "desktop/app/QtTranslation.h"
#include "desktop/platform/ApplicationQuit.h"
#include "desktop/windows/PreferencesWindow.h"
#include "events/MenuEvents.h"
#include "platform/WindowNumber.h"
#include "program/CommandLine.h"
#include "program/CommandLineFront.h"
#include "program/MainProgram.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>

namespace {

// A pseudo-terminal whose far side the test holds.
class PtyPair {
public:
    // grantpt() and unlockpt() have to succeed before the other side can be opened by name. When
    // one of the steps fails, path_ stays empty.
    PtyPair() {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process, and O_NONBLOCK keeps a read or write on this side from stalling the event loop.
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) path_ = ::ptsname(fd_);
    }
    ~PtyPair() {
        // A PtyPair is a local of its test, so it is gone before TearDown runs. A port that is
        // still open then loses its far end first and is closed afterwards.
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// The event loop as the program runs it, with a deadline: the status it
// ended with, or kStillRunning when the deadline ended it.
constexpr int kStillRunning = 99;
// The first step is queued, not called directly, so that it runs inside exec(): an exit requested
// before the loop has started would have no effect. The guard is local and stops when the function
// returns, so it cannot end a later loop.
int runEventLoop(const std::function<void()>& first, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    QTimer::singleShot(0, first);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    guard.start(deadline);
    return QCoreApplication::exec();
}

class ShellLifeTest : public DesktopTest {
protected:
    // The order matters: first the printer worker ends, then the controller lets go of the port
    // and the port closes, then the controller is disconnected. Only after that are the program's
    // globals reset and the base fixture taken down.
    void TearDown() override {
        if (PrinterAutoUpdateRunning) {
            // The stop request is repeated on each turn until the worker has logged its end,
            // because the worker needs turns of the event loop to get there.
            EXPECT_TRUE(pumpUntil([&] {
                zel::auxwindows::StopPrinterWorker();
                return log.contains("p_PrinterAutoUpdateProcess: End.");
            }));
        }
        if (delegate->serialController()) {
            // The port is held here before the controller gives it up, so it can still be asked
            // whether it has closed. The wait of zero milliseconds only polls; the closing goes on
            // while pumpUntil turns the loop.
            if (TamSerialPortPtr port = delegate->serialController()->serialPort()) {
                delegate->serialController()->setSerialPort(nullptr);
                EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
            }
            delegate->disconnectSerialController();
        }
        // These objects do not belong to the fixture. A port or received bytes left in them would
        // be seen by the next test.
        SerialConnection.PortId = -1;
        SerialConnection.setPort(nullptr);
        SerialReceiveBuffer.clear();
        ResetMainProgramForTests();
        DesktopTest::TearDown();
    }

    // Has to run before a test uses delegate->serialController(). TearDown copes with tests that
    // never call it.
    void connectController() {
        registry = std::make_shared<TamFakeSerialDeviceRegistry>();
        delegate->connectSerialController(TamSerialPortManager::createWithRegistry(registry));
    }
    // Opens the far end's port as a start with --port does.
    void openStartPort(const std::string& path) {
        std::ostringstream out, err;
        // The outcome is kept in the fixture because the plan is carried out only after this
        // method has returned, once the program has started.
        front = CommandLineFront({"--port", path}, out, err, {});
        applyStartPlanWhenProgramStarted(*delegate, front, nullptr);
    }
    // Looks items up by the title stored in a property, not by the visible text, which follows the
    // chosen language. The first match wins, and nullptr means the window's menu bar has no such
    // item.
    QAction* menuItem(int window, const QString& title) {
        for (QAction* action : windowOf(window)->menuBar()->findChildren<QAction*>())
            if (action->property("zelItemTitle").toString() == title) return action;
        return nullptr;
    }

    std::shared_ptr<TamFakeSerialDeviceRegistry> registry;
    zel::program::CommandLineOutcome front;
};

TEST_F(ShellLifeTest, BeendenEndsTheProgramAtOnceWithStatusZeroAndThePortClosed) {
    launchWithWindow0();
    // Quitting has to reach terminate() here, since the test needs the real end of the event loop
    // and its status. The closing test below only counts the requests.
    zel::qt::setQuitHandler([d = delegate.get()] { d->terminate(); });
    for (int n : {0, int(zel::kPreferencesWindow), int(zel::kMainWindow), int(zel::kSystemConsoleWindow)})
        t_WindowFront(static_cast<uint8_t>(n));
    connectController();
    PtyPair far;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    ASSERT_TRUE(port);
    delegate->serialController()->setSerialPort(port);
    delegate->serialController()->openOrClosePort();
    // Opening finishes in later turns of the event loop, so the port is not expected to be open
    // right after the call.
    ASSERT_TRUE(pumpUntil([&] { return port->isOpen(); }));

    QAction* quit = menuItem(0, QStringLiteral("Beenden"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // One choice; the windows refuse to close, which must not matter.
    EXPECT_EQ(runEventLoop([quit] { quit->trigger(); }), 0);
    // Checked without pumping again: the port must already be closed when exec() returns, as a
    // real program would have no further turns for it.
    EXPECT_FALSE(port->isOpen());
}

TEST_F(ShellLifeTest, ClosingTheLastVisibleWindowEndsTheProgramAndHideAllMinimises) {
    launchWithWindow0();
    t_WindowFront(0);
    t_WindowFront(zel::kMainWindow);

    // Hidden windows cannot be reached on Linux: minimised, the task bar
    // brings them back.
    QAction* hideAll = menuItem(0, QStringLiteral("Alle Fenster ausblenden"));
    ASSERT_NE(hideAll, nullptr);
    hideAll->trigger();
    // Qt still calls a minimised window visible, so both checks together tell minimised from
    // hidden.
    for (int n : {0, int(zel::kMainWindow)}) {
        EXPECT_TRUE(windowOf(n)->isVisible()) << int(n);
        EXPECT_TRUE(windowOf(n)->isMinimized()) << int(n);
    }
    EXPECT_FALSE(windowOf(zel::kPreferencesWindow)->isVisible());  // hidden ones stay hidden
    t_WindowFront(0);
    EXPECT_FALSE(windowOf(0)->isMinimized());

    // The main window is still minimised here, as only window 0 was brought back. Closing it
    // leaves one visible window and no quit request; closing window 0 then makes exactly one. The
    // hidden preferences window does not keep the program alive.
    windowOf(zel::kMainWindow)->close();
    EXPECT_FALSE(windowOf(zel::kMainWindow)->isVisible());
    EXPECT_EQ(quitRequests, 0);  // window 0 is still there
    windowOf(0)->close();
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(ShellLifeTest, APortOpenedAtStartWaitsForWindowZeroAndGivesItTitleAndText) {
    connectController();
    PtyPair far;
    openStartPort(far.path());
    pump(std::chrono::milliseconds(20));  // the loop turns before the program starts
    EXPECT_FALSE(delegate->serialController()->serialPort());
    launch([] { ProgramStartup(); });
    // The controller has no port until the start plan runs, so the pointer is tested first. The
    // log entry is awaited too, because the title and the connection's fields are read right after
    // this.
    ASSERT_TRUE(pumpUntil([&] {
        auto port = delegate->serialController()->serialPort();
        return port && port->isOpen() && log.contains("serialPortWasOpened: Called.");
    }));
    // rfind() with position 0 tests for a prefix, so the rest of the title is left open.
    EXPECT_EQ(delegate->desktop()
                  .title(delegate->desktop().windowOfView(delegate->desktop().programView(0)))
                  .rfind("ZelTerminal • Verbunden mit", 0),
              0u);
    EXPECT_EQ(SerialConnection.TextColumns, 80);
    EXPECT_EQ(SerialConnection.TextRows, 25);
    EXPECT_EQ(SerialConnection.FontColor, delegate->serialController()->FontColorIndex());
    // These entries would show that the port's opening had touched window 0 before it existed or
    // before it was a graphic window.
    EXPECT_FALSE(log.contains("t_WindowPos: Window does not exist."));
    EXPECT_FALSE(log.contains("t_DisplayMode: Window is not a graphic window."));
}

TEST_F(ShellLifeTest, QtsOwnButtonsSpeakTheChosenLanguage) {
    struct Case {
        zel::qt::Language language;
        QString yes, no, cancel;
    };
    for (const Case& c : {Case{zel::qt::Language::German, "&Ja", "&Nein", "Abbrechen"},
                          Case{zel::qt::Language::English, "&Yes", "&No", "Cancel"}}) {
        // The language is chosen before the translator is installed, and the button box is built
        // after both, so that it takes its texts from the new translator. English needs no
        // translator, because Qt's own source texts are English; the result is then null.
        zel::qt::useLanguage(c.language);
        QTranslator* translator = installQtTranslation(*QCoreApplication::instance());
        EXPECT_EQ(translator != nullptr, c.language == zel::qt::Language::German);
        QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), c.yes);
        EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), c.no);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), c.cancel);
    }
    // The other tests read German texts.
    zel::qt::useLanguage(zel::qt::Language::German);
}

TEST_F(ShellLifeTest, PreferencesAreSizedToTheirControlsAndUseTheHelpsTerms) {
    launchWithWindow0();
    auto* preferences = qobject_cast<zel::qt::PreferencesWindow*>(delegate->PreferencesWindow);
    ASSERT_NE(preferences, nullptr);
    // The start asks for a frame smaller than the controls.
    t_WindowSize(zel::kPreferencesWindow, -1, -1, -1, 200);
    t_WindowFront(zel::kPreferencesWindow);
    // The panel's size is the measure: the content height leaves out the window's chrome, while
    // the width is compared directly. The height of 200 asked for above must not win.
    const QSize panel = preferences->panelSize();
    EXPECT_EQ(preferences->contentHeight(), panel.height());
    EXPECT_EQ(preferences->width(), panel.width());
    // The controls start at the top of the content, also when a larger
    // window is asked for.
    for (int height : {preferences->height(), preferences->height() + 150}) {
        preferences->resize(preferences->width(), height);
        // Goes from the first label two parents up to the widget that holds the groups. Another
        // level of nesting in the window would make this look at the wrong widget.
        const QWidget* groups = preferences->findChild<QLabel*>()->parentWidget()->parentWidget();
        EXPECT_EQ(groups->geometry().top(), 0) << height;
    }

    const std::string help = CommandLineHelp();
    QStringList labels;
    for (const QLabel* label : preferences->findChildren<QLabel*>()) labels << label->text();
    // Each term must occur both in the help and in a label. Both are substring searches, so a
    // label may add a colon or other words.
    for (const char* term : {"Geschwindigkeit", "Stoppbits", "Parität", "Flusskontrolle", "Emulation"}) {
        EXPECT_NE(help.find(term), std::string::npos) << term;
        EXPECT_TRUE(labels.filter(QString::fromUtf8(term)).size() > 0) << term;
    }
}

}  // namespace
