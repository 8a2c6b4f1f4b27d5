// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/MainWindow.h"

#include "desktop/platform/TestState.h"
#include "desktop/windows/MonitorView.h"
#include "desktop/windows/NetworkPortDialog.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/Paste.h"

#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/network/NetworkAddress.h"
#include "serial/settings/RememberedSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zel::qt {
namespace {

// Lets the user choose a port, open or close it, and send lines to it, with the received data
// shown in between. The controller holds the selection and this window mirrors it: announcements
// of the port manager and changes of the button title lead to refreshPorts, which rebuilds the
// list and then lets loadPortMemory fetch the line end and history of a newly selected port.
// Choices go the other way, through portChosen or addNetworkPort to the controller's
// setSerialPort. A sent line passes through sendLine, which queues the bytes and then saves the
// history under the port.
constexpr const char* kLineEndSetting = "sendLineEnd";
constexpr const char* kHistorySetting = "sendHistory";
// What a terminal's Return sends.
constexpr serial::SendLineEnd kDefaultLineEnd = serial::SendLineEnd::CR;
// The style doubles as the state: fieldMarkedMalformed compares the field's style sheet with this
// string, so any other style set on the field would read as well-formed.
const QString kMalformedStyle = QStringLiteral("QLineEdit { color: #c00000; }");

}  // namespace

// Both texts go in with one arg call, so a percent sign in the name is not taken for a
// placeholder. A port "ttyUSB0" at "/dev/ttyUSB0" reads "ttyUSB0 (/dev/ttyUSB0)".
QString portLabel(const TamSerialPort& port) {
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(port.name()), QString::fromStdString(port.path()));
}

MainWindow::MainWindow()
        : DesktopWindow(QCoreApplication::translate("MainWindow", "ZelTerminal – Verbindung")),
          portList_(new QComboBox),
          openCloseButton_(new QPushButton(QCoreApplication::translate("MainWindow", "Anschluss wählen"))),
          networkPortButton_(new QPushButton(QCoreApplication::translate("MainWindow", "Netzwerk-Anschluss…"))),
          sendTextField_(new QLineEdit),
          sendButton_(new QPushButton(QCoreApplication::translate("MainWindow", "Senden"))), statusLine_(new QLabel),
          monitor_(new MonitorView), lineEnd_(new QComboBox), hex_(new QCheckBox(QStringLiteral("Hex"))),
          keep_(new QCheckBox(QCoreApplication::translate("MainWindow", "Feld behalten"))) {
    portList_->setPlaceholderText(QCoreApplication::translate("MainWindow", "Kein Anschluss gewählt"));
    portList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sendTextField_->setPlaceholderText(QCoreApplication::translate("MainWindow", "Text zum Senden"));
    // Lets eventFilter see Up and Down before the field does.
    sendTextField_->installEventFilter(this);
    // The row number serves as an index into kSendLineEnds and is also set from the SendLineEnd
    // value, so the table has to keep the order of the enum.
    for (const serial::LineEndChoice& choice : kSendLineEnds)
        lineEnd_->addItem(QCoreApplication::translate("SendLine", std::string(choice.label).c_str()));
    lineEnd_->setCurrentIndex(static_cast<int>(kDefaultLineEnd));
    lineEnd_->setToolTip(QCoreApplication::translate("MainWindow", "Zeilenende"));
    hex_->setToolTip(
        QCoreApplication::translate("MainWindow", "Das Feld als Hex-Bytes senden, z. B. 48 65 6c 6c 6f 0d"));
    keep_->setToolTip(QCoreApplication::translate("MainWindow", "Das Feld nach dem Senden nicht leeren"));
    // A message may carry a command to type: it can be selected and copied.
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setWordWrap(true);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine_->setVisible(false);

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QCoreApplication::translate("MainWindow", "Anschluss:")));
    portRow->addWidget(portList_, 1);
    portRow->addWidget(openCloseButton_);
    portRow->addWidget(networkPortButton_);
    networkPortButton_->setToolTip(QCoreApplication::translate(
        "MainWindow", "Einen Anschluss auf einem anderen Rechner hinzufügen (ser2net, RFC 2217 oder TCP)"));
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(sendTextField_, 1);
    sendRow->addWidget(lineEnd_);
    sendRow->addWidget(hex_);
    sendRow->addWidget(keep_);
    sendRow->addWidget(sendButton_);
    // The layout sits on the content widget, which thereby becomes the parent of the widgets
    // created above and deletes them.
    auto* column = new QVBoxLayout(content());
    column->addLayout(portRow);
    column->addWidget(statusLine_);
    column->addWidget(new QLabel(QCoreApplication::translate("MainWindow", "Empfangene Daten:")));
    column->addWidget(monitor_, 1);
    column->addLayout(sendRow);

    // activated fires on the user's choice only. refreshPorts also moves the current index, and
    // with currentIndexChanged that would select ports by itself.
    connect(portList_, &QComboBox::activated, this, &MainWindow::portChosen);
    connect(openCloseButton_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->openOrClosePort();
    });
    connect(networkPortButton_, &QPushButton::clicked, this, &MainWindow::askForNetworkPort);
    connect(sendButton_, &QPushButton::clicked, this, &MainWindow::sendLine);
    connect(sendTextField_, &QLineEdit::returnPressed, this, &MainWindow::sendLine);
    // Both the text and the Hex box decide whether the field is malformed, so either change
    // repeats the check.
    connect(sendTextField_, &QLineEdit::textChanged, this, &MainWindow::checkHex);
    connect(hex_, &QCheckBox::toggled, this, &MainWindow::checkHex);
    connect(lineEnd_, &QComboBox::activated, this, &MainWindow::savePortMemory);
}

// The observer captures this and must not outlive the window.
MainWindow::~MainWindow() { stopObserving(); }

// Can be called repeatedly: 0 means that no observer is registered.
void MainWindow::stopObserving() {
    if (portsObserver_) zel::NotificationCenter::defaultCenter().removeObserver(portsObserver_);
    portsObserver_ = 0;
}

// The old observer goes first, as it is bound to the old controller's manager. The remembered
// network ports are added before the new one is registered, so they do not each cause a rebuild;
// the single refreshPorts at the end shows them all.
void MainWindow::setController(std::shared_ptr<ZelTerminalController> controller) {
    stopObserving();
    controller_ = std::move(controller);
    // The network ports added before are listed like devices.
    if (auto store = serial::InstalledSettingsStore(); store && controller_ && controller_->serialPortManager())
        for (const std::string& url : store->networkPorts())
            controller_->serialPortManager()->addPort(TamSerialPort::serialPortWithPath(url));
    if (controller_ && controller_->serialPortManager()) {
        // Every announcement of the manager, on the main thread: the list may
        // have changed, or a device come back.
        portsObserver_ = zel::NotificationCenter::defaultCenter().addObserver(
            "", controller_->serialPortManager().get(), [this](const zel::Notification&) { refreshPorts(); });
    }
    refreshPorts();
}

// Rebuilds the list from scratch and keeps listed_ in step with it: row i of the box is
// listed_[i], which portChosen relies on. It changes nothing in the controller.
void MainWindow::refreshPorts() {
    std::vector<TamSerialPortPtr> ports;
    TamSerialPortPtr selected;
    if (controller_) {
        if (controller_->serialPortManager()) ports = controller_->serialPortManager()->availablePorts();
        selected = controller_->serialPort();
        // While a port that went away is waited for, the list names it.
        if (!selected) selected = controller_->awaitedPort();
        // Compares the ports themselves, not the pointers. A selected port the manager does not
        // list is appended, or the box could not show it as current.
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&](const TamSerialPortPtr& p) { return p && selected && *p == *selected; });
        if (selected && !listed) ports.push_back(selected);
    }
    // Null entries go before the rows are made, since portLabel needs a port and the row numbers
    // must match.
    std::erase(ports, nullptr);
    // While this is set, portChosen and setOpenCloseButtonTitle leave the half-built list alone.
    refreshing_ = true;
    portList_->clear();
    // Stays -1 if nothing is selected, and the box then shows its placeholder.
    int current = -1;
    for (size_t i = 0; i < ports.size(); ++i) {
        portList_->addItem(portLabel(*ports[i]));
        if (selected && *ports[i] == *selected) current = static_cast<int>(i);
    }
    portList_->setCurrentIndex(current);
    listed_ = std::move(ports);
    refreshing_ = false;
    loadPortMemory();
}

// Runs after every refresh but acts only when the selected port is another one. Without that test
// each announcement would put the saved values over the current ones. With no port selected any
// more, the line end goes back to the default and the history is emptied.
void MainWindow::loadPortMemory() {
    const TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    if (port == memoryPort_) return;
    memoryPort_ = port;
    serial::SendLineEnd end = kDefaultLineEnd;
    std::deque<std::string> entries;
    if (auto store = serial::InstalledSettingsStore(); store && port) {
        // A missing or unknown key leaves the default line end in place.
        if (auto v = store->portValue(port->device(), kLineEndSetting)) end = SendLineEndForKey(*v).value_or(end);
        if (auto v = store->portValue(port->device(), kHistorySetting)) entries = DecodeSendHistory(*v);
    }
    lineEnd_->setCurrentIndex(static_cast<int>(end));
    history_.setEntries(std::move(entries));
}

// Saves under memoryPort_, the port whose values the controls were loaded for.
void MainWindow::savePortMemory() {
    auto store = serial::InstalledSettingsStore();
    if (!store || !memoryPort_) return;
    // currentIndex() is -1 for a box without a choice, which as size_t would be a huge index; the
    // clamp turns it into 0.
    const auto index = static_cast<size_t>(std::clamp(lineEnd_->currentIndex(), 0, int(kSendLineEnds.size()) - 1));
    store->setPortValue(memoryPort_->device(), kLineEndSetting, std::string(kSendLineEnds[index].key));
    store->setPortValue(memoryPort_->device(), kHistorySetting, EncodeSendHistory(history_.entries()));
}

bool MainWindow::fieldMarkedMalformed() const { return sendTextField_->styleSheet() == kMalformedStyle; }

// An empty field is not marked even in Hex mode, so ticking the box before typing shows no error.
void MainWindow::checkHex() {
    const std::string text = sendTextField_->text().toStdString();
    const bool malformed = hex_->isChecked() && !text.empty() && !ParseHexBytes(text);
    sendTextField_->setStyleSheet(malformed ? kMalformedStyle : QString());
}

// Returns true only if the line was queued. On either failure the text stays in the field and the
// history is unchanged, so the user can correct it or try again.
bool MainWindow::sendLine() {
    const std::string entry = sendTextField_->text().toStdString();
    const auto index = static_cast<size_t>(std::clamp(lineEnd_->currentIndex(), 0, int(kSendLineEnds.size()) - 1));
    const std::optional<std::string> bytes = SendLineBytes(entry, hex_->isChecked(), kSendLineEnds[index].end);
    if (!bytes) {
        sendTextField_->setStyleSheet(kMalformedStyle);
        windows::SystemBeep();
        return false;
    }
    if (!serial::QueueSendLine(*bytes)) return false;
    // The history keeps the entry as typed, not the bytes made from it, so it can be put back into
    // the field and edited.
    history_.add(entry);
    savePortMemory();
    if (!keep_->isChecked()) sendTextField_->clear();
    return true;
}

// Up passes the current text along to the history, Down does not. Both keys are consumed even when
// the history returns nothing; the field then stays as it is.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sendTextField_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        std::optional<std::string> shown;
        if (key == Qt::Key_Up)
            shown = history_.older(sendTextField_->text().toStdString());
        else if (key == Qt::Key_Down)
            shown = history_.newer();
        else
            return DesktopWindow::eventFilter(watched, event);
        if (shown) sendTextField_->setText(QString::fromStdString(*shown));
        return true;
    }
    return DesktopWindow::eventFilter(watched, event);
}

// The index comes from the box and is checked against listed_ before use. Choosing the port that
// is already selected does nothing, so an open connection is not disturbed.
void MainWindow::portChosen(int index) {
    if (refreshing_ || !controller_ || index < 0 || static_cast<size_t>(index) >= listed_.size()) return;
    // A copy of the shared pointer, not a reference: selecting the port can change the button
    // title, and the refresh that follows replaces listed_.
    TamSerialPortPtr port = listed_[static_cast<size_t>(index)];
    if (port == controller_->serialPort()) return;
    if (auto store = serial::InstalledSettingsStore(); store && port) {
        store->setLastPort(*port);
        // A port without settings of its own takes the defaults chosen since it was found.
        store->applyDefaults(*port);
    }
    // Comes last, so the controller receives the port with its defaults already applied.
    controller_->setSerialPort(std::move(port));
}

// The question about an open connection is settled before the port is added; its answer only
// decides whether the new port is also selected.
void MainWindow::askForNetworkPort() {
    NetworkPortDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    const auto url = dialog.portName();
    if (!url) return;
    addNetworkPort(*url, mayCloseConnectionFor(*url));
}

// Asks only if a different port is open. With nothing open, or with this very address open, the
// answer is true without a dialog.
bool MainWindow::mayCloseConnectionFor(const std::string& url) {
    const TamSerialPortPtr open = controller_ ? controller_->serialPort() : nullptr;
    if (!open || !open->isOpen() || open->path() == url) return true;
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("MainWindow", "Netzwerk-Anschluss"),
                    QCoreApplication::translate(
                        "MainWindow", "Die Verbindung mit „%1“ ist offen. Trennen und „%2“ wählen, oder „%2“ nur "
                                      "zur Anschlussliste hinzufügen?")
                        .arg(QString::fromStdString(open->name()), QString::fromStdString(url)),
                    QMessageBox::NoButton, this);
    QPushButton* switchTo =
        box.addButton(QCoreApplication::translate("MainWindow", "Trennen und wählen"), QMessageBox::AcceptRole);
    // Return keeps the connection: dropping it is the choice to make on purpose.
    QPushButton* listOnly =
        box.addButton(QCoreApplication::translate("MainWindow", "Nur zur Liste"), QMessageBox::RejectRole);
    box.setDefaultButton(listOnly);
    box.setEscapeButton(listOnly);
    box.exec();
    // Escape and closing the box count as listOnly, so only a click on the other button gives up
    // the connection.
    return box.clickedButton() == switchTo;
}

// Returns false, with nothing stored or listed, if there is no manager or the text does not give a
// network port; the path of a local device is turned down here.
bool MainWindow::addNetworkPort(const std::string& url, bool select) {
    if (!controller_ || !controller_->serialPortManager()) return false;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(url);
    if (!port || !zel::net::LooksLikeNetworkAddress(port->path())) return false;
    // Stores the port's own path rather than the text passed in, so the remembered address is the
    // one that was checked.
    if (auto store = serial::InstalledSettingsStore()) store->rememberNetworkPort(port->path());
    controller_->serialPortManager()->addPort(port);
    // Only listed: the controller's selection, its connection and the remembered last port stay as
    // they are.
    if (!select) {
        refreshPorts();
        return true;
    }
    if (auto store = serial::InstalledSettingsStore()) store->setLastPort(*port);
    // A port that is already selected is not set again.
    if (port != controller_->serialPort()) controller_->setSerialPort(port);
    refreshPorts();
    return true;
}

// The refreshing_ test keeps a title change that arrives during a rebuild from starting a second
// one inside it.
void MainWindow::setOpenCloseButtonTitle(const std::string& title) {
    openCloseButton_->setText(QString::fromStdString(title));
    recordTestState("button", title);
    // The title changes whenever the selection does (and when the selected
    // device goes away): the list follows.
    if (!refreshing_) refreshPorts();
}

std::string MainWindow::sendFieldText() { return sendTextField_->text().toStdString(); }

void MainWindow::clearReceivedDataView() { monitor_->clear(); }

QPlainTextEdit* MainWindow::receivedDataTextView() const { return monitor_->textView(); }

// An unchanged text returns early and is not recorded again. An empty text hides the line, so it
// takes no room in the column.
void MainWindow::setStatusText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (shown == statusLine_->text()) return;
    statusLine_->setText(shown);
    statusLine_->setVisible(!shown.isEmpty());
    statusLine_->setAccessibleName(shown);
    recordTestState("status", text);
}

}  // namespace zel::qt
