// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window of the serial terminal: the port list, the open/close
// button, the line monitor and the send line (line end, hex, history, all
// remembered per port). It is the widget side
// of the connection controller (ConnectionControls); the controller decides,
// the window shows.
#include "desktop/platform/DesktopWindow.h"
#include "serial/controller/ConnectionControls.h"
#include "serial/device/NotificationCenter.h"
#include "serial/device/TamSerialPortDelegate.h"
#include "serial/monitor/SendLine.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ZelTerminalController;

namespace zel::qt {

class MonitorView;

class MainWindow : public DesktopWindow, public ConnectionControls {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The controller whose port the window selects; its manager's list fills
    // the port list and keeps it current. nullptr lets go.
    void setController(std::shared_ptr<ZelTerminalController> controller);
    // Rebuilds the port list: every available port, and the selected port
    // (or the one waited for to come back) when it is not among them.
    void refreshPorts();

    // ConnectionControls.
    void setOpenCloseButtonTitle(const std::string& title) override;
    std::string sendFieldText() override;
    void clearReceivedDataView() override;
    void setStatusText(const std::string& text) override;

    QComboBox* portList() const { return portList_; }
    QPushButton* openCloseButton() const { return openCloseButton_; }
    QPushButton* networkPortButton() const { return networkPortButton_; }
    // Lists the port of that name, remembers it and, with `select`, selects
    // it (the "Netzwerk-Anschluss…" dialog's end); false for a name that is none.
    bool addNetworkPort(const std::string& url, bool select = true);
    QLineEdit* sendTextField() const { return sendTextField_; }
    QPushButton* sendButton() const { return sendButton_; }
    QPlainTextEdit* receivedDataTextView() const;
    QLabel* statusLine() const { return statusLine_; }
    MonitorView* monitor() const { return monitor_; }
    QComboBox* lineEndChoice() const { return lineEnd_; }
    QCheckBox* hexToggle() const { return hex_; }
    QCheckBox* keepToggle() const { return keep_; }
    const serial::SendHistory& sendHistory() const { return history_; }
    // Sends the field as the send line's choices say; false when it was not
    // sent (malformed hex, marked red; or no connection).
    bool sendLine();
    // Whether the field holds hex that cannot be sent.
    bool fieldMarkedMalformed() const;
    // The port each list entry stands for, in list order.
    const std::vector<TamSerialPortPtr>& listedPorts() const { return listed_; }

private:
    void portChosen(int index);
    void askForNetworkPort();
    // True when nothing is open or the user chose to close the open
    // connection for the port `url`; false keeps it.
    bool mayCloseConnectionFor(const std::string& url);
    void stopObserving();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void checkHex();
    // The send line's memory follows the selected port.
    void loadPortMemory();
    void savePortMemory();

    QComboBox* portList_;
    QPushButton* openCloseButton_;
    QPushButton* networkPortButton_;
    QLineEdit* sendTextField_;
    QPushButton* sendButton_;
    QLabel* statusLine_;
    MonitorView* monitor_;
    QComboBox* lineEnd_;
    QCheckBox* hex_;
    QCheckBox* keep_;
    serial::SendHistory history_;
    TamSerialPortPtr memoryPort_;  // whose line end and history the send line shows
    std::shared_ptr<ZelTerminalController> controller_;
    zel::NotificationCenter::Token portsObserver_ = 0;
    std::vector<TamSerialPortPtr> listed_;
    bool refreshing_ = false;
};

// A port as the lists show it: its name and its device node.
QString portLabel(const TamSerialPort& port);

}  // namespace zel::qt
