// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/SessionActions.h"

#include "desktop/windows/PasteAction.h"
#include "desktop/windows/PlotterWindow.h"
#include "desktop/windows/SendFileDialog.h"
#include "desktop/windows/TransferDialogs.h"
#include "files/FilePanels.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/monitor/LineLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

#include <fstream>

namespace zel::qt {
namespace {

QPointer<SendFileDialog> sendDialog;
// The sent bytes go beside the received ones, in a file of this suffix.
const QString kSentSuffix = QStringLiteral(".gesendet");

bool emptied(const std::string& path) {
    return static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::trunc));
}

// The file and whether the sent bytes go along are chosen in one dialog: a
// question after the file dialog stood between the user and the line, and
// took the first line typed, whose Return answered it.
void askForCapture(QWidget* parent) {
    QFileDialog dialog(parent, QCoreApplication::translate("SessionActions", "Mitschnitt starten"));
    // Qt's own dialog: it has room for the choice of the sent bytes.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(kSavePanelPrompt));
    dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8(kSavePanelNameLabel));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("SessionActions", "Abbrechen"));
    dialog.selectFile(QCoreApplication::translate("SessionActions", "mitschnitt.cap"));
    auto* sentToo = new QCheckBox(QCoreApplication::translate(
        "SessionActions", "Auch die gesendeten Bytes mitschneiden (in eine Datei gleichen Namens mit „.gesendet“)"));
    sentToo->setObjectName(QStringLiteral("sentToo"));
    sentToo->setChecked(true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(sentToo, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString received = dialog.selectedFiles().first();
    const std::string sentPath = sentToo->isChecked() ? (received + kSentSuffix).toStdString() : std::string();
    if (!startSessionCapture(received.toStdString(), sentPath))
        QMessageBox::warning(
            parent, QCoreApplication::translate("SessionActions", "Mitschnitt starten"),
            QCoreApplication::translate("SessionActions", "Die Datei „%1“ kann nicht geschrieben werden.")
                .arg(received));
}

// The text log: a file named from the port and the time, in the state
// folder unless the user goes elsewhere.
void askForLineLog(QWidget* parent) {
    const std::string folder = DefaultLogFolder();
    MakeFolders(folder);
    const std::string name = LogFileName(SerialConnection.PortPath(), zel::absoluteMilliseconds());
    const QString suggested = QString::fromStdString(folder.empty() ? name : folder + "/" + name);
    const QString path =
        QFileDialog::getSaveFileName(parent, QCoreApplication::translate("SessionActions", "Protokoll starten"),
                                     suggested, QCoreApplication::translate("SessionActions", "Protokoll (*.log)"));
    if (path.isEmpty()) return;
    if (!serial::SharedLineLog().start(path.toStdString())) {
        QMessageBox::warning(
            parent, QCoreApplication::translate("SessionActions", "Protokoll starten"),
            QCoreApplication::translate("SessionActions", "Die Datei „%1“ kann nicht geschrieben werden.").arg(path));
        return;
    }
    zel::logLine("Line log: Started (" + path.toStdString() + ").");
}

}  // namespace

bool startSessionCapture(const std::string& received, const std::string& sent) {
    stopSessionCapture();
    if (!emptied(received) || !serial::SetReceiveCapture(received)) return false;
    if (!sent.empty() && (!emptied(sent) || !serial::SetSendCapture(sent))) {
        serial::SetReceiveCapture("");
        return false;
    }
    zel::logLine("Session capture: Started (" + received + (sent.empty() ? "" : ", " + sent) + ").");
    return true;
}

void stopSessionCapture() {
    serial::SetReceiveCapture("");
    serial::SetSendCapture("");
}

void installCaptureFailureNotice() {
    serial::SetCaptureFailureListener([](const std::string& message) {
        // Later, on the main thread: the failure may come from the decoder or the program thread.
        QMetaObject::invokeMethod(
            qApp,
            [text = QString::fromStdString(message)] {
                auto* box = new QMessageBox(QMessageBox::Warning,
                                            QCoreApplication::translate("SessionActions", "Mitschnitt beendet"), text,
                                            QMessageBox::Ok, QApplication::activeWindow());
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setModal(false);
                box->show();
            },
            Qt::QueuedConnection);
    });
}

void runSessionAction(MenuRole role, QWidget* parent) {
    switch (role) {
    case MenuRole::SendFile:
        // One dialog at a time: sending two files at once would mix them on the line.
        if (!sendDialog) {
            sendDialog = new SendFileDialog(parent);
            sendDialog->setAttribute(Qt::WA_DeleteOnClose);
        }
        if (!sendDialog->sending()) sendDialog->showPortPacing();
        sendDialog->show();
        sendDialog->raise();
        sendDialog->activateWindow();
        break;
    case MenuRole::StartCapture: askForCapture(parent); break;
    case MenuRole::StopCapture:
        stopSessionCapture();
        zel::logLine("Session capture: Stopped.");
        break;
    case MenuRole::StartLineLog: askForLineLog(parent); break;
    case MenuRole::StopLineLog:
        serial::SharedLineLog().stop();
        zel::logLine("Line log: Stopped.");
        break;
    case MenuRole::ShowPlotter: showPlotter(); break;
    case MenuRole::Paste: pasteToLine(QClipboard::Clipboard, parent); break;
    case MenuRole::TransferSend: askToSendFiles(parent); break;
    case MenuRole::TransferReceive: askToReceiveFiles(parent); break;
    default: break;
    }
}

}  // namespace zel::qt
