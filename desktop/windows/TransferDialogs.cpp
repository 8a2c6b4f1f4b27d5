// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/TransferDialogs.h"

#include "desktop/platform/TestState.h"
#include "desktop/platform/WindowMemory.h"
#include "desktop/windows/MainWindow.h"
#include "serial/controller/SerialConnection.h"
#include "serial/transfer/TransferFigures.h"
#include "serial/transfer/TransferSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zel::qt {
namespace {

// The choices that outlast the program: remember() writes them once a dialog is accepted, and the
// next dialog starts from them through rememberedProtocol() and rememberedFolder().
const QString kProtocolKey = QStringLiteral("transfer/protocol");
const QString kFolderKey = QStringLiteral("transfer/folder");

// Falls back to the home directory when the system names no download folder.
QString defaultFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// A stored folder that has since been deleted or unmounted counts as none, so the dialogs and the
// automatic receive start from the default folder.
QString rememberedFolder() {
    const QString folder = desktopSettings().value(kFolderKey).toString();
    return folder.isEmpty() || !QDir(folder).exists() ? defaultFolder() : folder;
}

// With nothing stored, or a key that no protocol has, the choice is ZMODEM.
TransferProtocol rememberedProtocol() {
    const std::string key = desktopSettings().value(kProtocolKey).toString().toStdString();
    return TransferProtocolWithKey(key).value_or(TransferProtocol::Zmodem);
}

// An empty folder means "leave the folder alone", as the send dialog asks, which has no target
// folder. A given one is also handed to the automatic receive at once, so that it does not keep
// using the folder set at startup.
void remember(TransferProtocol protocol, const QString& folder) {
    QSettings settings = desktopSettings();
    // The stable key is stored, not the enum's number or the translated label, so that the setting
    // is independent of the enum's order and of the language. Its length is passed along because
    // the text need not end in a zero.
    settings.setValue(kProtocolKey, QString::fromUtf8(TransferProtocolInfoOf(protocol).Key.data(),
                                                      static_cast<int>(TransferProtocolInfoOf(protocol).Key.size())));
    if (!folder.isEmpty()) {
        settings.setValue(kFolderKey, folder);
        serial::SetAutoReceiveFolder(folder.toStdString());
    }
}

QComboBox* protocolChoice(QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const TransferProtocolInfo& info : TransferProtocols())
        box->addItem(QCoreApplication::translate("TransferProtocol", std::string(info.Label).c_str()),
                     static_cast<int>(info.Protocol));
    // Selected by the item's data, the enum value, which chosen() reads back; the position in the
    // list does not matter.
    box->setCurrentIndex(box->findData(static_cast<int>(rememberedProtocol())));
    return box;
}

TransferProtocol chosen(const QComboBox* box) { return static_cast<TransferProtocol>(box->currentData().toInt()); }

// The connected port, or a message why there is none.
TamSerialPortPtr connectedPort(QWidget* parent, const QString& title) {
    // The port counts only while the connection is open. With no port the second check is skipped,
    // so the user sees one message at most, and the caller starts nothing on nullptr.
    TamSerialPortPtr port = SerialConnection.connected() ? SerialConnection.Port() : nullptr;
    if (!port)
        QMessageBox::warning(parent, title,
                             QCoreApplication::translate("TransferDialogs", "Es ist keine Verbindung offen."));
    if (port && serial::TransferRunning()) {
        QMessageBox::warning(parent, title,
                             QCoreApplication::translate("TransferDialogs", "Es läuft schon eine Übertragung."));
        return nullptr;
    }
    return port;
}

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The dialog of a running transfer; it stays for the result until closed.
class ProgressDialog : public QDialog {
public:
    // One dialog serves one transfer after another: its button only hides it, and started() resets
    // it and shows it again. It is not modal, so the terminal stays usable during a transfer.
    explicit ProgressDialog(QWidget* parent) : QDialog(parent) {
        setWindowTitle(QCoreApplication::translate("TransferDialogs", "Dateiübertragung"));
        setModal(false);
        auto* layout = new QVBoxLayout(this);
        file_ = new QLabel(this);
        bar_ = new QProgressBar(this);
        bytes_ = new QLabel(this);
        speed_ = new QLabel(this);
        elapsed_ = new QLabel(this);
        button_ = new QPushButton(QCoreApplication::translate("TransferDialogs", "Abbrechen"), this);
        for (QWidget* w : std::initializer_list<QWidget*>{file_, bar_, bytes_, speed_, elapsed_}) layout->addWidget(w);
        layout->addWidget(button_, 0, Qt::AlignRight);
        connect(button_, &QPushButton::clicked, this, [this] {
            // The one button cancels during a transfer and closes after it. A cancel leaves
            // running_ set; only finished() clears it, so the dialog stays up for the result.
            if (running_)
                serial::CancelTransfer();
            else
                hide();
        });
        setMinimumWidth(420);
    }

    // Every label and the bar are reset here, because the dialog may still show the figures of the
    // transfer before.
    void started(const TransferRequest& request) {
        running_ = true;
        button_->setText(QCoreApplication::translate("TransferDialogs", "Abbrechen"));
        const bool sending = request.Direction == TransferDirection::Send;
        const auto label = TransferProtocolInfoOf(request.Protocol).Label;
        setWindowTitle(
            QStringLiteral("%1 (%2)").arg(sending ? QCoreApplication::translate("TransferDialogs", "Datei übertragen")
                                                  : QCoreApplication::translate("TransferDialogs", "Datei empfangen"),
                                          QCoreApplication::translate("TransferProtocol", std::string(label).c_str())));
        file_->setText(QCoreApplication::translate("TransferDialogs", "Datei: –"));
        // A range of 0 to 0 makes Qt show a busy bar without a percentage. It lasts until
        // showFigures() gets a known percentage.
        bar_->setRange(0, 0);
        bytes_->setText(QStringLiteral("0 Bytes"));
        speed_->setText(QCoreApplication::translate("TransferDialogs", "Geschwindigkeit: –"));
        elapsed_->setText(QCoreApplication::translate("TransferDialogs", "Zeit: –"));
        show();
        raise();
        recordTestState("transfer", "started");
    }

    void progressed(const TransferProgress& p) { showFigures(FiguresOf(p)); }

    void finished(const TransferResult& result) {
        running_ = false;
        // From the result: the last progress may be older than the end, or
        // never have come.
        showFigures(FiguresOf(result));
        // A transfer that failed before a percentage was known still has the busy bar; a real
        // range stops its movement.
        if (!result.Succeeded && bar_->maximum() == 0) bar_->setRange(0, 100);
        button_->setText(QCoreApplication::translate("TransferDialogs", "Schließen"));
        recordTestState("transfer", result.Message);
        recordTestState("transfer-figures", figuresState());
    }

private:
    // Shared by progressed() and finished(), so the running and the final figures look alike.
    void showFigures(const TransferFigures& figures) {
        file_->setText(text(figures.File));
        bytes_->setText(text(figures.Bytes));
        speed_->setText(text(figures.Speed));
        elapsed_->setText(text(figures.Time));
        // A negative percentage means that it is not known: the bar then keeps its state, busy or
        // at the last value. With 40 it becomes a normal bar at 40 of 100.
        if (figures.Percent >= 0) {
            bar_->setRange(0, 100);
            bar_->setValue(figures.Percent);
        }
    }
    // Read back from the labels, so a test sees the text that the user sees. The byte count is
    // left out.
    std::string figuresState() const {
        return (file_->text() + QStringLiteral(" | ") + speed_->text() + QStringLiteral(" | ") + elapsed_->text())
            .toStdString();
    }

    QLabel *file_, *bytes_, *speed_, *elapsed_;
    QProgressBar* bar_;
    QPushButton* button_;
    bool running_ = false;
};

// Passes the transfer's events on to the progress dialog, and the final message also to the main
// window's status line. It works on widgets directly, so its methods have to be called on the main
// thread.
class DesktopTransferObserver : public TransferObserver {
public:
    explicit DesktopTransferObserver(QWidget* mainWindow) : main_(mainWindow) {}
    void transferStarted(const TransferRequest& request) override { dialog()->started(request); }
    void transferProgressed(const TransferProgress& progress) override { dialog()->progressed(progress); }
    void transferFinished(const TransferResult& result) override {
        dialog()->finished(result);
        // Skipped when the window has been destroyed or is not a MainWindow; the cast gives null
        // in both cases.
        if (auto* window = qobject_cast<MainWindow*>(main_.data())) window->setStatusText(result.Message);
    }

private:
    // Made at the first event and then reused. The main window owns the dialog, so if it was
    // destroyed along with the window the guarded pointer is null and a new one is made.
    ProgressDialog* dialog() {
        if (!dialog_) dialog_ = new ProgressDialog(main_);
        return dialog_;
    }
    // Guarded because the observer is held by a shared pointer in the serial layer and may outlive
    // the window.
    QPointer<QWidget> main_;
    QPointer<ProgressDialog> dialog_;
};

// The send and the receive dialog share their frame.
struct TransferForm {
    // Held by value, so the dialog ends with the form. It owns the widgets below, whose pointers
    // are valid only as long as the form is.
    QDialog dialog;
    QFormLayout* form;
    QComboBox* protocol;
    QDialogButtonBox* buttons;
    // Kept so that the send dialog can make it the default button once files are chosen.
    QPushButton* accept;

    // The protocol is the first row. The callers add their own rows to the form layout, which stay
    // above the buttons because the button box is placed in the outer layout.
    TransferForm(QWidget* parent, const QString& title, const QString& action) : dialog(parent) {
        dialog.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&dialog);
        form = new QFormLayout;
        layout->addLayout(form);
        protocol = protocolChoice(&dialog);
        form->addRow(QCoreApplication::translate("TransferDialogs", "Protokoll:"), protocol);
        buttons = new QDialogButtonBox(&dialog);
        accept = buttons->addButton(action, QDialogButtonBox::AcceptRole);
        buttons->addButton(QCoreApplication::translate("TransferDialogs", "Abbrechen"), QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    }
};

}  // namespace

// The automatic receive needs its folder before any dialog has been opened, so the remembered one
// is set here together with the observer.
void installFileTransfer(QWidget* mainWindow) {
    serial::SetTransferObserver(std::make_shared<DesktopTransferObserver>(mainWindow));
    serial::SetAutoReceiveFolder(rememberedFolder().toStdString());
}

// Blocks in the modal dialog, then checks the choice, remembers the protocol and starts the
// transfer. From there the observer's progress dialog takes over; this function does not wait for
// the end.
void askToSendFiles(QWidget* parent) {
    const QString title = QCoreApplication::translate("TransferDialogs", "Datei übertragen");
    TransferForm form(parent, title, QCoreApplication::translate("TransferDialogs", "Übertragen"));
    auto* files = new QListWidget(&form.dialog);
    auto* choose = new QPushButton(QCoreApplication::translate("TransferDialogs", "Dateien wählen…"), &form.dialog);
    form.form->addRow(QCoreApplication::translate("TransferDialogs", "Dateien:"), files);
    form.form->addRow(QString(), choose);
    // Capturing locals by reference works because exec() below runs inside this function, and the
    // connection ends with form.dialog.
    QObject::connect(choose, &QPushButton::clicked, &form.dialog, [&] {
        QStringList chosen;
        // A test can supply the file names; the file chooser is not opened then.
        if (const auto testFiles = testChosenFiles())
            for (const std::string& file : *testFiles) chosen.push_back(QString::fromStdString(file));
        else
            chosen = QFileDialog::getOpenFileNames(
                &form.dialog, QCoreApplication::translate("TransferDialogs", "Öffnen"), rememberedFolder());
        // Cancelling the chooser keeps the files already listed, while a new choice replaces them
        // instead of adding to them.
        if (chosen.isEmpty()) return;
        files->clear();
        files->addItems(chosen);
        recordTestState("transfer-files", std::to_string(chosen.size()));
        form.accept->setDefault(true);
        form.accept->setFocus();
    });
    // The files first: Space chooses them, Return then sends.
    choose->setFocus();
    if (form.dialog.exec() != QDialog::Accepted || files->count() == 0) return;
    const TransferProtocol protocol = chosen(form.protocol);
    TransferRequest request;
    request.Protocol = protocol;
    request.Direction = TransferDirection::Send;
    for (int i = 0; i < files->count(); ++i) request.Files.push_back(files->item(i)->text().toStdString());
    // A protocol that sends no names has no way to tell several files apart. Two files with XMODEM
    // stop here, before the protocol is remembered, while one file passes.
    if (!TransferProtocolInfoOf(protocol).CarriesNames && request.Files.size() > 1) {
        QMessageBox::warning(
            parent, title,
            QCoreApplication::translate("TransferDialogs",
                                        "XMODEM überträgt nur eine Datei; bitte YMODEM oder ZMODEM wählen."));
        return;
    }
    remember(protocol, {});
    // The connection is checked only now, as it may have opened or closed while the dialog was up.
    // The protocol is remembered even if this fails.
    if (TamSerialPortPtr port = connectedPort(parent, title)) serial::StartTransfer(port, request);
}

// Same course as askToSendFiles(), but with a target folder, and with a file name for a protocol
// that does not transmit one.
void askToReceiveFiles(QWidget* parent) {
    const QString title = QCoreApplication::translate("TransferDialogs", "Datei empfangen");
    TransferForm form(parent, title, QCoreApplication::translate("TransferDialogs", "Empfangen"));
    auto* folder = new QLineEdit(rememberedFolder(), &form.dialog);
    auto* choose = new QPushButton(QCoreApplication::translate("TransferDialogs", "Wählen…"), &form.dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(folder);
    row->addWidget(choose);
    form.form->addRow(QCoreApplication::translate("TransferDialogs", "Ordner:"), row);
    auto* name = new QLineEdit(&form.dialog);
    name->setPlaceholderText(QCoreApplication::translate("TransferDialogs", "nur XMODEM: Name der Datei"));
    form.form->addRow(QCoreApplication::translate("TransferDialogs", "Dateiname:"), name);
    // The name can be edited only when the protocol does not carry it. Called once for the
    // remembered protocol, then at each change of the choice.
    auto showName = [&] { name->setEnabled(!TransferProtocolInfoOf(chosen(form.protocol)).CarriesNames); };
    showName();
    QObject::connect(form.protocol, &QComboBox::currentIndexChanged, &form.dialog, showName);
    QObject::connect(choose, &QPushButton::clicked, &form.dialog, [&] {
        const QString picked = QFileDialog::getExistingDirectory(
            &form.dialog, QCoreApplication::translate("TransferDialogs", "Wählen"), folder->text());
        if (!picked.isEmpty()) folder->setText(picked);
    });
    if (form.dialog.exec() != QDialog::Accepted) return;
    const TransferProtocol protocol = chosen(form.protocol);
    // The folder can be typed by hand, so it may not exist. The check stands before remember(),
    // which keeps a mistyped folder out of the settings and away from the automatic receive.
    if (!QDir(folder->text()).exists()) {
        QMessageBox::warning(
            parent, title,
            QCoreApplication::translate("TransferDialogs", "Den Ordner „%1“ gibt es nicht.").arg(folder->text()));
        return;
    }
    TransferRequest request;
    request.Protocol = protocol;
    request.Direction = TransferDirection::Receive;
    request.Folder = folder->text().toStdString();
    // Filled in for every protocol: disabling the field does not clear text typed while XMODEM was
    // chosen.
    request.XmodemName = name->text().toStdString();
    remember(protocol, folder->text());
    if (TamSerialPortPtr port = connectedPort(parent, title)) serial::StartTransfer(port, request);
}

}  // namespace zel::qt
