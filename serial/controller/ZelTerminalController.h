// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties one serial port to the terminal: the choices of the interface, the
// selected port, the port's events, device announcements and sending.
// Created once on the main thread; everything here runs there.
#include "emulation/DecodeChunk.h"
#include "serial/controller/ConnectionControls.h"
#include "serial/controller/PortProblems.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/NotificationCenter.h"
#include "serial/device/SerialDeviceRegistry.h"
#include "serial/device/TamSerialPortDelegate.h"
#include "serial/settings/SettingChoices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TamSerialPortManager;
struct TamTerminalSettings;

class ZelTerminalController : public TamSerialPortDelegate,
                              public SerialConnectionLink,
                              public std::enable_shared_from_this<ZelTerminalController> {
    struct Token {};

public:
    // `controls` are the connection window's widgets (not owned; they must
    // outlive the controller).
    static std::shared_ptr<ZelTerminalController> create(std::shared_ptr<TamSerialPortManager> manager,
                                                         ConnectionControls* controls);
    ZelTerminalController(Token, std::shared_ptr<TamSerialPortManager> manager, ConnectionControls* controls);
    ~ZelTerminalController() override;

    // The lists the interface offers.
    const std::shared_ptr<TamSerialPortManager>& serialPortManager() const { return manager_; }
    std::vector<int64_t> availableBaudRates() const;
    std::vector<std::string> availableTerminals() const;
    std::vector<std::string> availableFontColors() const;
    std::vector<std::string> availableBackgroundColors() const;

    // The selected port; assigning closes the previous one.
    const TamSerialPortPtr& serialPort() const { return serialPort_; }
    void setSerialPort(TamSerialPortPtr port);

    // Actions.
    void openOrClosePort();
    // Queues the field's text; a full send queue refuses it with the bell.
    void send();
    void serialPreferencesUpdateHandler();
    void serialColorPrefsUpdateHandler();

    // A device named at start that is not there: told like a failed open.
    void tellMissingDevice(const std::string& path);

    // Device announcements.
    void serialPortsWereConnected(const zel::Notification& notification);
    void serialPortsWereDisconnected(const zel::Notification& notification);
    // Desktop notifications: shown even while the application is in front,
    // withdrawn three seconds after delivery.
    bool userNotificationCenterShouldPresentNotification();
    void userNotificationCenterDidDeliverNotification(uint32_t notification);

    // Reconnect after unplug: a connected device that goes away is awaited,
    // and when it comes back (the same USB serial number, else the same name
    // and node; a port opened by its path: a device at that path again) it
    // is selected and opened again with its settings. The wait shows on the
    // button; the button, or choosing a port, ends it.
    void setAutoReconnect(bool on);
    bool autoReconnect() const { return autoReconnect_; }
    bool waitingForDevice() const { return awaited_ != nullptr; }
    // The port waited for (empty when none is).
    const TamSerialPortPtr& awaitedPort() const { return awaited_; }
    void cancelWaitForDevice();

    // The palette index of the selected port's colours (12 and 0 while not connected).
    int64_t FontColorIndex() const;
    int64_t BackgroundColorIndex() const;

    // TamSerialPortDelegate.
    void serialPortWasOpened(const TamSerialPortPtr& port) override;
    void serialPortWasClosed(const TamSerialPortPtr& port) override;
    void serialPortDidReceiveData(const TamSerialPortPtr& port, const std::vector<uint8_t>& data) override;
    void serialPortWasRemovedFromSystem(const TamSerialPortPtr& port) override;
    void serialPortDidEncounterError(const TamSerialPortPtr& port, const TamSerialError& error) override;

    // DecoderLink: the reply path (to the selected port, while connected) and
    // the native emulation's cursor switch. Answers are queued; a full send
    // queue drops them, with one log line until one fits again.
    void reply(const std::string& text) override;
    void setCursorDuringOutput(bool on) override;

private:
    ConnectionControls& controls() const;
    void setButtonTitle(const std::string& title);
    void copySettings(const TamTerminalSettings& settings);
    // While a port with twentyFourLines is open, the default window's text
    // window is lines 1 to 24; otherwise the whole screen.
    void fitScreenLines(bool twentyFourLines);
    void restoreScreenLines();
    // While a port with noWrapAtMargin is open, the cursor stays on the
    // last column.
    void fitMargin(bool noWrapAtMargin);
    void restoreMargin();
    // Window 0's title while connected: the port and its speed.
    void showConnectedTitle(const TamSerialPort& port);
    // Shows a port's trouble in the status line and as a desktop notification.
    void tell(const PortProblem& problem);
    void tellAboutError(const TamSerialPortPtr& port, const TamSerialError& error);
    void announce(const zel::Notification& notification, const char* key, const std::string& handler,
                  const std::string& title, const std::string& text, const std::string& finished);

    void awaitReturnOf(const TamSerialPortPtr& port);
    void devicesReturned(const std::vector<TamSerialPortPtr>& ports);
    void reconnect(const TamSerialPortPtr& port, uint64_t wait);
    // A network port or a port opened by its path that went away is tried
    // again (the network after growing pauses, a path every second):
    // nothing announces its return.
    void tryPortLater(const TamSerialPortPtr& port, size_t attempt);
    void tryPort(const TamSerialPortPtr& port, uint64_t wait, size_t attempt);
    void portAnswered(const TamSerialPortPtr& port, uint64_t wait, size_t attempt, bool opened);
    friend class RetryListener;

    std::shared_ptr<TamSerialPortManager> manager_;
    ConnectionControls* controls_;
    bool autoReconnect_ = true;
    // The port that went away while connected, and the number of its wait:
    // a reconnect queued for an earlier wait does nothing.
    TamSerialPortPtr awaited_;
    uint64_t waitNumber_ = 0;
    // The awaited path was found held by another program (said once a wait).
    bool heldNoted_ = false;
    TamSerialPortPtr serialPort_;
    // The port whose opened event began the connection and whose closed
    // event has not ended it yet.
    TamSerialPortPtr connectedPort_;
    // The window whose text window was cut to 24 lines (255: none).
    uint8_t limitedWindow_ = 255;
    // The cursor was told to stop at the right margin.
    bool marginHeld_ = false;
    bool droppingAnswers_ = false;
    // The connected server answered without the COM port option.
    bool plainTelnet_ = false;
    std::vector<zel::NotificationCenter::Token> observers_;
};

// The device that came back is the one that went away: the same USB serial
// number, or without one the same name and device node.
bool IsSameDevice(const TamSerialDeviceInfo& gone, const TamSerialDeviceInfo& back);

// What the decoder needs of the port's settings and the connection.
DecoderContext DecoderContextFor(const TamSerialPort& port, ZelTerminalController& controller);
// Decodes a chunk received from `port` into the receive buffer (and the
// printer), with the controller as the reply path.
void DecodeReceivedText(const TamSerialPort& port, std::string_view text, ZelTerminalController& controller);
