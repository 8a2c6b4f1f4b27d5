/*
 * Builds the connection window and keeps its port list in step with the controller. User actions
 * go to the controller, which answers through the title, status and text methods. The list is
 * rebuilt when the manager reports a change, when the controller is replaced and when the button
 * title is set. Each rebuild refills the combo box and listed_ together, since a chosen row is
 * looked up by its index.
 */
#include "app/windows/MainWindow.h"
#include "platform/qt/TestState.h"

#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/settings/RememberedSettings.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zel::qt {

QString portLabel(const TamSerialPort& port) {
    // Both values are filled in by one arg call, so a "%2" inside a port name stays plain text.
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(port.name()), QString::fromStdString(port.path()));
}

MainWindow::MainWindow()
    : DesktopWindow(QStringLiteral("ZelTerminal")),
      portList_(new QComboBox),
      openCloseButton_(new QPushButton(QStringLiteral("Anschluss wählen"))),
      sendTextField_(new QLineEdit),
      sendButton_(new QPushButton(QStringLiteral("Senden"))),
      receivedDataTextView_(new QPlainTextEdit),
      statusLine_(new QLabel) {
    portList_->setPlaceholderText(QStringLiteral("Kein Anschluss gewählt"));
    portList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sendTextField_->setPlaceholderText(QStringLiteral("Text zum Senden"));
    receivedDataTextView_->setReadOnly(true);
    receivedDataTextView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A message may carry a command to type: it can be selected and copied.
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setWordWrap(true);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine_->setVisible(false);

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QStringLiteral("Anschluss:")));
    portRow->addWidget(portList_, 1);
    portRow->addWidget(openCloseButton_);
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(sendTextField_, 1);
    sendRow->addWidget(sendButton_);
    // The widgets are created without a parent; this layout, installed on content(), gives them
    // one and with it an owner.
    auto* column = new QVBoxLayout(content());
    column->addLayout(portRow);
    column->addWidget(statusLine_);
    column->addWidget(new QLabel(QStringLiteral("Empfangene Daten:")));
    column->addWidget(receivedDataTextView_, 1);
    column->addLayout(sendRow);

    // Unlike currentIndexChanged, activated fires only for a choice by the user, not for
    // setCurrentIndex in refreshPorts.
    connect(portList_, &QComboBox::activated, this, &MainWindow::portChosen);
    connect(openCloseButton_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->openOrClosePort();
    });
    auto send = [this] {
        if (controller_) controller_->send();
    };
    connect(sendButton_, &QPushButton::clicked, this, send);
    connect(sendTextField_, &QLineEdit::returnPressed, this, send);
}

// The observer's callback holds this window's address, so it must be removed before the window
// goes.
MainWindow::~MainWindow() { stopObserving(); }

// An id of 0 means that no observer is registered, which makes repeated calls harmless.
void MainWindow::stopObserving() {
    if (controller_ && portsObserver_) controller_->serialPortManager()->removeAvailablePortsObserver(portsObserver_);
    portsObserver_ = 0;
}

void MainWindow::setController(std::shared_ptr<ZelTerminalController> controller) {
    // Must come before the assignment: the observer is removed through the old controller's
    // manager.
    stopObserving();
    controller_ = std::move(controller);
    if (controller_ && controller_->serialPortManager()) {
        // Observers run on the main thread after each change of the list.
        portsObserver_ = controller_->serialPortManager()->addAvailablePortsObserver(
            [this](const TamAvailablePortsChange&) { refreshPorts(); });
    }
    // The observer reports only later changes, so the first fill happens here; with nullptr it
    // empties the list.
    refreshPorts();
}

void MainWindow::refreshPorts() {
    std::vector<TamSerialPortPtr> ports;
    TamSerialPortPtr selected;
    if (controller_) {
        if (controller_->serialPortManager()) ports = controller_->serialPortManager()->availablePorts();
        selected = controller_->serialPort();
        // Ports are compared by value, so a selected port held as a different object still counts
        // as listed and gets no second row.
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&](const TamSerialPortPtr& p) { return p && selected && *p == *selected; });
        if (selected && !listed) ports.push_back(selected);
    }
    // Null entries must go before the rows are added: the loop dereferences each port, and row
    // numbers must match positions in listed_.
    std::erase(ports, nullptr);
    refreshing_ = true;
    portList_->clear();
    int current = -1;
    for (size_t i = 0; i < ports.size(); ++i) {
        portList_->addItem(portLabel(*ports[i]));
        // With two available ports and a selected third one, the latter was appended above and
        // becomes row 2.
        if (selected && *ports[i] == *selected) current = static_cast<int>(i);
    }
    // With no selection current is still -1, and the box shows its placeholder.
    portList_->setCurrentIndex(current);
    listed_ = std::move(ports);
    refreshing_ = false;
}

void MainWindow::portChosen(int index) {
    // The index is checked against listed_, as -1 or a row beyond the list names no port.
    if (refreshing_ || !controller_ || index < 0 || static_cast<size_t>(index) >= listed_.size()) return;
    TamSerialPortPtr port = listed_[static_cast<size_t>(index)];
    if (port == controller_->serialPort()) return;
    // The choice is stored before the controller is told, because the next call moves port away.
    if (auto store = t_InstalledSettingsStore(); store && port) store->setLastPort(*port);
    controller_->setSerialPort(std::move(port));
}

void MainWindow::setOpenCloseButtonTitle(const std::string& title) {
    openCloseButton_->setText(QString::fromStdString(title));
    recordTestState("button", title);
    // The title changes whenever the selection does (and when the selected
    // device goes away): the list follows.
    if (!refreshing_) refreshPorts();
}

std::string MainWindow::sendFieldText() { return sendTextField_->text().toStdString(); }

void MainWindow::clearReceivedDataView() { receivedDataTextView_->clear(); }

void MainWindow::setStatusText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // An unchanged text ends here, so it is not recorded again as a test state.
    if (shown == statusLine_->text()) return;
    statusLine_->setText(shown);
    statusLine_->setVisible(!shown.isEmpty());
    statusLine_->setAccessibleName(shown);
    recordTestState("status", text);
}

} // namespace zel::qt
