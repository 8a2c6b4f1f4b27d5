#pragma once
// The main window of the serial terminal: the port list, the open/close
// button, the send field and the received-data view. It is the widget side
// of the connection controller (ConnectionControls); the controller decides,
// the window shows.
#include "platform/qt/DesktopWindow.h"
#include "serial/controller/ConnectionControls.h"
#include "serial/device/TamSerialPortDelegate.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ZelTerminalController;

namespace zel::qt {

class MainWindow : public DesktopWindow, public ConnectionControls {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The controller whose port the window selects; its manager's list fills
    // the port list and keeps it current. nullptr lets go.
    void setController(std::shared_ptr<ZelTerminalController> controller);
    // Rebuilds the port list: every available port, and the selected port
    // when it is not among them (opened by its path).
    void refreshPorts();

    // ConnectionControls.
    void setOpenCloseButtonTitle(const std::string& title) override;
    std::string sendFieldText() override;
    void clearReceivedDataView() override;
    void setStatusText(const std::string& text) override;

    QComboBox* portList() const { return portList_; }
    QPushButton* openCloseButton() const { return openCloseButton_; }
    QLineEdit* sendTextField() const { return sendTextField_; }
    QPushButton* sendButton() const { return sendButton_; }
    QPlainTextEdit* receivedDataTextView() const { return receivedDataTextView_; }
    QLabel* statusLine() const { return statusLine_; }
    // The port each list entry stands for, in list order.
    const std::vector<TamSerialPortPtr>& listedPorts() const { return listed_; }

private:
    void portChosen(int index);
    void stopObserving();

    QComboBox* portList_;
    QPushButton* openCloseButton_;
    QLineEdit* sendTextField_;
    QPushButton* sendButton_;
    QPlainTextEdit* receivedDataTextView_;
    QLabel* statusLine_;
    std::shared_ptr<ZelTerminalController> controller_;
    int portsObserver_ = 0;
    std::vector<TamSerialPortPtr> listed_;
    bool refreshing_ = false;
};

// A port as the lists show it: its name and its device node.
QString portLabel(const TamSerialPort& port);

} // namespace zel::qt
