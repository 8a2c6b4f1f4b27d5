// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preferences window: every line and terminal setting of the selected
// port, bound to the port's properties. A change goes to the port at once and
// then through the controller's update handler; the modem-line indicators
// follow the port while the window is shown. While no port is selected it
// shows and edits the defaults for the next port (one seen for the first
// time starts from them).
#include "desktop/platform/DesktopWindow.h"
#include "serial/device/TamSerialPortDelegate.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTimer;
class ZelTerminalController;

namespace zel::qt {

class PreferencesWindow : public DesktopWindow {
    Q_OBJECT
public:
    PreferencesWindow();
    ~PreferencesWindow() override;

    void setController(std::shared_ptr<ZelTerminalController> controller);
    // Shows the selected port's settings (and follows a new selection).
    void refresh();

    // The flow-control choices, in list order.
    enum FlowControl { FlowNone, FlowRTSCTS, FlowDTRDSR, FlowDCD, FlowXonXoff };

    QComboBox* speed() const { return speed_; }
    QComboBox* dataBits() const { return dataBits_; }
    QComboBox* stopBits() const { return stopBits_; }
    QComboBox* parity() const { return parity_; }
    QComboBox* flowControl() const { return flowControl_; }
    QComboBox* fontColor() const { return fontColor_; }
    QComboBox* backgroundColor() const { return backgroundColor_; }
    QComboBox* emulation() const { return emulation_; }
    QComboBox* charset() const { return charset_; }
    QComboBox* screenSize() const { return screenSize_; }
    QSpinBox* historyLines() const { return historyLines_; }
    // "Wie das Original": ticks every setting of the real terminal.
    QPushButton* originalButton() const { return original_; }
    QCheckBox* autoReconnect() const { return reconnect_; }
    QCheckBox* autoTake() const { return autoTake_; }
    QComboBox* resetChoice() const { return resetChoice_; }
    QLineEdit* customReset() const { return customReset_; }
    // The size of the controls' panel (the content needs at least this).
    QSize panelSize() const;
    // Puts the panel at the top left of the content as it is now sized.
    void placePanel();
    // A switch by its label ("RTS", "Tastatur-Echo", …); nullptr for none.
    QCheckBox* checkBox(const QString& label) const;
    // The modem-line indicators.
    QCheckBox* indicator(const QString& line) const;

    struct Switch;
    struct Indicator;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildLineGroup(QFormLayout* form);
    void buildTerminalGroup(QFormLayout* form);
    void buildSwitches(QFormLayout* lineForm, QFormLayout* terminalForm);
    void buildModemLines(QFormLayout* lineForm);
    void buildBoardGroup(QFormLayout* lineForm);
    void showBoardSettings();
    void speedEntered();
    void setFlowControl(int choice);
    void showModemLines();
    void showSpeed();
    // Off for a raw TCP port, whose line the far end sets: greyed, with the reason.
    void offerLineSettings(bool offered);
    // The port's settings that another control may change with its own.
    void showTerminalSettings();
    void setOriginalSettings();
    void setControlsEnabled(bool enabled);
    // The stand-in port of the defaults, and whether it is the one shown.
    const TamSerialPortPtr& defaultsPort();
    bool showsDefaults() const;
    // A setting changed: the update handler, then the device's settings are remembered.
    void preferencesChanged();
    void colorsChanged();
    void remember();

    QComboBox* speed_;
    QComboBox* dataBits_;
    QComboBox* stopBits_;
    QComboBox* parity_;
    QComboBox* flowControl_;
    QComboBox* fontColor_;
    QComboBox* backgroundColor_;
    QComboBox* emulation_;
    QComboBox* charset_;
    QComboBox* screenSize_;
    QSpinBox* historyLines_;
    QPushButton* original_ = nullptr;
    std::vector<std::pair<const Switch*, QCheckBox*>> switches_;
    std::vector<std::pair<const Indicator*, QCheckBox*>> indicators_;
    QCheckBox* reconnect_ = nullptr;
    QCheckBox* autoTake_ = nullptr;
    QComboBox* resetChoice_ = nullptr;
    QLineEdit* customReset_ = nullptr;
    QWidget* panel_ = nullptr;
    QTimer* poll_;
    std::shared_ptr<ZelTerminalController> controller_;
    TamSerialPortPtr shown_;
    TamSerialPortPtr defaults_;
    bool loading_ = false;
};

// A tcp:// port: bytes only, no line settings to offer.
bool IsRawNetworkPort(const TamSerialPort& port);

}  // namespace zel::qt
