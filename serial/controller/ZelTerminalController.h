// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties one serial port to the terminal: the choices of the interface, the
// selected port, the port's events, device announcements and sending.
// Created once on the main thread; everything here runs there.
#include "emulation/DecodeChunk.h"
#include "serial/controller/ConnectionControls.h"
#include "serial/controller/FileSender.h"
#include "serial/controller/PortProblems.h"
#include "serial/controller/ReleaseWatch.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/NotificationCenter.h"
#include "serial/device/SerialDeviceRegistry.h"
#include "serial/device/TamSerialPortDelegate.h"
#include "serial/lines/ResetSequence.h"
#include "serial/script/ScriptRun.h"
#include "serial/settings/SettingChoices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // The terminal window's text screen at `columns` x `lines`, in order
    // with what was received before (as far as the memory holds); only
    // while connected.
    // `cell`: kScreenCell* of runtime/text/NativeCodes.h (the font's cell).
    void requestScreenSize(int64_t columns, int64_t lines, uint8_t cell = 0);
    // The connected port's size follows the window ("dem Fenster folgen").
    bool screenFollowsWindow() const { return followsWindow_; }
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

    // Giving the port to another program (a flasher) and taking it back. A
    // released port is closed but stays selected, with the window, its
    // history and the settings; the status line says "Freigegeben – wartet".
    // `done` hears once, on the main thread, that the port is closed
    // (release) or open again (take), or why not in words for the user.
    using HandOverDone = std::function<void(bool ok, const std::string& message)>;
    void releasePort(HandOverDone done = {});
    void takePort(HandOverDone done = {});
    bool portReleased() const { return handOver_ == HandOver::Released || handOver_ == HandOver::Taking; }
    // With it on, a released device is taken back once another program has
    // had it open and it has been free since for a second (one look a second).
    void setAutoTake(bool on);
    bool autoTake() const { return autoTake_; }
    // Whether `port` (a path or a name; empty: whichever is selected) names
    // the selected port.
    bool namesSelectedPort(const std::string& port) const;

    // "Board zurücksetzen": runs the selected port's reset sequence on DTR
    // and RTS, steps apart by their waits on the main thread. False (the
    // status line says why) without an open port or a valid sequence. A new
    // reset, a release or a close ends one still running.
    bool resetBoard();
    bool resetRunning() const { return resetRunning_; }

    // "Skript ausführen…", --script: runs the Lua script at `path` on the
    // selected port, off the main thread; one at a time. A port still
    // opening gets it once it is open. False (the status line says why)
    // when there is no port, the file cannot be read or a script runs.
    // The status line shows its end, or its error with the line.
    bool runScript(const std::string& path);
    // Ends the running script at its next step or wait; its end is told.
    void stopScript();
    bool scriptRunning() const { return script_ != nullptr; }

    // Macros of the selected port (its terminal settings): the one at
    // `index` runs on the sender's thread, its text as typed keys. False
    // (the status line says why) for an empty slot, a malformed macro, no
    // connection, or while one runs. stopMacro ends it ("Abbrechen",
    // Escape); `changed` hears on the main thread when one starts or ends.
    bool runMacro(size_t index);
    void stopMacro();
    bool macroRunning() const { return macro_ != nullptr; }
    void setMacroListener(std::function<void()> changed) { macroListener_ = std::move(changed); }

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
    // The size the port's "Größe" asks for: fixed, following the window, or
    // the vintage emulations' own screen.
    void fitScreenSize(const TamTerminalSettings& settings);
    void setFollowsWindow(bool on);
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
    static OpenFailureFacts openFailureFacts(const TamSerialPortPtr& port, const TamSerialError& error);
    void announce(const zel::Notification& notification, const char* key, const std::string& handler,
                  const std::string& title, const std::string& text, const std::string& finished);

    enum class HandOver { None, Releasing, Released, Taking };
    void setHandOver(HandOver next);
    // Tells every waiter of a release or take, and forgets them.
    void finishHandOvers(std::vector<HandOverDone>& waiters, bool ok, const std::string& message);
    void endHandOver(const std::string& message);
    void releaseCompleted();
    void lookAtReleasedPort(uint64_t number);
    void watchReleasedPortLater();
    void runResetSteps(size_t from, uint64_t number);
    void startScript(const std::string& name, std::string source);
    void macroEnded(uint64_t number, zel::serial::SendOutcome outcome);
    void scriptEnded(uint64_t number, const zel::script::ScriptOutcome& outcome);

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
    bool followsWindow_ = false;
    // The cursor was told to stop at the right margin.
    bool marginHeld_ = false;
    bool droppingAnswers_ = false;
    // The connected server answered without the COM port option.
    bool plainTelnet_ = false;
    std::vector<zel::NotificationCenter::Token> observers_;
    // Giving the port away: the state, its number (a look queued for an
    // earlier state does nothing), the waiters and the watch of the device.
    HandOver handOver_ = HandOver::None;
    uint64_t handOverNumber_ = 0;
    std::vector<HandOverDone> releaseWaiters_, takeWaiters_;
    bool autoTake_ = false;
    zel::serial::ReleaseWatch watch_;
    // The reset running: its steps and number.
    std::vector<zel::lines::ResetStep> resetSteps_;
    uint64_t resetNumber_ = 0;
    bool resetRunning_ = false;
    // The running script, its number (an end told for an earlier one does
    // nothing), and one waiting for its port to open.
    std::shared_ptr<zel::script::ScriptRun> script_;
    uint64_t scriptNumber_ = 0;
    std::optional<std::pair<std::string, std::string>> pendingScript_;
    // The running macro, its name and number; what its waits look at.
    std::unique_ptr<zel::serial::FileSender> macro_;
    std::string macroName_;
    uint64_t macroNumber_ = 0;
    std::shared_ptr<struct MacroWatch> macroWatch_;
    std::function<void()> macroListener_;
};

// The device that came back is the one that went away: the same USB serial
// number, or without one the same name and device node.
bool IsSameDevice(const TamSerialDeviceInfo& gone, const TamSerialDeviceInfo& back);

// What the decoder needs of the port's settings and the connection.
DecoderContext DecoderContextFor(const TamSerialPort& port, ZelTerminalController& controller);
// Decodes a chunk received from `port` into the receive buffer (and the
// printer), with the controller as the reply path.
void DecodeReceivedText(const TamSerialPort& port, std::string_view text, ZelTerminalController& controller);
