// SPDX-License-Identifier: GPL-3.0-or-later
// The main and preferences windows over a controller whose ports come from a
// fake registry or a pseudo-terminal.
#include "support/qt/QtFixture.h"

#include "desktop/windows/MainWindow.h"
#include "desktop/windows/MonitorView.h"
#include "desktop/windows/NetworkPortDialog.h"
#include "desktop/windows/PlotterWindow.h"
#include "desktop/windows/PreferencesWindow.h"
#include "events/InputEvents.h"
#include "program/CommandLine.h"
#include "program/KeyHandling.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/lines/ModemLines.h"
#include "serial/monitor/LineLog.h"
#include "serial/settings/RememberedSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using zel::serial::InstallSettingsStore;
using zel::serial::MemorySettings;
using zel::serial::SendLineEnd;
using zel::serial::SettingsStore;
using zel::serial::SharedLineMonitor;

namespace {

using zel::qt::MainWindow;
using zel::qt::PreferencesWindow;

// The far end of a pseudo-terminal.
class FarEnd {
public:
    // Opens the controlling side of the terminal pair; the port under test opens the other side by
    // its path. If a step fails, path_ stays empty, which a test can assert. Non-blocking mode
    // keeps a read from stalling the event loop, and O_NOCTTY keeps the terminal from becoming the
    // test process's own.
    FarEnd() {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // The other side can be opened only after grantpt and unlockpt, so the path is published
        // last. ptsname returns a buffer that a later call may overwrite; the assignment copies
        // it.
        if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) path_ = ::ptsname(fd_);
    }
    ~FarEnd() { hangUp(); }
    const std::string& path() const { return path_; }
    // The descriptor does not block, so a full buffer could take fewer bytes than asked. The
    // strings of these tests are short, and a partial write counts as a failure.
    void write(std::string_view bytes) { EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Closing this side is what the port sees as its device going away. The -1 lets a test hang up
    // early and the destructor call this again without closing a descriptor twice.
    void hangUp() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // What arrived, read while the pump turns the event loop.
    std::string read(size_t count, const std::function<bool(const std::function<bool()>&)>& pump) {
        std::string got;
        // The pump calls this again and again until count bytes are there or it gives up, so the
        // result can be shorter than count. It can also be longer, since one read takes up to 256
        // bytes. Callers compare the whole string, which catches both.
        pump([&] {
            pollfd p{fd_, POLLIN, 0};
            // A timeout of 0 only looks and returns at once, leaving the waiting to the pump.
            // After hangUp the descriptor is -1, which poll ignores, so nothing is read.
            if (::poll(&p, 1, 0) > 0) {
                char buffer[256];
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0) got.append(buffer, static_cast<size_t>(n));
            }
            return got.size() >= count;
        });
        return got;
    }

private:
    int fd_ = -1;
    std::string path_;
};

// Modem lines that the test raises and lowers.
class SettableModemLines : public TamModemLineDriver {
public:
    // The descriptor is ignored and 0 reports success, so a pseudo-terminal, which has no modem
    // lines of its own, can show any combination the test sets.
    int getModemLines(int, int& bits) override {
        bits = bits_.load();
        return 0;
    }
    // Accepts a change of the output lines without doing anything; the bits returned above come
    // from set() alone.
    int setModemLines(int, int) override { return 0; }
    void set(int bits) { bits_ = bits; }

private:
    // Atomic, so that the test can change the lines while an open port is reading them.
    std::atomic<int> bits_{0};
};

// A desktop with window 0 and a serial controller whose device list the test owns. Tests either
// pick the fake device, which can be listed and configured but not opened, or open a FarEnd by its
// path for real traffic.
class ConnectionWindowsTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launchWithWindow0();
        registry = std::make_shared<TamFakeSerialDeviceRegistry>();
        // The device is plugged in before the manager exists, so it is part of the first list and
        // each test starts with one row in the port list.
        registry->addPresentDevice(TamFakeSerialDeviceRegistry::device("/dev/fakeUSB0", "usbserial-A1"));
        manager = TamSerialPortManager::createWithRegistry(registry);
        delegate->connectSerialController(manager);
        // Both windows belong to the delegate and are looked up once the controller is connected.
        // A failed assertion here makes GoogleTest skip the test body, so no test runs with null
        // pointers.
        main = qobject_cast<MainWindow*>(delegate->MainWindow);
        preferences = qobject_cast<PreferencesWindow*>(delegate->PreferencesWindow);
        ASSERT_TRUE(main && preferences);
    }
    void TearDown() override {
        // The local pointer keeps the port alive after the controller has let go of it. Closing
        // needs the event loop to turn, so waitUntilClosed is called with no wait of its own and
        // pumpUntil does the waiting.
        if (TamSerialPortPtr port = controller()->serialPort()) {
            controller()->setSerialPort(nullptr);
            EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        }
        delegate->disconnectSerialController();
        manager.reset();
        // The connection state and the receive buffer are shared by the whole process. What stays
        // in them would be seen by the next test.
        SerialConnection.PortId = -1;
        SerialConnection.setPort(nullptr);
        SerialReceiveBuffer.clear();
        DesktopTest::TearDown();
    }

    // Borrowed from the delegate, and valid until TearDown disconnects the controller.
    ZelTerminalController* controller() { return delegate->serialController().get(); }
    QStringList portLabels() {
        QStringList labels;
        for (int i = 0; i < main->portList()->count(); ++i) labels << main->portList()->itemText(i);
        return labels;
    }
    QString title() { return main->openCloseButton()->text(); }
    // The send line's text goes as typed keys: do what the main program does with them.
    static void typeQueuedKeys() {
        // A negative key means that the queue is empty. HandleKey is what turns the key into bytes
        // for the port, so without this step a sent line stays in the queue and nothing reaches
        // the far end.
        for (int64_t k; (k = t_NextKeyEvent()) >= 0;) HandleKey(k);
    }
    // Keys the sender queued meanwhile are typed while waiting.
    std::string readFar(FarEnd& far, size_t count) {
        return far.read(count, [](const std::function<bool()>& pred) {
            // Keys are typed before each look at the far end, so bytes they produce can be picked
            // up in the same or the next turn.
            return pumpUntil([&] {
                typeQueuedKeys();
                return pred();
            });
        });
    }
    // Qt emits activated only when a user picks an entry, not when the index is set by the
    // program. The signal is therefore emitted by hand to act as a user's choice.
    void choose(int index) {
        main->portList()->setCurrentIndex(index);
        emit main->portList()->activated(index);
    }

    // Kept beside the manager that reads it, so that a test can plug devices in and pull them out
    // while the windows are up.
    std::shared_ptr<TamFakeSerialDeviceRegistry> registry;
    std::shared_ptr<TamSerialPortManager> manager;
    MainWindow* main = nullptr;
    PreferencesWindow* preferences = nullptr;
};

TEST_F(ConnectionWindowsTest, PortListShowsNameAndNodeAndFollowsHotPlug) {
    EXPECT_EQ(portLabels(), QStringList{"usbserial-A1 (/dev/fakeUSB0)"});
    // A listed port is not a chosen one: nothing is selected until the user picks a row.
    EXPECT_EQ(main->portList()->currentIndex(), -1);

    registry->plugIn(TamFakeSerialDeviceRegistry::device("/dev/fakeACM0", "usbmodem14101"));
    // The news of a plugged device arrives through the event loop, so the list is polled while the
    // loop turns.
    ASSERT_TRUE(pumpUntil([&] { return portLabels().size() == 2; }));
    EXPECT_EQ(portLabels()[1], "usbmodem14101 (/dev/fakeACM0)");

    // Choosing a row hands the port to the controller but does not open it, which is why the
    // button offers to connect.
    choose(1);
    ASSERT_TRUE(controller()->serialPort());
    EXPECT_EQ(controller()->serialPort()->path(), "/dev/fakeACM0");
    EXPECT_EQ(title(), "Verbinden");

    // The first port goes: the selection stays on the second.
    registry->pullOut("/dev/fakeUSB0");
    // The chosen port moves from row 1 to row 0 when the first row goes, so the check compares its
    // text and not its index.
    ASSERT_TRUE(pumpUntil([&] { return portLabels().size() == 1; }));
    EXPECT_EQ(main->portList()->currentText(), "usbmodem14101 (/dev/fakeACM0)");
    EXPECT_EQ(title(), "Verbinden");

    // The selected one goes: nothing is selected and the button asks for a port.
    registry->pullOut("/dev/fakeACM0");
    ASSERT_TRUE(pumpUntil([&] { return portLabels().isEmpty(); }));
    EXPECT_FALSE(controller()->serialPort());
    EXPECT_EQ(title(), "Anschluss wählen");
}

TEST_F(ConnectionWindowsTest, PortListHearsTheListEmptiedAtExit) {
    ASSERT_EQ(portLabels().size(), 1);
    manager->cleanupPortsForExit();
    EXPECT_TRUE(portLabels().isEmpty());  // told at once, on this thread
}

// The connection window is never narrower than its controls: at its first
// size and made as small as it goes, every button, switch and label shows
// its whole text.
TEST_F(ConnectionWindowsTest, EveryControlOfTheConnectionWindowShowsItsWholeText) {
    main->show();
    // The rounds build on each other: the third sets a longer title and is then made small again,
    // so the minimum width must have grown with the title.
    for (const std::string when : {"at its first size", "made as small as it goes", "with a longer title"}) {
        SCOPED_TRACE(when);
        if (when == "with a longer title") main->setOpenCloseButtonTitle("Warte auf Gerät…");
        // The window's own minimum size stops the resize, so asking for 1 x 1 gives the smallest
        // window a user can reach.
        if (when != "at its first size") main->resize(1, 1);
        pump(std::chrono::milliseconds(20));
        int checked = 0;
        for (QWidget* w : main->findChildren<QWidget*>()) {
            // Check boxes and push buttons are both QAbstractButton, so these two casts cover the
            // controls that carry a text. The status line is left out, as are controls that are
            // hidden.
            const bool text = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w);
            if (!text || !w->isVisibleTo(main) || qobject_cast<QLabel*>(w) == main->statusLine()) continue;
            ++checked;
            // The minimum size hint is the width a control needs for its text, so a narrower
            // control would show it cut.
            EXPECT_GE(w->width(), w->minimumSizeHint().width())
                << w->metaObject()->className() << " " << w->property("text").toString().toStdString();
            // Inside the window, not cut off at its right edge.
            EXPECT_LE(w->mapTo(main, QPoint(w->width(), 0)).x(), main->width())
                << w->property("text").toString().toStdString();
        }
        // Guards against an empty loop: if the search found no controls, the checks above would
        // pass without having looked at anything.
        EXPECT_GT(checked, 8);
    }
}

// Not connected, the terminal window, the connection window and the About
// box carry titles of their own; the About box names the version.
TEST_F(ConnectionWindowsTest, TheWindowsAndTheAboutBoxCarryTitlesOfTheirOwn) {
    t_WindowTitle(0, "ZelTerminal");  // what window 0 says once a connection ended
    QAction* about = nullptr;
    // Searches the entries of each top-level menu of window 0 by their visible text; submenus are
    // not entered.
    for (QAction* menu : windowOf(0)->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->text() == QStringLiteral("Über ZelTerminal")) about = item;
    ASSERT_TRUE(about);
    QString aboutTitle, aboutText;
    QTimer answer;
    // The About box runs its own event loop, and trigger() returns only when the box is closed.
    // The timer fires inside that loop, notes title and text, and closes the box. It must be
    // started before the trigger, or the test would hang.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            aboutTitle = box->windowTitle();
            aboutText = box->text();
            box->close();
        }
    });
    answer.start(5);
    about->trigger();
    answer.stop();
    EXPECT_TRUE(aboutText.contains(QString::fromStdString(VersionLine()))) << aboutText.toStdString();
    const QStringList titles = {windowOf(0)->windowTitle(), main->windowTitle(), aboutTitle};
    // A set drops duplicates, so three different titles leave 3 entries and a shared one leaves 2.
    // That the About box was seen at all is proved by the version check before, as an empty title
    // would count as different too.
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), 3) << titles.join(" | ").toStdString();
}

// "Netzwerk-Anschluss… → Hinzufügen" while connected asks before the open
// connection is closed: kept, the new port only joins the list; or closed
// and the new port chosen.
TEST_F(ConnectionWindowsTest, AddingANetworkPortAsksBeforeClosingTheConnection) {
    // Settings kept in memory, so that the added ports can be checked and nothing is written to
    // the user's own settings.
    auto store = std::make_shared<SettingsStore>(std::make_shared<MemorySettings>());
    InstallSettingsStore(store);
    FarEnd far;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    ASSERT_TRUE(port);
    // The order matters: the first answer keeps the connection, so the second round finds it still
    // open and can close it.
    const struct {
        const char* answer;
        int serverPort;
        bool switched;
    } cases[] = {{"Nur zur Liste", 7100, false}, {"Trennen und wählen", 7101, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // True only in the first round. In the second the controller still has this port, and
        // another click on the button would disconnect it.
        if (controller()->serialPort() != port) {
            controller()->setSerialPort(port);
            main->openCloseButton()->click();
        }
        ASSERT_TRUE(pumpUntil([&] { return SerialConnection.connected(); }));
        QStringList asked;
        QTimer answer;
        // Two modal windows follow each other inside one click. A tick that finds the port dialog
        // fills it in and accepts it; a later tick finds the question and presses the button with
        // the wanted text.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = dynamic_cast<zel::qt::NetworkPortDialog*>(modal)) {
                dialog->hostField()->setText(QStringLiteral("127.0.0.1"));
                dialog->portField()->setValue(c.serverPort);
                // Entry 1 is raw TCP, which is why the name expected below starts with tcp.
                dialog->kindChoice()->setCurrentIndex(1);
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked << box->text();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QString::fromUtf8(c.answer)) button->click();
            }
        });
        answer.start(5);
        // Returns only after the dialog and the question are both answered, so the timer must
        // already be running.
        main->networkPortButton()->click();
        answer.stop();
        const std::string url = "tcp://127.0.0.1:" + std::to_string(c.serverPort);
        // Exactly one question: a second one would show up here as a second text.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QString::fromStdString(port->name()))) << asked[0].toStdString();
        // A network port has no separate name, so the list label repeats its address in the
        // brackets where a device shows its node.
        EXPECT_TRUE(portLabels().contains(QString::fromStdString(url + " (" + url + ")")));
        EXPECT_EQ(store->networkPorts().back(), url);
        ASSERT_TRUE(controller()->serialPort());
        // The new port joins the list and the store with either answer; which port the controller
        // holds is what the answer decides.
        EXPECT_EQ(controller()->serialPort()->path(), c.switched ? url : far.path());
        if (!c.switched) {
            EXPECT_TRUE(port->isOpen());
            EXPECT_TRUE(SerialConnection.connected());
        }
        // Closing takes some turns of the event loop. In the kept case the condition is true at
        // once.
        EXPECT_TRUE(pumpUntil([&] { return port->isOpen() != c.switched; }));
    }
    // The port is let go first, while the store is still installed.
    controller()->setSerialPort(nullptr);
    InstallSettingsStore(nullptr);
}

TEST_F(ConnectionWindowsTest, ButtonTitleCycleSendAndUnplugWithAPseudoTerminal) {
    FarEnd far;
    ASSERT_FALSE(far.path().empty());
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    ASSERT_TRUE(port);
    controller()->setSerialPort(port);
    // Opened by its path, the port is listed although the registry does not know it.
    EXPECT_EQ(portLabels().size(), 2);
    // The fake device keeps row 0; the port opened by its path is added behind it and selected.
    EXPECT_EQ(main->portList()->currentIndex(), 1);
    EXPECT_EQ(title(), "Verbinden");

    // Old text in the view, so that the empty view after connecting shows that opening cleared it.
    main->receivedDataTextView()->setPlainText("alt");
    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Trennen"; }));
    EXPECT_TRUE(SerialConnection.connected());
    EXPECT_TRUE(main->receivedDataTextView()->toPlainText().isEmpty());

    // Without a line end the far end must receive exactly the characters typed.
    main->lineEndChoice()->setCurrentIndex(static_cast<int>(SendLineEnd::None));
    // The word is 6 bytes in UTF-8 but 4 in Latin-1, so the four bytes read below show the
    // conversion: g, r, FC, DF.
    main->sendTextField()->setText(QStringLiteral("grüß"));
    main->sendButton()->click();
    typeQueuedKeys();
    EXPECT_EQ(readFar(far, 4), "gr\xfc\xdf");  // the emulation's own set: Latin-1
    main->sendTextField()->setText(QStringLiteral("x"));
    // The signal that the Return key causes in the field, as a second way to send beside the
    // button.
    emit main->sendTextField()->returnPressed();
    typeQueuedKeys();
    EXPECT_EQ(readFar(far, 1), "x");

    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Verbinden"; }));
    EXPECT_FALSE(SerialConnection.connected());

    // Opened a second time after a normal close, so the port object must be reusable and the
    // hang-up below meets a live connection.
    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Trennen"; }));
    far.hangUp();
    // A path like a device: waited for, to be opened again when it is back;
    // the list shows the port waited for, not "Kein Anschluss gewählt".
    ASSERT_TRUE(pumpUntil([&] { return title() == "Warte auf Gerät…"; }));
    // The controller holds no port while it waits. The test's own pointer keeps the object alive,
    // so its label can still be compared with the list.
    EXPECT_FALSE(controller()->serialPort());
    EXPECT_EQ(main->portList()->currentText().toStdString(), zel::qt::portLabel(*port).toStdString());
    EXPECT_TRUE(pumpUntil([&] { return !SerialConnection.connected(); }));
}

TEST_F(ConnectionWindowsTest, AFailedOpenShowsUnderThePortListUntilAnOpenSucceeds) {
    EXPECT_FALSE(main->statusLine()->isVisibleTo(main));
    choose(0);  // a device of the fake registry: no node behind it
    // The open fails within the click, so the message can be checked at once without turning the
    // event loop.
    main->openCloseButton()->click();
    EXPECT_TRUE(main->statusLine()->isVisibleTo(main));
    EXPECT_EQ(main->statusLine()->text(), "Gerät /dev/fakeUSB0 nicht gefunden – ist es angeschlossen?");
    EXPECT_EQ(title(), "Verbinden");

    FarEnd far;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    ASSERT_TRUE(port);
    // The message belonged to another port. A successful open takes it away all the same, and both
    // the visibility and the text are reset.
    controller()->setSerialPort(port);
    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Trennen"; }));
    EXPECT_FALSE(main->statusLine()->isVisibleTo(main));
    EXPECT_TRUE(main->statusLine()->text().isEmpty());
}

TEST_F(ConnectionWindowsTest, LineMonitorAndSendLineWithAPseudoTerminal) {
    auto store = std::make_shared<SettingsStore>(std::make_shared<MemorySettings>());
    InstallSettingsStore(store);
    // Removes the store in its destructor, so it also happens when an ASSERT leaves the test
    // early. Declared before the far end and the port, it is destroyed after them, and both still
    // have a store while they go.
    struct Uninstall {
        ~Uninstall() { InstallSettingsStore(nullptr); }
    } uninstall;
    FarEnd far;
    ASSERT_FALSE(far.path().empty());
    const TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    controller()->setSerialPort(port);
    // The monitor refreshes only while its window is visible, as the hidden case further down
    // shows; without this line nothing would appear in it.
    main->show();
    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Trennen"; }));
    zel::qt::MonitorView* monitor = main->monitor();
    const auto shown = [&] { return monitor->textView()->toPlainText(); };
    // Polls the shown text for a regular expression, so dots and brackets in the patterns need
    // escaping. It returns false when the text does not appear in time.
    const auto shows = [&](const QString& pattern) {
        return pumpUntil([&] { return shown().contains(QRegularExpression(pattern)); });
    };
    // The colour of the text run holding needle.
    const auto colourOf = [&](const QString& needle) {
        // charFormat() describes the character before the cursor. Placing the cursor at the end of
        // the match therefore gives the format of the needle's last character, not of what follows
        // it.
        QTextDocument* doc = monitor->textView()->document();
        const QTextCursor found = doc->find(needle);
        QTextCursor at(doc);
        at.setPosition(found.selectionEnd());
        return at.charFormat().foreground().color();
    };
    const QString stamp = QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}");

    // Received: with its time, in the text colour.
    far.write("OK\r\n");
    ASSERT_TRUE(shows(stamp + " ← OK<CR><LF>")) << shown().toStdString();
    EXPECT_NE(colourOf("OK<CR>"), zel::qt::MonitorView::kSentColour);

    // The send line: Return sends text and the line end, clears the field, keeps the entry.
    main->lineEndChoice()->setCurrentIndex(static_cast<int>(SendLineEnd::CR));
    main->sendTextField()->setText(QStringLiteral("ATI"));
    emit main->sendTextField()->returnPressed();
    typeQueuedKeys();
    // Three letters and the chosen carriage return make four bytes; the field is emptied
    // afterwards because keeping is still off.
    EXPECT_EQ(readFar(far, 4), "ATI\r");
    EXPECT_TRUE(main->sendTextField()->text().isEmpty());
    ASSERT_TRUE(shows(stamp + " → ATI<CR>")) << shown().toStdString();
    EXPECT_EQ(colourOf("ATI<CR>"), zel::qt::MonitorView::kSentColour);

    // Hex: malformed is marked and not sent; well-formed goes exactly, bytes that are no UTF-8 included.
    main->hexToggle()->setChecked(true);
    // The second group has one digit and is no whole byte. sendLine() refuses, and the text stays
    // in the field so that it can be corrected.
    main->sendTextField()->setText(QStringLiteral("41 5"));
    EXPECT_TRUE(main->fieldMarkedMalformed());
    EXPECT_FALSE(main->sendLine());
    EXPECT_EQ(main->sendTextField()->text(), "41 5");
    // With keeping on, the text must still be in the field after it was sent, unlike the line
    // before.
    main->keepToggle()->setChecked(true);
    // Digits may be grouped freely: this is 41, FF and 0D. CR is still chosen as the line end, yet
    // the far end gets three bytes and not four, so hex goes out exactly as typed.
    main->sendTextField()->setText(QStringLiteral("41ff 0d"));
    EXPECT_FALSE(main->fieldMarkedMalformed());
    EXPECT_TRUE(main->sendLine());
    typeQueuedKeys();
    EXPECT_EQ(readFar(far, 3), "A\xff\r");
    EXPECT_EQ(main->sendTextField()->text(), "41ff 0d");

    // History: Up walks back through what was sent, Down returns.
    const auto press = [&](Qt::Key key) {
        // The event goes straight to the field, and the field's text afterwards is the result of
        // the key.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(main->sendTextField(), &event);
        return main->sendTextField()->text();
    };
    // The unsent text must survive the walk: two steps up reach the older entry, two steps down
    // pass the newer one and come back to the draft. The refused hex line is not in the history.
    main->sendTextField()->setText(QStringLiteral("draft"));
    EXPECT_EQ(press(Qt::Key_Up), "41ff 0d");
    EXPECT_EQ(press(Qt::Key_Up), "ATI");
    EXPECT_EQ(press(Qt::Key_Down), "41ff 0d");
    EXPECT_EQ(press(Qt::Key_Down), "draft");

    // Hex and both: the dump beside the text. Sent within the gap, the bytes
    // continue the burst of "ATI<CR>", whose piece the view may have taken.
    monitor->modeChoice()->setCurrentIndex(1);
    // Three layouts are accepted: the three bytes alone at offset 0000, the same at 0004 behind
    // the four of the earlier line, or all seven in one row. The padding keeps the text column in
    // place: 8 characters and 41 spaces, or 20 and 29, make 49 either way.
    ASSERT_TRUE(shows("  000[04]  41 FF 0D {41}A\\.\\.|  0000  41 54 49 0D 41 FF 0D {29}ATI\\.A\\.\\."))
        << shown().toStdString();
    // This mode keeps the text row and puts its dump below it.
    monitor->modeChoice()->setCurrentIndex(2);
    ASSERT_TRUE(shows(stamp + " ← OK<CR><LF>\n  0000  4F 4B 0D 0A")) << shown().toStdString();
    // This entry leaves only the received lines, so the sent one disappears while the answer
    // stays.
    monitor->filterChoice()->setCurrentIndex(1);
    ASSERT_TRUE(pumpUntil([&] { return !shown().contains("ATI"); }));
    EXPECT_TRUE(shown().contains("OK<CR>"));
    // Back to the first filter and mode, because the checks below, the saved file included, expect
    // the plain text with both directions.
    monitor->filterChoice()->setCurrentIndex(0);
    monitor->modeChoice()->setCurrentIndex(0);

    // Paused: recorded, not shown until resumed.
    monitor->pauseButton()->click();
    EXPECT_FALSE(monitor->refreshing());
    far.write("LATE");
    // Waits for the bytes in the shared record rather than in the view. Without this the next
    // check could pass merely because nothing had arrived yet.
    ASSERT_TRUE(pumpUntil([&] {
        const auto all = SharedLineMonitor().all();
        return !all.empty() && all.back().bytes == "LATE";
    }));
    EXPECT_FALSE(shown().contains("LATE"));
    // The same button resumes, and the view then catches up with what was recorded during the
    // pause.
    monitor->pauseButton()->click();
    ASSERT_TRUE(shows(stamp + " ← LATE"));

    // Hidden, the view takes nothing.
    main->hide();
    EXPECT_FALSE(monitor->refreshing());
    main->show();
    EXPECT_TRUE(monitor->refreshing());

    // Saved as shown; cleared.
    QTemporaryDir dir;
    const QString path = dir.filePath("monitor.txt");
    ASSERT_TRUE(monitor->saveTo(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The hex bytes sent within the gap may have joined the burst of "ATI<CR>".
    EXPECT_TRUE(text.contains(QRegularExpression(stamp + " → ATI<CR>(A<FF><CR>)?\n"))) << text.toStdString();
    // The directory does not exist, and the failure must be reported by the return value.
    EXPECT_FALSE(monitor->saveTo(dir.filePath("missing/monitor.txt")));
    monitor->clearButton()->click();
    EXPECT_TRUE(shown().isEmpty());
    // Clearing empties the shared record too, not just the view, so the old lines cannot come back
    // with the next refresh.
    EXPECT_EQ(SharedLineMonitor().recordCount(), 0u);

    // Line end and history belong to the port.
    const int lf = static_cast<int>(SendLineEnd::LF);
    main->lineEndChoice()->setCurrentIndex(lf);
    // Setting the index shows the entry; the signal stands for the user's choice, which is what
    // gets remembered for the port.
    emit main->lineEndChoice()->activated(lf);
    // Another port has its own history, still empty, and its own line end. Choosing it must not
    // show what was kept for the pseudo-terminal.
    choose(0);
    EXPECT_TRUE(main->sendHistory().entries().empty());
    EXPECT_EQ(main->lineEndChoice()->currentIndex(), static_cast<int>(SendLineEnd::CR));
    controller()->setSerialPort(port);
    // Coming back restores both, with the oldest entry first.
    EXPECT_EQ(main->sendHistory().entries(), (std::deque<std::string>{"ATI", "41ff 0d"}));
    EXPECT_EQ(main->lineEndChoice()->currentIndex(), lf);
}

// Without a port the preferences show the defaults for the next port, to be
// changed there (not greyed); the line indicators, which no port drives, are.
TEST_F(ConnectionWindowsTest, WithoutAPortThePreferencesShowTheDefaultsForTheNextPort) {
    preferences->refresh();
    EXPECT_TRUE(preferences->speed()->isEnabled());
    EXPECT_TRUE(preferences->checkBox("Tastatur-Echo")->isEnabled());
    EXPECT_TRUE(preferences->emulation()->isEnabled());
    EXPECT_FALSE(preferences->indicator("CTS")->isEnabled());
    EXPECT_TRUE(preferences->windowTitle().contains("Voreinstellungen")) << preferences->windowTitle().toStdString();
    EXPECT_EQ(preferences->speed()->currentText(), "19200");
    // With a port chosen the window is titled for it and shows its values: the speed changes from
    // the general 19200 to 115200.
    choose(0);
    preferences->refresh();
    EXPECT_EQ(preferences->windowTitle(), "Einstellungen");
    EXPECT_TRUE(preferences->speed()->isEnabled());
    EXPECT_TRUE(preferences->checkBox("Tastatur-Echo")->isEnabled());
    // The device-name defaults of a usbserial adapter show.
    EXPECT_EQ(preferences->speed()->currentText(), "115200");
    EXPECT_EQ(preferences->speed()->count(), 18);
    EXPECT_TRUE(preferences->checkBox("LF nach CR ignorieren")->isChecked());
    EXPECT_EQ(preferences->fontColor()->currentText(), "Grün");
    EXPECT_EQ(preferences->emulation()->currentText(), "ZelTerminal");
    EXPECT_EQ(preferences->flowControl()->currentText(), "Keine");
}

TEST_F(ConnectionWindowsTest, EverySwitchSetsItsProperty) {
    choose(0);
    preferences->refresh();
    TamSerialPortPtr port = controller()->serialPort();
    ASSERT_TRUE(port);
    // A label as the user sees it and the getter of the property it must change, so that one loop
    // can check each switch.
    struct Case {
        const char* label;
        bool (TamSerialPort::*get)() const;
    };
    const Case cases[] = {
        {"RTS", &TamSerialPort::RTS},
        {"DTR", &TamSerialPort::DTR},
        {"Echo durch den Treiber", &TamSerialPort::shouldEchoReceivedData},
        {"Tastatur-Echo", &TamSerialPort::shouldEchoKeyboardData},
        {"Steuerzeichen anzeigen", &TamSerialPort::showCtrlCharacters},
        {"LF nach CR ignorieren", &TamSerialPort::ignoreCRLF},
        {"LF als CR", &TamSerialPort::makeLFCR},
        {"CR nur an den Zeilenanfang", &TamSerialPort::crMovesToColumnOne},
        {"24 Zeilen wie das Original", &TamSerialPort::twentyFourLines},
        {"Tasten wie das Original", &TamSerialPort::originalKeys},
        {"Kein Umbruch am Zeilenende", &TamSerialPort::noWrapAtMargin},
        {"ZMODEM ohne Nachfrage", &TamSerialPort::zmodemWithoutAsking},
        {"Kopie auf den Drucker", &TamSerialPort::dumpPrinter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QCheckBox* box = preferences->checkBox(QString::fromUtf8(c.label));
        ASSERT_TRUE(box);
        // Read from the port and not assumed, since some switches start ticked. The box must agree
        // with the port before it is touched.
        const bool before = (port.get()->*c.get)();
        EXPECT_EQ(box->isChecked(), before);
        box->click();
        EXPECT_EQ((port.get()->*c.get)(), !before);
        // The second click tests the way back and also restores the port, so no case depends on
        // the one before.
        box->click();
        EXPECT_EQ((port.get()->*c.get)(), before);
    }
    // The update handler copies the keyboard echo into the connection state.
    preferences->checkBox("Tastatur-Echo")->click();
    EXPECT_TRUE(SerialConnection.EchoKeyboard.load());
    preferences->checkBox("Tastatur-Echo")->click();
    EXPECT_FALSE(SerialConnection.EchoKeyboard.load());
}

TEST_F(ConnectionWindowsTest, EveryChoiceSetsItsProperty) {
    choose(0);
    preferences->refresh();
    TamSerialPortPtr port = controller()->serialPort();
    ASSERT_TRUE(port);
    // Entries are found by text, so the test does not depend on their order. A missing entry gives
    // -1 and fails. As with choose(), the signal is emitted by hand to stand for a user's pick.
    auto pick = [](QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    pick(preferences->speed(), "14745600");
    EXPECT_EQ(port->baudRate(), 14745600u);
    pick(preferences->stopBits(), "2");
    EXPECT_EQ(port->numberOfStopBits(), 2u);
    pick(preferences->parity(), "Ungerade");
    EXPECT_EQ(port->parity(), unsigned(TamSerialPortParityOdd));
    pick(preferences->parity(), "Gerade");
    EXPECT_EQ(port->parity(), unsigned(TamSerialPortParityEven));
    // A colour runs the colour handler: the colour commands wait in the receive buffer.
    const size_t pending = SerialReceiveBuffer.size();
    pick(preferences->fontColor(), "Orange");
    EXPECT_EQ(port->fontColor(), "Orange");
    EXPECT_EQ(SerialReceiveBuffer.size(), pending + 6);
    pick(preferences->backgroundColor(), "Weiß");
    EXPECT_EQ(port->backgroundColor(), "Weiß");
    EXPECT_EQ(SerialReceiveBuffer.size(), pending + 12);
    pick(preferences->emulation(), "DEC VT52");
    EXPECT_EQ(port->terminalEmulation(), "DEC VT52");
    // The emulation's own character set until one is chosen.
    EXPECT_EQ(preferences->charset()->currentText(), "Latin-1");
    // The choice must reach the port and also SerialConnection, where the character set for
    // sending is read.
    pick(preferences->charset(), "UTF-8");
    EXPECT_EQ(port->charset(), "UTF-8");
    EXPECT_EQ(SerialConnection.SendCharset.load(), zel::emulation::Charset::Utf8);

    // "Wie das Original" ticks every box of the real VT52.
    preferences->originalButton()->click();
    for (const char* label : {"CR nur an den Zeilenanfang", "24 Zeilen wie das Original", "Tasten wie das Original",
                              "Kein Umbruch am Zeilenende"}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(preferences->checkBox(QString::fromUtf8(label))->isChecked());
    }
    EXPECT_TRUE(port->originalKeys());
    EXPECT_TRUE(port->noWrapAtMargin());

    // A choice of flow control and the three flags it must leave on the port.
    struct Flow {
        const char* choice;
        bool rtscts, dtrdsr, dcd;
    };
    // The choices follow each other on one port, so each row also shows that the one before was
    // switched off. The last row clears the flags altogether.
    for (const Flow& f : {Flow{"RTS/CTS", true, false, false}, Flow{"DTR/DSR", false, true, false},
                          Flow{"DCD", false, false, true}, Flow{"Keine", false, false, false}}) {
        SCOPED_TRACE(f.choice);
        pick(preferences->flowControl(), QString::fromUtf8(f.choice));
        EXPECT_EQ(port->usesRTSCTSFlowControl(), f.rtscts);
        EXPECT_EQ(port->usesDTRDSRFlowControl(), f.dtrdsr);
        EXPECT_EQ(port->usesDCDOutputFlowControl(), f.dcd);
    }
}

// Picking ANSI/VT100 gives what -t ansi gives: a VT100's 24 lines (the
// controller fits the screen to the setting); a vintage emulation picked
// after it has the whole window again.
TEST_F(ConnectionWindowsTest, PickingAnEmulationBringsItsLines) {
    choose(0);
    preferences->refresh();
    TamSerialPortPtr port = controller()->serialPort();
    ASSERT_TRUE(port);
    auto pick = [&](const char* emulation) {
        const int index = preferences->emulation()->findText(QString::fromUtf8(emulation));
        ASSERT_GE(index, 0) << emulation;
        preferences->emulation()->setCurrentIndex(index);
        emit preferences->emulation()->activated(index);
    };
    QCheckBox* lines = preferences->checkBox("24 Zeilen wie das Original");
    ASSERT_TRUE(lines);
    // Starts from an emulation that uses the whole window, so the 24 lines seen next can only come
    // from picking ANSI/VT100.
    pick("DEC VT52");
    EXPECT_FALSE(port->twentyFourLines());

    pick("ANSI/VT100");
    EXPECT_TRUE(port->twentyFourLines());
    EXPECT_TRUE(lines->isChecked());
    pick("DEC VT52");
    EXPECT_FALSE(port->twentyFourLines());
    EXPECT_FALSE(lines->isChecked());

    // Lines chosen against the emulation stay with the next one.
    lines->click();  // 24 for the VT52
    // Unlike the change from ANSI/VT100 above, where the 24 lines came with the emulation and left
    // with it, this setting was made by the user and must survive the pick.
    pick("ADM-3A");
    EXPECT_TRUE(port->twentyFourLines());
}

TEST_F(ConnectionWindowsTest, TypedSpeedsOutsideTheListAndBadEntries) {
    choose(0);
    preferences->refresh();
    TamSerialPortPtr port = controller()->serialPort();
    ASSERT_TRUE(port);
    struct Case {
        const char* typed;
        uint32_t rate;  // what the port runs at afterwards
        const char* shown;
    };
    // The rows run in order on one port. A refused entry therefore expects the speed of the last
    // accepted row, and the field must show that speed again. 4294967295 is the largest 32-bit
    // value and is taken; one more no longer fits and is refused.
    const Case cases[] = {
        {"250000", 250000, "250000"},
        {"31250", 31250, "31250"},
        {"0", 31250, "31250"},           // no speed: the old one stays
        {"4294967296", 31250, "31250"},  // beyond 32 bits
        {"4294967295", 4294967295u, "4294967295"},
        {"", 4294967295u, "4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Setting the text alone does not say that the user has finished typing, so the signal for
        // that is emitted by hand.
        preferences->speed()->setEditText(QString::fromUtf8(c.typed));
        emit preferences->speed()->lineEdit()->editingFinished();
        EXPECT_EQ(port->baudRate(), c.rate);
        EXPECT_EQ(preferences->speed()->currentText(), QString::fromUtf8(c.shown));
    }
}

TEST_F(ConnectionWindowsTest, ModemLineIndicatorsFollowTheOpenPort) {
    FarEnd far;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    ASSERT_TRUE(port);
    auto lines = std::make_shared<SettableModemLines>();
    // Installed before the port is opened, so that the open port reads its lines from the test
    // from the start.
    port->setModemLineDriver(lines);
    controller()->setSerialPort(port);
    preferences->show();
    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Trennen"; }));

    struct Case {
        int bits;
        bool cts, dsr, dcd;
    };
    // The last row drops the lines again, so an indicator that only ever switches on would fail.
    const Case cases[] = {
        {TamModemLineCTS, true, false, false},
        {TamModemLineDSR | TamModemLineDCD, false, true, true},
        {0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        lines->set(c.bits);
        // The indicators follow the port with a delay. The three are compared together, so a
        // moment in which just one of them has changed does not count as done.
        EXPECT_TRUE(pumpUntil([&] {
            return preferences->indicator("CTS")->isChecked() == c.cts &&
                   preferences->indicator("DSR")->isChecked() == c.dsr &&
                   preferences->indicator("DCD")->isChecked() == c.dcd;
        }));
    }
    preferences->hide();
}

TEST_F(ConnectionWindowsTest, EveryPreferenceControlIsInsideTheWindow) {
    preferences->show();
    // The positions are final only after the layout has run, which takes a few turns of the event
    // loop.
    pump(std::chrono::milliseconds(20));
    QWidget* content = preferences->content();
    for (QWidget* control : content->findChildren<QWidget*>()) {
        if (!qobject_cast<QComboBox*>(control) && !qobject_cast<QCheckBox*>(control)) continue;
        SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
        // A control's own position is relative to its direct parent, which may be a nested
        // container. It is mapped to the content first, so that both rectangles use the same
        // coordinates.
        EXPECT_TRUE(content->rect().contains(QRect(control->mapTo(content, QPoint(0, 0)), control->size())));
    }
    preferences->hide();
}

TEST_F(ConnectionWindowsTest, TheDesktopBellNeverStopsTheMainThread) {
    // With or without an audio device here, ringing returns at once, also
    // while a bell is still sounding.
    for (int i = 0; i < 3; ++i) delegate->desktop().beep();
    bool turned = false;
    // A timer of 0 ms runs only when the event loop turns, so the flag shows that the main thread
    // came back from the three rings.
    QTimer::singleShot(0, [&turned] { turned = true; });
    EXPECT_TRUE(pumpUntil([&turned] { return turned; }));
}

TEST_F(ConnectionWindowsTest, ModemLineIndicatorsAreNotForTheUser) {
    for (const char* line : {"CTS", "DSR", "DCD"}) {
        SCOPED_TRACE(line);
        QCheckBox* box = preferences->indicator(QString::fromUtf8(line));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isChecked());
        // The indicator is a check box, which a click would toggle. With this attribute mouse
        // events pass it by, so it shows the line and nothing else.
        EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

}  // namespace

TEST_F(ConnectionWindowsTest, ANetworkPortJoinsTheListIsRememberedAndRawTcpGreysTheLineSettings) {
    auto store = std::make_shared<SettingsStore>(std::make_shared<MemorySettings>());
    InstallSettingsStore(store);
    // What the dialog makes of its fields, as --port would name it.
    zel::qt::NetworkPortDialog dialog(main);
    // Kind 0 gives an RFC 2217 name and kind 1 a raw TCP one. The host is put in lower case, an
    // IPv6 host gets its brackets if they are missing, and an empty host or one with a space gives
    // no name.
    const struct {
        const char* host;
        int port, kind;
        std::optional<std::string> name;
    } entries[] = {
        {"Lab-Pi", 2000, 0, "rfc2217://lab-pi:2000"},
        {"[::1]", 7000, 1, "tcp://[::1]:7000"},
        {"::1", 7000, 1, "tcp://[::1]:7000"},
        {"", 2000, 0, std::nullopt},
        {"a b", 2000, 0, std::nullopt},
    };
    for (const auto& e : entries) {
        dialog.hostField()->setText(QString::fromUtf8(e.host));
        dialog.portField()->setValue(e.port);
        dialog.kindChoice()->setCurrentIndex(e.kind);
        EXPECT_EQ(dialog.portName(), e.name) << e.host;
    }

    // Adding a port also chooses it: the controller holds it afterwards, though nothing has been
    // opened.
    ASSERT_TRUE(main->addNetworkPort("tcp://127.0.0.1:7000"));
    // A malformed name is refused. The stored list checked below has one entry, so it left no
    // trace there.
    EXPECT_FALSE(main->addNetworkPort("tcp://no port"));
    EXPECT_TRUE(portLabels().contains("tcp://127.0.0.1:7000 (tcp://127.0.0.1:7000)"))
        << portLabels().join(", ").toStdString();
    ASSERT_TRUE(controller()->serialPort());
    EXPECT_EQ(controller()->serialPort()->path(), "tcp://127.0.0.1:7000");
    EXPECT_EQ(store->networkPorts(), std::vector<std::string>{"tcp://127.0.0.1:7000"});
    // The key under which the port's settings are kept: the two slashes of the name become
    // underscores, as a slash would divide the key.
    EXPECT_EQ(store->lastPortKey(), "net/tcp:__127.0.0.1:7000");

    preferences->refresh();
    // A raw TCP connection carries bytes and nothing about the line, so these four are greyed and
    // the tool tip tells why. The emulation works on the received bytes and stays available.
    for (QComboBox* line :
         {preferences->speed(), preferences->stopBits(), preferences->parity(), preferences->flowControl()}) {
        EXPECT_FALSE(line->isEnabled());
        EXPECT_TRUE(line->toolTip().contains("TCP-Anschluss")) << line->toolTip().toStdString();
    }
    EXPECT_TRUE(preferences->emulation()->isEnabled());

    // An RFC 2217 port offers them again.
    ASSERT_TRUE(main->addNetworkPort("rfc2217://127.0.0.1:7001"));
    preferences->refresh();
    EXPECT_TRUE(preferences->speed()->isEnabled());
    EXPECT_TRUE(preferences->speed()->toolTip().isEmpty());
    // The stored list keeps the order in which the ports were added.
    EXPECT_EQ(store->networkPorts(), (std::vector<std::string>{"tcp://127.0.0.1:7000", "rfc2217://127.0.0.1:7001"}));
    InstallSettingsStore(nullptr);
}

// Lines from a far end on a pseudo-terminal: the monitor's "Zeilen" rows
// with sent lines between them, the text log, and the plotter, which takes
// nothing while closed and catches up when shown again.
TEST_F(ConnectionWindowsTest, LinesReachTheMonitorTheLogAndThePlotter) {
    auto store = std::make_shared<SettingsStore>(std::make_shared<MemorySettings>());
    InstallSettingsStore(store);
    struct Uninstall {
        // The line log is shared by the process like the settings store. Stopping it in a
        // destructor keeps a failed test from leaving it writing into the next one.
        ~Uninstall() {
            InstallSettingsStore(nullptr);
            zel::serial::SharedLineLog().stop();
        }
    } uninstall;
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("lines.log"));
    // Started before the port is opened, so that the first received line is in the log as well.
    ASSERT_TRUE(zel::serial::SharedLineLog().start(logPath.toStdString()));
    FarEnd far;
    ASSERT_FALSE(far.path().empty());
    controller()->setSerialPort(TamSerialPort::serialPortWithPath(far.path()));
    main->show();
    main->openCloseButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return title() == "Trennen"; }));
    zel::qt::MonitorView* monitor = main->monitor();
    monitor->modeChoice()->setCurrentText(QStringLiteral("Zeilen"));
    const auto shown = [&] { return monitor->textView()->toPlainText(); };
    const QString stamp = QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}");

    // The second line is split over two writes in the middle of a word. It must still appear as
    // one row, so lines are put together across reads.
    far.write("boot\r\nte");
    far.write("mp:21,hum:40\r\n");
    // Sent once the answer is shown, as a user would: the reader may take the far end's bytes later.
    ASSERT_TRUE(pumpUntil([&] { return shown().contains(QStringLiteral("temp:21,hum:40")); })) << shown().toStdString();
    main->lineEndChoice()->setCurrentIndex(static_cast<int>(SendLineEnd::CR));
    main->sendTextField()->setText(QStringLiteral("ATI"));
    emit main->sendTextField()->returnPressed();
    typeQueuedKeys();
    EXPECT_EQ(readFar(far, 4), "ATI\r");
    // Ends with LF alone while the lines before ended with CR LF; both count as one line end,
    // without an empty row between.
    far.write("temp:22,hum:41\n");
    // Anchored at both ends, so the view must hold exactly these four rows in this order, the sent
    // one between the two answers.
    const QRegularExpression rows(
        QStringLiteral("^%1 ← boot\n%1 ← temp:21,hum:40\n%1 → ATI\n%1 ← temp:22,hum:41$").arg(stamp));
    ASSERT_TRUE(pumpUntil([&] { return rows.match(shown()).hasMatch(); })) << shown().toStdString();
    // Times now count from the row before. The first row has none before it and shows zero.
    monitor->sincePreviousToggle()->setChecked(true);
    EXPECT_TRUE(shown().startsWith(QStringLiteral("+0.000 ← boot"))) << shown().toStdString();

    // The log has the received lines only, each with its date and time.
    const auto logText = [&] {
        // Opened anew on each call, because the file grows while the test waits. An unreadable
        // file gives an empty text, which does not match, so the wait goes on.
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Three lines and no more: the sent ATI would be a fourth and has no place in the pattern.
    const QRegularExpression logged(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d %1 (boot|temp:21,hum:40|temp:22,hum:41)\n){3}$").arg(stamp));
    EXPECT_TRUE(pumpUntil([&] { return logged.match(logText()).hasMatch(); })) << logText().toStdString();

    // The plotter takes what came before it opened, a curve per label.
    zel::qt::PlotterWindow* plotter = zel::qt::showPlotter();
    ASSERT_TRUE(plotter);
    EXPECT_TRUE(plotter->refreshing());
    // The curves follow the order of the labels in the lines. The line "boot" has no label and
    // value, so it gives no curve.
    EXPECT_TRUE(pumpUntil([&] {
        return plotter->legendNames() == QStringList({"temp", "hum"});
    })) << plotter->legendNames().join(',').toStdString();
    // A curve that does not exist yet counts as empty, so the function can be polled before the
    // first line has been taken.
    const auto points = [&](size_t curve) {
        return curve < plotter->data().curves().size() ? plotter->data().curves()[curve].points.size() : 0;
    };
    // The values 21 and 22, both received before the plotter was opened.
    EXPECT_EQ(points(0), 2u);

    // Closed, it does nothing; shown again, it has the lines of meanwhile.
    plotter->close();
    EXPECT_FALSE(plotter->refreshing());
    far.write("temp:23,hum:42\n");
    ASSERT_TRUE(pumpUntil([&] { return shown().contains(QStringLiteral("temp:23")); }));
    // The monitor has already shown the new line, so it has certainly arrived, and the closed
    // plotter has still not taken it.
    EXPECT_EQ(points(0), 2u);
    zel::qt::showPlotter();
    // Both curves get the missed value: 23 for the first and 42 for the second.
    EXPECT_TRUE(pumpUntil([&] { return points(0) == 3u && points(1) == 3u; }));

    // Paused, nothing is taken; the CSV has a column per curve.
    plotter->pauseButton()->click();
    EXPECT_FALSE(plotter->refreshing());
    // Carries just one of the two labels. It is held back by the pause and so must be missing from
    // the file saved below.
    far.write("temp:24\n");
    ASSERT_TRUE(pumpUntil([&] { return shown().contains(QStringLiteral("temp:24")); }));
    EXPECT_EQ(points(0), 3u);
    const QString csvPath = dir.filePath(QStringLiteral("plot.csv"));
    ASSERT_TRUE(plotter->saveCsv(csvPath));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList csvLines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    // A header and the three lines taken before the pause. Empty parts are skipped, so the line
    // break at the end does not count.
    ASSERT_EQ(csvLines.size(), 4);
    EXPECT_EQ(csvLines[0], "Zeit,temp,hum");
    EXPECT_TRUE(csvLines[3].endsWith(",23,42")) << csvLines[3].toStdString();
    plotter->pauseButton()->click();
    // After the pause the held line adds the fourth point to the first curve.
    EXPECT_TRUE(pumpUntil([&] { return points(0) == 4u; }));
    plotter->close();
}
