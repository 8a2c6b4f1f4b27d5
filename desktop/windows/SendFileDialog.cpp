// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/SendFileDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "serial/controller/SerialConnection.h"

#include <algorithm>

namespace zel::qt {
namespace {

// The progress bar counts in per mille: files may be larger than an int.
constexpr int kProgressSteps = 1000;

// Used twice: by startSending() before anything starts, also for an empty file field, and by
// finished() when the sender reports it later.
QString unreadableText() {
    return QCoreApplication::translate("SendFileDialog", "Die Datei kann nicht gelesen werden.");
}
QString notAFileText() {
    return QCoreApplication::translate(
        "SendFileDialog", "Nur gewöhnliche Dateien können gesendet werden, keine Geräte, FIFOs oder Ordner.");
}

// The range matches the clamp in showPortPacing(), so a port's stored pause and a typed one obey
// the same limit.
QSpinBox* delayBox() {
    auto* box = new QSpinBox;
    box->setRange(0, static_cast<int>(kLongestSendDelayMs));
    box->setSuffix(QStringLiteral(" ms"));
    return box;
}

}  // namespace

// The widgets are made without a parent; installing the layouts on the dialog hands them over to
// it, and it deletes them.
SendFileDialog::SendFileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("SendFileDialog", "Datei senden"));
    file_ = new QLineEdit;
    auto* choose = new QPushButton(QCoreApplication::translate("SendFileDialog", "Auswählen…"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_);
    fileRow->addWidget(choose);
    characterDelay_ = delayBox();
    lineDelay_ = delayBox();
    lineEnds_ = new QComboBox;
    // Each item carries its enum value as data. setLineEnds() and startSending() go by that value,
    // so the items can be reordered or translated freely.
    lineEnds_->addItem(QCoreApplication::translate("SendFileDialog", "wie in der Datei"),
                       static_cast<int>(serial::LineEnds::AsTheyAre));
    lineEnds_->addItem(QStringLiteral("CR"), static_cast<int>(serial::LineEnds::CR));
    lineEnds_->addItem(QStringLiteral("CR LF"), static_cast<int>(serial::LineEnds::CRLF));
    progress_ = new QProgressBar;
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    status_ = new QLabel;
    send_ = new QPushButton(QCoreApplication::translate("SendFileDialog", "Senden"));
    cancel_ = new QPushButton(QCoreApplication::translate("SendFileDialog", "Abbrechen"));
    // Cancel and send are enabled in turn: startSending() swaps them and finished() swaps them
    // back.
    cancel_->setEnabled(false);
    auto* close = new QPushButton(QCoreApplication::translate("SendFileDialog", "Schließen"));

    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("SendFileDialog", "Datei:"), fileRow);
    form->addRow(QCoreApplication::translate("SendFileDialog", "Pause je Zeichen:"), characterDelay_);
    form->addRow(QCoreApplication::translate("SendFileDialog", "Pause je Zeile:"), lineDelay_);
    form->addRow(QCoreApplication::translate("SendFileDialog", "Zeilenenden:"), lineEnds_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send_);
    buttons->addWidget(cancel_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &SendFileDialog::chooseFile);
    connect(send_, &QPushButton::clicked, this, [this] { startSending(); });
    connect(cancel_, &QPushButton::clicked, this, &SendFileDialog::cancelSending);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because it writes into the spin boxes and the combo box made above.
    showPortPacing();
}

SendFileDialog::~SendFileDialog() { letGoOfSender(); }

void SendFileDialog::letGoOfSender() {
    if (!sender_) return;
    // Quick: the sender never waits for the line, only for a pause, which a
    // cancel ends.
    sender_.reset();
}

void SendFileDialog::setFile(const QString& path) { file_->setText(path); }
void SendFileDialog::setDelays(int characterMs, int lineMs) {
    characterDelay_->setValue(characterMs);
    lineDelay_->setValue(lineMs);
}
void SendFileDialog::setLineEnds(serial::LineEnds ends) {
    // A value without an item gives index -1, which leaves the box with nothing selected.
    lineEnds_->setCurrentIndex(lineEnds_->findData(static_cast<int>(ends)));
}
int SendFileDialog::progressValue() const { return progress_->value(); }
QString SendFileDialog::statusText() const { return status_->text(); }

void SendFileDialog::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("SendFileDialog", "Datei senden"), file_->text());
    // An empty path means the chooser was cancelled; the file named before then stays.
    if (!path.isEmpty()) file_->setText(path);
}

// Without a port the fields keep what they hold. The stored pauses are clamped as 64-bit values
// before they are narrowed to int, so a stored -5 shows as 0 and a huge one as the longest pause
// instead of a wrapped number.
void SendFileDialog::showPortPacing() {
    const TamSerialPortPtr port = SerialConnection.Port();
    if (!port) return;
    const TamTerminalSettings settings = port->terminalSettings();
    setDelays(static_cast<int>(std::clamp<int64_t>(settings.sendCharacterDelayMs, 0, kLongestSendDelayMs)),
              static_cast<int>(std::clamp<int64_t>(settings.sendLineDelayMs, 0, kLongestSendDelayMs)));
    setLineEnds(settings.sendLineEnds);
}

// Returns true once the sender exists, not when the file has gone out; the result arrives later in
// finished(). False means that a send is already running or that the file was refused, with the
// reason in the status line.
bool SendFileDialog::startSending() {
    // sender_ doubles as the "running" flag: it is set from here until finished() resets it.
    if (sender_) return false;
    const std::string path = QFile::encodeName(file_->text()).toStdString();
    // The check comes before the port's settings and the progress bar are touched, so a refused
    // file changes nothing but the status text. An empty field counts as unreadable without a look
    // at the disk.
    switch (file_->text().isEmpty() ? serial::SendOutcome::Unreadable : CheckSendableFile(path)) {
    case serial::SendOutcome::Done: break;
    case serial::SendOutcome::NotAFile: status_->setText(notAFileText()); return false;
    default: status_->setText(unreadableText()); return false;
    }
    serial::SendFileOptions options;
    options.characterDelayMs = characterDelay_->value();
    options.lineDelayMs = lineDelay_->value();
    options.lineEnds = static_cast<serial::LineEnds>(lineEnds_->currentData().toInt());
    // The pacing belongs to the line: a paste to it keeps the same pauses.
    if (const TamSerialPortPtr port = SerialConnection.Port()) {
        // A copy of all the settings is changed in three fields and written back whole, so the
        // port's other terminal settings survive.
        TamTerminalSettings settings = port->terminalSettings();
        settings.sendCharacterDelayMs = options.characterDelayMs;
        settings.sendLineDelayMs = options.lineDelayMs;
        settings.sendLineEnds = options.lineEnds;
        port->setTerminalSettings(settings);
    }
    progress_->setValue(0);
    status_->setText(QCoreApplication::translate("SendFileDialog", "Sende …"));
    send_->setEnabled(false);
    cancel_->setEnabled(true);
    // The callbacks hold this guarded pointer instead of a bare this: an update may still be
    // queued when the dialog is deleted, and the pointer is null by then.
    QPointer<SendFileDialog> self(this);
    // The file is read on the sender's thread: a slow or endless one never holds this one.
    sender_ = serial::FileSender::forFile(
        path, options, serial::SendToOpenPort,
        [self](uint64_t sent, uint64_t total) {
            // For 512 of 2048 bytes this gives 512 * 1000 / 2048 = 250. An empty file shows as
            // complete, which also avoids dividing by zero, and the min() holds the bar at its end
            // if more is sent than the total said.
            const int value =
                total == 0 ? kProgressSteps : static_cast<int>(std::min(sent, total) * kProgressSteps / total);
            // Checked on the main thread: a closed dialog drops the update.
            QMetaObject::invokeMethod(
                qApp,
                [self, value] {
                    if (self) self->progress_->setValue(value);
                },
                Qt::QueuedConnection);
        },
        [self](serial::SendOutcome outcome, uint64_t sent) {
            // Queued to the application object, which does not depend on the dialog's life.
            // Queueing also means finished() cannot run before startSending() has returned and
            // sender_ is assigned, however short the file is.
            QMetaObject::invokeMethod(
                qApp,
                [self, outcome, sent] {
                    if (self) self->finished(outcome, sent);
                },
                Qt::QueuedConnection);
        });
    return true;
}

// Only asks the sender to stop. The buttons, the status and sender_ itself stay as they are until
// the outcome reaches finished().
void SendFileDialog::cancelSending() {
    if (sender_) sender_->cancel();
}

// Runs on the main thread through the queued call, and is where a send that was not cut off by
// closing the dialog ends. Once sender_ is gone, startSending() accepts the next file.
void SendFileDialog::finished(serial::SendOutcome outcome, uint64_t sent) {
    // The worker has returned from its last call: joining is quick.
    sender_.reset();
    send_->setEnabled(true);
    cancel_->setEnabled(false);
    const QString count = QString::number(sent);
    switch (outcome) {
    case serial::SendOutcome::Done:
        // Sets the bar to its end whatever the last update showed. The other outcomes leave it
        // where the sending stopped.
        progress_->setValue(kProgressSteps);
        status_->setText(QCoreApplication::translate("SendFileDialog", "Gesendet: %1 Bytes.").arg(count));
        break;
    case serial::SendOutcome::Cancelled:
        status_->setText(QCoreApplication::translate("SendFileDialog", "Abgebrochen nach %1 Bytes.").arg(count));
        break;
    case serial::SendOutcome::Failed:
        status_->setText(
            QCoreApplication::translate("SendFileDialog", "Senden fehlgeschlagen nach %1 Bytes (keine Verbindung?).")
                .arg(count));
        break;
    // Possible in spite of the check in startSending(), since the file can change or vanish before
    // the sender's thread opens it.
    case serial::SendOutcome::NotAFile: status_->setText(notAFileText()); break;
    case serial::SendOutcome::Unreadable: status_->setText(unreadableText()); break;
    }
}

}  // namespace zel::qt
