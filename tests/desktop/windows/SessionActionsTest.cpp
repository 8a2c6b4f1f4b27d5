// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own "Ablage" items: the send-file dialog and the session
// capture, on Qt's offscreen platform.
#include "support/qt/QtFixture.h"

#include "desktop/windows/SendFileDialog.h"
#include "desktop/windows/SessionActions.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

using zel::serial::CaptureReceived;
using zel::serial::CaptureSent;
using zel::serial::ReceiveCaptureOn;

namespace {

// Checks the session capture, the dialog that starts it, the send-file dialog and the menu items,
// using real files under /tmp. The helpers make a file, read it back and pass bytes straight to
// the capture functions, so no serial line has to be open. Whether a capture runs is state shared
// by the whole process, so each test that starts one also sees it end. A modal dialog holds up its
// caller, so the test that opens one answers it from a timer.
std::string tempFile(const std::string& content) {
    char path[] = "/tmp/zel-session-XXXXXX";
    // mkstemp writes the unique name over the six X in place, so path has to be a writable array.
    const int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    ::close(fd);
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A file that does not exist reads as an empty string; the one-dialog test relies on this when no
// file of sent bytes was asked for.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The function passed in picks the direction: CaptureReceived or CaptureSent.
void put(const std::string& bytes, void (*capture)(std::span<const uint8_t>)) {
    capture(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The user learns in a window, not only in the log, that a capture stopped.
TEST_F(DesktopTest, ACaptureWhoseFolderIsDeletedStopsAndSaysSoInAWindow) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("zel-session-gone-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    zel::qt::installCaptureFailureNotice();
    ASSERT_TRUE(zel::qt::startSessionCapture(folder + "/mitschnitt.cap", ""));
    std::filesystem::remove_all(folder);
    // On Linux, writing to a deleted file that is still open succeeds, so a successful write alone
    // would not reveal the loss.
    put("empfangen", CaptureReceived);
    EXPECT_FALSE(ReceiveCaptureOn());
    QMessageBox* shown = nullptr;
    // The test has no pointer to the message box, so it lets events run and searches the visible
    // top-level widgets for it.
    EXPECT_TRUE(pumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) shown = box;
        return shown != nullptr;
    }));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Mitschnitt beendet"));
    EXPECT_TRUE(shown->text().contains(QString::fromStdString(folder + "/mitschnitt.cap")));
    EXPECT_TRUE(shown->text().contains(QStringLiteral("gelöscht")));
    shown->close();
    // The listener outlives this test unless it is removed, and would open windows during later
    // ones.
    zel::serial::SetCaptureFailureListener({});
}

TEST_F(DesktopTest, TheSessionCaptureEmptiesItsFilesAndKeepsBothDirectionsUntilStopped) {
    // Both files start with "alt", so a capture that appended would leave "altgesendet" instead of
    // "gesendet".
    const std::string received = tempFile("alt");
    const std::string sent = tempFile("alt");
    ASSERT_TRUE(zel::qt::startSessionCapture(received, sent));
    EXPECT_TRUE(ReceiveCaptureOn());
    put("\x1b*empfangen", CaptureReceived);
    put("gesendet", CaptureSent);
    zel::qt::stopSessionCapture();
    EXPECT_FALSE(ReceiveCaptureOn());
    put("danach", CaptureReceived);
    put("danach", CaptureSent);
    EXPECT_EQ(contentOf(received), "\x1b*empfangen");
    EXPECT_EQ(contentOf(sent), "gesendet");

    // Only the received side, and a file that cannot be written starts nothing.
    ASSERT_TRUE(zel::qt::startSessionCapture(received, ""));
    // With an empty name for the sent side these bytes go nowhere, and the file from the first
    // capture must still hold "gesendet".
    put("x", CaptureSent);
    zel::qt::stopSessionCapture();
    EXPECT_EQ(contentOf(sent), "gesendet");
    EXPECT_FALSE(zel::qt::startSessionCapture("/nonexistent/dir/cap", ""));
    EXPECT_FALSE(ReceiveCaptureOn());
    ::unlink(received.c_str());
    ::unlink(sent.c_str());
}

// "Mitschnitt starten…" is one dialog: once the file is chosen nothing else
// waits for an answer, so the first line typed goes to the line (a question
// after the file dialog took it, its Return answering the question).
TEST_F(DesktopTest, TheCaptureIsChosenInOneDialogAndNothingAsksAfterIt) {
    launchWithWindow0();
    for (bool sentToo : {true, false}) {
        SCOPED_TRACE(sentToo ? "sent bytes too" : "received bytes only");
        const std::string received = tempFile("");
        ::unlink(received.c_str());  // a new file: no question whether to replace it
        // Collects whatever modal window comes up after the file dialog was answered; the test
        // wants it empty.
        QStringList askedAfter;
        bool chosen = false;
        QTimer answer;
        // runSessionAction does not return while its dialog is open, but the dialog's own event
        // loop still delivers this timer.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && !chosen) {
                if (auto* box = files->findChild<QCheckBox*>(QStringLiteral("sentToo")))
                    box->setChecked(sentToo);
                else
                    askedAfter << QStringLiteral("(no choice of the sent bytes in the file dialog)");
                files->selectFile(QString::fromStdString(received));
                // Set before the dialog is accepted, so a file dialog still open at a later tick
                // counts as a further question and is not answered again.
                chosen = true;
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(files, "accept");
                return;
            }
            askedAfter << modal->windowTitle();
            // Closes the unexpected window so that the test fails with its title and does not
            // hang.
            modal->close();
        });
        answer.start(5);
        zel::qt::runSessionAction(zel::MenuRole::StartCapture, windowOf(0));
        answer.stop();
        EXPECT_TRUE(chosen);
        EXPECT_TRUE(askedAfter.isEmpty()) << askedAfter.join(',').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(ReceiveCaptureOn());
        put("zeile\r", CaptureSent);
        zel::qt::stopSessionCapture();
        // Only sent bytes were passed in, so the received file stays empty in both rounds. The
        // sent ones belong in a second file, named after the first with ".gesendet" added.
        EXPECT_EQ(contentOf(received), "");
        EXPECT_EQ(contentOf(received + ".gesendet"), sentToo ? "zeile\r" : "");
        ::unlink(received.c_str());
        ::unlink((received + ".gesendet").c_str());
    }
}

TEST_F(DesktopTest, TheSendDialogReportsAMissingFileAndALineThatIsNotOpen) {
    // The last part of this test needs a closed line, since it waits for the sending to fail.
    ASSERT_FALSE(SerialConnection.connected());
    zel::qt::SendFileDialog dialog;
    dialog.setFile(QStringLiteral("/nonexistent/file.txt"));
    EXPECT_FALSE(dialog.startSending());
    EXPECT_EQ(dialog.statusText(), QStringLiteral("Die Datei kann nicht gelesen werden."));
    // A FIFO that nobody writes to, an endless device, a folder: refused at once, nothing read.
    const std::string base = tempFile("");
    const std::string fifo = base + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a
    // dialog that tried to read them could hang here.
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/tmp")}) {
        dialog.setFile(QString::fromStdString(path));
        EXPECT_FALSE(dialog.startSending()) << path;
        EXPECT_EQ(dialog.statusText(),
                  QStringLiteral("Nur gewöhnliche Dateien können gesendet werden, keine Geräte, FIFOs oder Ordner."))
            << path;
    }
    ::unlink(fifo.c_str());
    ::unlink(base.c_str());

    const std::string file = tempFile("10 PRINT \"HALLO\"\n20 GOTO 10\n");
    dialog.setFile(QString::fromStdString(file));
    dialog.setDelays(1, 1);
    dialog.setLineEnds(zel::serial::LineEnds::CR);
    // Starting succeeds although the line is closed. The failure shows only later in the status
    // text, once events have run, and with 0 bytes sent.
    ASSERT_TRUE(dialog.startSending());
    EXPECT_FALSE(dialog.startSending());  // one file at a time
    EXPECT_TRUE(pumpUntil([&] { return !dialog.sending(); }));
    EXPECT_TRUE(dialog.statusText().startsWith(QStringLiteral("Senden fehlgeschlagen nach 0 Bytes")))
        << dialog.statusText().toStdString();
    ::unlink(file.c_str());
}

TEST_F(DesktopTest, TheAblageMenuOffersSendingAndTheCapture) {
    launch();
    QStringList titles;
    // If no menu is called "Ablage" the list stays empty and the checks below fail. The titles
    // must match exactly, with "…" as a single character.
    for (QAction* menu : windowOf(0)->menuBar()->actions())
        if (menu->text() == QStringLiteral("Ablage"))
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator()) titles << item->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Datei senden…"))) << titles.join(',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Mitschnitt starten…")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Mitschnitt beenden")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Datei übertragen…")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Datei empfangen…")));
}

TEST_F(DesktopTest, EinfuegenIsCtrlShiftVAndNoItemTakesCtrlV) {
    launch();
    QAction* paste = nullptr;
    // Goes through every menu of the bar, so a Ctrl+V given to an item outside "Bearbeiten" is
    // noticed as well. Items inside submenus are not visited.
    for (QAction* menu : windowOf(0)->menuBar()->actions())
        for (QAction* item : menu->menu()->actions()) {
            // Ctrl+V reaches the far end as the control character.
            EXPECT_NE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V)) << item->text().toStdString();
            if (menu->text() == QStringLiteral("Bearbeiten") && item->text() == QStringLiteral("Einfügen"))
                paste = item;
        }
    // Still null if the menu or the item has another title, and the next line dereferences it.
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
}

}  // namespace
