// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/ZelTerminalController.h"

#include "serial/network/NetworkProblems.h"

#include "auxwindows/Printer.h"
#include "emulation/EmulationRegistry.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/monitor/LineRecorder.h"
#include "serial/settings/ScreenSizeChoice.h"
#include "serial/transfer/TransferSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

using enum zel::windows::WindowPosCode;
using zel::serial::CaptureSent;
using zel::serial::TransferRunning;
using zel::text::SetTextLastLine;
using zel::windows::SystemBeep;

namespace {

constexpr int64_t kDefaultFontColor = 12;
constexpr int64_t kWhite = 15;
constexpr auto kNotificationLifetime = std::chrono::milliseconds(3000);
// The screen height of the terminals the foreign emulations stand for.
constexpr int64_t kVintageScreenLines = 24;
// The screen of the vintage emulations: the terminal window as it starts.
constexpr int64_t kVintageScreenColumns = 80, kVintageScreenRows = 25;
constexpr int64_t kLargeCellWidth = 16;  // of kScreenCellLarge

// "24 Zeilen wie das Original" cuts the screen, unless a size was chosen.
bool cutToTwentyFour(const TamTerminalSettings& settings) {
    // A chosen size wins over the cut just for emulations that take one. With an emulation that
    // takes none, a screenSize left over in the settings is ignored and twentyFourLines still
    // cuts; with one that does, an empty screenSize leaves the cut in force.
    return settings.twentyFourLines &&
           !(zel::serial::EmulationTakesSize(settings.terminalEmulation) && !settings.screenSize.empty());
}
constexpr int64_t kWholeScreen = std::numeric_limits<int64_t>::max();
// A busy device names at most this many of the processes that hold it.
constexpr size_t kHoldersNamed = 3;

// A view into the string's own memory, not a copy: the string must stay alive and unchanged for as
// long as the span is used.
std::span<const uint8_t> utf8Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A positive number for the open device: its device number.
int64_t portIdentity(const TamSerialPort& port) {
    struct stat info {};
    const int fd = port.fileDescriptor();
    if (fd > 0 && fstat(fd, &info) == 0 && info.st_rdev > 0) return static_cast<int64_t>(info.st_rdev);
    return fd > 0 ? fd : 1;
}

// For the log: two ports give "(a, b)", an empty list gives "()".
std::string describe(const std::vector<TamSerialPortPtr>& ports) {
    std::string text = "(";
    for (size_t i = 0; i < ports.size(); ++i) {
        if (i) text += ", ";
        text += ports[i]->description();
    }
    return text + ")";
}

}  // namespace

// The observers are added here and not in the constructor because a weak pointer needs a finished
// shared object. They capture it weakly, so the notification center does not keep the controller
// alive, while lock() holds it for the length of a handler.
std::shared_ptr<ZelTerminalController> ZelTerminalController::create(std::shared_ptr<TamSerialPortManager> manager,
                                                                     ConnectionControls* controls) {
    auto controller = std::make_shared<ZelTerminalController>(Token{}, std::move(manager), controls);
    std::weak_ptr<ZelTerminalController> weak = controller;
    zel::NotificationCenter& center = zel::NotificationCenter::defaultCenter();
    controller->observers_.push_back(
        center.addObserver(TamSerialPortWasConnectedNotification, nullptr, [weak](const zel::Notification& n) {
            if (auto self = weak.lock()) self->serialPortsWereConnected(n);
        }));
    controller->observers_.push_back(
        center.addObserver(TamSerialPortWasDisconnectedNotification, nullptr, [weak](const zel::Notification& n) {
            if (auto self = weak.lock()) self->serialPortsWereDisconnected(n);
        }));
    return controller;
}

// The three hooks are plain functions that carry no pointer to this object, so they need no
// undoing in the destructor, unlike the observers.
ZelTerminalController::ZelTerminalController(Token, std::shared_ptr<TamSerialPortManager> manager,
                                             ConnectionControls* controls)
        : manager_(std::move(manager)), controls_(controls) {
    zel::text::SetCursorReportHook(&zel::serial::SendCursorReport);
    zel::text::SetSizeReportHook(&zel::serial::SendSizeReport);
    zel::text::SetScreenResizedHook(&zel::serial::NoteScreenSize);
}

ZelTerminalController::~ZelTerminalController() {
    for (zel::NotificationCenter::Token token : observers_)
        zel::NotificationCenter::defaultCenter().removeObserver(token);
}

std::vector<int64_t> ZelTerminalController::availableBaudRates() const {
    return {AvailableBaudRates.begin(), AvailableBaudRates.end()};
}

std::vector<std::string> ZelTerminalController::availableTerminals() const {
    std::vector<std::string> titles;
    for (const EmulationEntry& entry : EmulationRegistry()) titles.emplace_back(entry.title);
    return titles;
}

std::vector<std::string> ZelTerminalController::availableFontColors() const {
    return {AvailableFontColors.begin(), AvailableFontColors.end()};
}

std::vector<std::string> ZelTerminalController::availableBackgroundColors() const {
    return {AvailableBackgroundColors.begin(), AvailableBackgroundColors.end()};
}

// The pointer may be null at construction; the first use of a widget then logs the reason and ends
// the process. Code that touches the widgets goes through here, not through controls_.
ConnectionControls& ZelTerminalController::controls() const {
    if (!controls_) {
        zel::logLine("ZelTerminalController: Connection window outlets are missing.");
        std::abort();
    }
    return *controls_;
}

void ZelTerminalController::setButtonTitle(const std::string& title) { controls().setOpenCloseButtonTitle(title); }

// Ends whatever belongs to the old port (hand-over, script, macro, reset, connection) before the
// new one takes its place. serialPort_ must keep the old port until that is done, since the
// closing code compares against it. A null port is allowed and deselects; it leaves a running wait
// alone.
void ZelTerminalController::setSerialPort(TamSerialPortPtr port) {
    endHandOver(zel::translate("ZelTerminalController", "Ein anderer Anschluss wurde gewählt."));
    stopScript();
    stopMacro();
    ++resetNumber_;
    resetRunning_ = false;
    if (serialPort_) {
        // Closing comes before the delegate is taken away, so a closed event sent during close()
        // still arrives. It then clears connectedPort_, and the call below is skipped; if no event
        // came, that call ends the connection. Either way it ends once.
        serialPort_->close();
        serialPort_->setDelegate(nullptr);
        // Its closed event can no longer reach this controller, so the
        // connection ends here.
        if (connectedPort_ == serialPort_) serialPortWasClosed(serialPort_);
    }
    // Choosing a port ends a wait for one that went away.
    if (port && awaited_) {
        awaited_ = nullptr;
        ++waitNumber_;
    }
    serialPort_ = std::move(port);
    // shared_from_this() needs an object owned by a shared pointer, which is what create()
    // provides.
    if (serialPort_) serialPort_->setDelegate(shared_from_this());
    controls().setStatusText("");
    setButtonTitle(zel::translate("ZelTerminalController", "Verbinden"));
    zel::logLine("serialPort didSet: Called.");
}

// One button with several meanings, tested in this order: a released port is taken back, a wait is
// cancelled when no port is selected, and otherwise the selected port is opened or closed. With
// nothing selected and nothing awaited, a press just leaves a log line.
void ZelTerminalController::openOrClosePort() {
    if (portReleased()) {
        // The button takes a released port back, with the window as it was.
        takePort();
    } else if (!serialPort_ && awaited_) {
        cancelWaitForDevice();
    } else if (serialPort_) {
        if (!serialPort_->isOpen()) {
            // Cleared before open(): clearing it afterwards could wipe out an error that was
            // reported while open() ran.
            controls().setStatusText("");
            serialPort_->open();
            controls().clearReceivedDataView();
        } else {
            serialPort_->close();
        }
    }
    zel::logLine("openOrClosePort: Called.");
}

// Text is refused during a file transfer because its bytes would end up in the middle of the
// transfer's data. The capture gets the text after the queue has accepted it, so refused text does
// not show up there as sent.
void ZelTerminalController::send() {
    if (TransferRunning()) {
        zel::logLine("send: A file transfer owns the line, text refused.");
        SystemBeep();
    } else if (serialPort_) {
        const std::string text = controls().sendFieldText();
        switch (serialPort_->queueData(utf8Bytes(text))) {
        case TamQueueResult::Queued: CaptureSent(utf8Bytes(text)); break;
        case TamQueueResult::Full:
            zel::logLine("send: Send queue full, text refused.");
            SystemBeep();
            break;
        case TamQueueResult::NotOpen: break;
        }
    }
    zel::logLine("send: Called.");
}

// Copies the port's choices to the shared SerialConnection. The two colour indices do not come
// from `settings`: they are read from serialPort_, and fall back to 12 and 0 while
// SerialConnection is not connected. OriginalKeys becomes null when the option is off or the
// emulation's name is not in the registry.
void ZelTerminalController::copySettings(const TamTerminalSettings& settings) {
    SerialConnection.EchoKeyboard = settings.shouldEchoKeyboardData;
    SerialConnection.DumpPrinter = settings.dumpPrinter;
    SerialConnection.IgnoreCRLF = settings.ignoreCRLF;
    const EmulationEntry* emulation = EntryNamed(settings.terminalEmulation);
    SerialConnection.OriginalKeys = settings.originalKeys && emulation ? emulation->originalKeys : nullptr;
    SerialConnection.SendCharset = EffectiveCharset(settings.charset, settings.terminalEmulation);
    zel::serial::SetLineCharset(SerialConnection.SendCharset);
    SerialConnection.FontColor = FontColorIndex();
    SerialConnection.BackgroundColor = BackgroundColorIndex();
}

// limitedWindow_ remembers a single window, so a window cut earlier is restored before another one
// is noted. TextRows has to be set last, because restoring the earlier window writes that window's
// height into it. A result below 1 from SetTextLastLine leaves both the note and TextRows as they
// were.
void ZelTerminalController::fitScreenLines(bool twentyFourLines) {
    if (twentyFourLines) {
        const uint8_t window = DefaultWindow;
        const int64_t last = SetTextLastLine(window, kVintageScreenLines);
        if (last < 1) return;
        if (limitedWindow_ != window) restoreScreenLines();
        limitedWindow_ = window;
        SerialConnection.TextRows = last;
    } else {
        restoreScreenLines();
    }
}

// Puts the size change into the receive buffer as three commands of three bytes each: cell,
// columns, lines. It therefore takes effect when the main program reaches it, after the text
// already waiting, and not by the time this returns. A value has one byte and is clamped: 300
// columns are sent as 255.
void ZelTerminalController::requestScreenSize(int64_t columns, int64_t lines, uint8_t cell) {
    if (!SerialConnection.connected()) return;
    const auto byte = [](int64_t v) { return static_cast<char>(std::clamp<int64_t>(v, 0, 255)); };
    const char command[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscScreenCell),    byte(cell),
                            static_cast<char>(kCtrlEscape), static_cast<char>(kEscScreenColumns), byte(columns),
                            static_cast<char>(kCtrlEscape), static_cast<char>(kEscScreenLines),   byte(lines)};
    SerialReceiveBuffer.append(std::string_view(command, sizeof command));
}

// The controls are told about a change and not about every call, so this may be called again with
// the same value.
void ZelTerminalController::setFollowsWindow(bool on) {
    if (on == followsWindow_) return;
    followsWindow_ = on;
    controls().screenFollowsWindowChanged(on);
}

// Three cases: an emulation that takes no size gets 80 by 25 with the large cell, a fixed size is
// requested with a cell that CellForScreen picks, and any other choice requests nothing here. The
// request goes through the buffer, so the window still has its old size on return.
void ZelTerminalController::fitScreenSize(const TamTerminalSettings& settings) {
    const bool chosen = zel::serial::EmulationTakesSize(settings.terminalEmulation);
    const std::optional<zel::serial::FixedSize> fixed = zel::serial::FixedSizeNamed(settings.screenSize);
    setFollowsWindow(chosen && settings.screenSize == kFollowWindowSize);
    const uint8_t window = DefaultWindow;
    // Asked only for a change: a screen as it is needs no command in the stream.
    const auto ask = [&](int64_t columns, int64_t lines, uint8_t cell) {
        const int64_t width = t_WindowPos(window, kWindowPosTextWidth),
                      height = t_WindowPos(window, kWindowPosTextHeight);
        // The cell width is worked out from the picture: 1280 pixels over 80 columns give 16, the
        // large cell. The test for a positive width keeps the division from running on zero.
        const bool large = width > 0 && t_WindowPos(window, kWindowPosPictureWidth) / width == kLargeCellWidth;
        if (width == columns && height == lines && large == (cell == kScreenCellLarge)) return;
        requestScreenSize(columns, lines, cell);
    };
    if (!chosen) {
        ask(kVintageScreenColumns, kVintageScreenRows, kScreenCellLarge);
    } else if (fixed) {
        // The frame around the picture: borders and title bar.
        const int64_t extraWidth =
            t_WindowPos(window, kWindowPosFrameWidth) - t_WindowPos(window, kWindowPosPictureWidth);
        const int64_t extraHeight =
            t_WindowPos(window, kWindowPosFrameHeight) - t_WindowPos(window, kWindowPosPictureHeight);
        ask(fixed->columns, fixed->lines,
            zel::serial::CellForScreen(*fixed, t_WindowPos(window, kWindowPosScreenWidth),
                                       t_WindowPos(window, kWindowPosScreenHeight), extraWidth, extraHeight));
    }
}

// The wrap mode goes through the receive buffer, so that it applies from
// the text received after the change on, whoever prints it.
void ZelTerminalController::fitMargin(bool noWrapAtMargin) {
    // marginHeld_ is the mode last requested, so a command is appended just when the mode changes.
    // Repeated settings updates add nothing to the stream, and restoreMargin() does nothing if the
    // margin was not held.
    if (noWrapAtMargin == marginHeld_) return;
    marginHeld_ = noWrapAtMargin;
    const char command[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscWrapMode),
                            static_cast<char>(noWrapAtMargin ? kWrapNever : kWrapAtOnce)};
    SerialReceiveBuffer.append(std::string_view(command, sizeof command));
}

void ZelTerminalController::restoreMargin() { fitMargin(false); }

// May be called at any time, also twice: without a limited window it does nothing. The note is
// dropped even if SetTextLastLine fails, in which case TextRows keeps its value.
void ZelTerminalController::restoreScreenLines() {
    if (limitedWindow_ == kNoWindow) return;
    const int64_t last = SetTextLastLine(limitedWindow_, kWholeScreen);
    if (last >= 1) SerialConnection.TextRows = last;
    limitedWindow_ = kNoWindow;
}

// The settings are copied for a selected port even while it is closed. The steps that change the
// screen or the title need the selected port to be the connected one, since otherwise they would
// alter a window no connection is using.
void ZelTerminalController::serialPreferencesUpdateHandler() {
    if (!serialPort_) return;
    const TamTerminalSettings settings = serialPort_->terminalSettings();
    copySettings(settings);
    if (connectedPort_ == serialPort_) {
        zel::text::SetHistoryLines(settings.historyLines);
        fitScreenLines(cutToTwentyFour(settings));
        fitScreenSize(settings);
        fitMargin(settings.noWrapAtMargin);
        // The speed may have changed: the title names the one in use.
        showConnectedTitle(*serialPort_);
    }
}

void ZelTerminalController::showConnectedTitle(const TamSerialPort& port) {
    // A server without the COM port option carries bytes only: no speed applies.
    const std::string line = plainTelnet_ ? zel::translate("ZelTerminalController", "einfaches Telnet")
                                          : std::to_string(port.baudRate()) + " Baud";
    t_WindowTitle(0, zel::fillIn(zel::translate("ZelTerminalController", "ZelTerminal • Verbunden mit „%1“ • %2"),
                                 {port.name(), line}));
}

// The new indices are stored in SerialConnection first, because s_SerialApplyColors is handed no
// colours of its own.
void ZelTerminalController::serialColorPrefsUpdateHandler() {
    if (!serialPort_) return;
    copySettings(serialPort_->terminalSettings());
    s_SerialApplyColors();
}

// The index is the name's position in AvailableFontColors, so the order of that list must match
// the palette. A name that is not in the list gives 12, like a missing connection.
int64_t ZelTerminalController::FontColorIndex() const {
    if (!SerialConnection.connected() || !serialPort_) return kDefaultFontColor;
    const std::string colour = serialPort_->fontColor();
    for (size_t i = 0; i < AvailableFontColors.size(); ++i)
        if (AvailableFontColors[i] == colour) return static_cast<int64_t>(i);
    return kDefaultFontColor;
}

int64_t ZelTerminalController::BackgroundColorIndex() const {
    if (!SerialConnection.connected() || !serialPort_) return 0;
    // Compared with the stored name, not a translated one. Any other name gives 0.
    return serialPort_->backgroundColor() == "Weiß" ? kWhite : 0;
}

// The order matters: the window's size is read, then cut if the settings ask for it, and then
// reported to the port. Scripts and waiting hand-overs come last, when the settings are copied and
// SerialConnection has its port.
void ZelTerminalController::serialPortWasOpened(const TamSerialPortPtr& port) {
    const TamTerminalSettings settings = port->terminalSettings();
    connectedPort_ = port;
    controls().setStatusText("");
    setButtonTitle(zel::translate("ZelTerminalController", "Trennen"));
    SerialConnection.PortId = portIdentity(*port);
    SerialConnection.setPortPathAndName(port->path(), port->name());
    // Reset before the title is set; otherwise a port opened after a plain Telnet server would be
    // shown without its speed.
    plainTelnet_ = false;
    showConnectedTitle(*port);
    const uint8_t window = DefaultWindow;
    SerialConnection.TextColumns = t_WindowPos(window, kWindowPosTextWidth);
    SerialConnection.TextRows = t_WindowPos(window, kWindowPosTextHeight);
    zel::text::SetHistoryLines(settings.historyLines);
    fitScreenLines(cutToTwentyFour(settings));
    // Follows fitScreenLines so that the far end hears of the rows in use: a 25-line window cut to
    // 24 is reported with 24 rows, not 25.
    port->setWindowSize(SerialConnection.TextRows, SerialConnection.TextColumns);
    fitScreenSize(settings);
    fitMargin(settings.noWrapAtMargin);
    t_DisplayMode(window, 0);
    t_Normal(window);
    // A connection starts with the cursor shown during output, whatever setCursorDuringOutput()
    // left behind from the one before.
    SerialConnection.CursorDuringOutput = true;
    copySettings(settings);
    s_SerialApplyColors();
    SerialConnection.setPort(port);
    if (pendingScript_ && port == serialPort_) {
        // Moved out and cleared before the start, so the script runs for this opening and is not
        // started again by the next.
        auto [name, source] = std::move(*pendingScript_);
        pendingScript_.reset();
        startScript(name, std::move(source));
    }
    if (handOver_ == HandOver::Taking && port == serialPort_) {
        setHandOver(HandOver::None);
        zel::logLine("Release: " + port->path() + " is ours again.");
        finishHandOvers(takeWaiters_, true, {});
    }
    zel::logLine("serialPortWasOpened: Called.");
}

void ZelTerminalController::serialPortWasClosed(const TamSerialPortPtr& port) {
    // Only the connection this controller opened ends here, and only once:
    // a port let go of while open was ended when it was let go of.
    if (port != connectedPort_) return;
    // Cleared first: from here on another closed event for this port returns at the test above.
    connectedPort_ = nullptr;
    restoreScreenLines();
    setFollowsWindow(false);
    // Goes through the receive buffer, so text received before the close and not yet printed still
    // follows the held margin.
    restoreMargin();
    setButtonTitle(zel::translate("ZelTerminalController", "Verbinden"));
    SerialConnection.PortId = -1;
    SerialConnection.setPortPathAndName("", "");
    t_WindowTitle(0, "ZelTerminal");
    ++resetNumber_;
    resetRunning_ = false;
    // A script's line is gone: it ends, and says so.
    stopScript();
    stopMacro();
    // A release closes the port and is complete when the closed event arrives. It comes last,
    // after the connection has been ended, and applies to the selected port alone.
    if (handOver_ == HandOver::Releasing && port == serialPort_) releaseCompleted();
    zel::logLine("serialPortWasClosed: Called.");
}

void ZelTerminalController::serialPortWasRemovedFromSystem(const TamSerialPortPtr& port) {
    // What the port was must be noted first: endHandOver and setSerialPort(nullptr) below change
    // the state these answers are read from.
    const bool wasSelected = port && port == serialPort_;
    const bool wasConnected = wasSelected && port == connectedPort_;
    // A board that re-enumerates after its flashing comes back as if it had been connected.
    const bool wasReleased = wasSelected && portReleased();
    endHandOver(zel::translate("ZelTerminalController", "Das Gerät wurde entfernt."));
    // A device that vanishes during a reset stays selected, and the function returns below without
    // a message or a wait. Otherwise the port is deselected, and the button title is set after
    // that because setSerialPort writes its own.
    if (!SerialConnection.ResetInProgress) {
        setSerialPort(nullptr);
        setButtonTitle(zel::translate("ZelTerminalController", "Anschluss wählen"));
    } else {
        setButtonTitle(zel::translate("ZelTerminalController", "Reset ausführen"));
    }
    zel::logLine("serialPortWasRemovedFromSystem: Called.");
    if (SerialConnection.ResetInProgress || !port) return;
    // A lost connection is told and awaited, a released port is awaited if it was to be taken back
    // automatically, and a port that was merely selected gets a line in the status text.
    if (wasConnected) {
        tell(ConnectionLost(port->name(), port->path()));
        awaitReturnOf(port);
    } else if (wasReleased && autoTake_) {
        awaitReturnOf(port);
    } else if (wasSelected) {
        controls().setStatusText(SelectedPortGone(port->name(), port->path()));
    }
}

void ZelTerminalController::serialPortDidEncounterError(const TamSerialPortPtr& port, const TamSerialError& error) {
    zel::logLine("SerialPort " + port->description() + " encountered an error: " + error.description());
    zel::logLine("serialPort, didEncounterError: Called.");
    tellAboutError(port, error);
    if (handOver_ == HandOver::Taking && port == serialPort_ && !port->isOpen()) {
        // Still someone else's: released it stays, and the watch goes on.
        setHandOver(HandOver::Released);
        setButtonTitle(zel::translate("ZelTerminalController", "Übernehmen"));
        finishHandOvers(takeWaiters_, false, OpenFailure(openFailureFacts(port, error)).Text);
        if (autoTake_) watchReleasedPortLater();
    }
    // Not the end of the connection: the bytes keep flowing, and just the title changes from the
    // speed to plain Telnet.
    if (error.code == zel::net::kNoComPortAnswer && port == connectedPort_) {
        plainTelnet_ = true;
        showConnectedTitle(*port);
    }
}

void ZelTerminalController::tell(const PortProblem& problem) {
    controls().setStatusText(problem.Text);
    zel::platform().notify(problem.Title, problem.Text);
}

// Builds the facts of an open that failed with ENOENT, so the user reads the same words as for a
// real attempt.
void ZelTerminalController::tellMissingDevice(const std::string& path) { tell(OpenFailure({ENOENT, path, {}, {}})); }

// The path named by the error wins over the port's own. The lookups run just for the codes they
// explain: the holders for a busy device, the access group for a refused one. For other codes
// these fields stay empty.
OpenFailureFacts ZelTerminalController::openFailureFacts(const TamSerialPortPtr& port, const TamSerialError& error) {
    const std::string path = error.filePath.empty() ? port->path() : error.filePath;
    OpenFailureFacts facts{error.code, path, {}, {}};
    if (error.code == EBUSY) facts.Holders = TamPortHolders(path, kHoldersNamed);
    if (error.code == EACCES || error.code == EPERM) facts.AccessGroup = TamDeviceAccessGroup(path);
    return facts;
}

// A failed open is shown in the status line and as a desktop notification. Trouble on a connection
// that exists goes to the status line alone, and then only if OpenPortErrorText has words for the
// code.
void ZelTerminalController::tellAboutError(const TamSerialPortPtr& port, const TamSerialError& error) {
    const std::string path = error.filePath.empty() ? port->path() : error.filePath;
    // A port that is closed and made no connection failed to open.
    if (!port->isOpen() && port != connectedPort_) {
        tell(OpenFailure(openFailureFacts(port, error)));
        return;
    }
    if (const auto text = OpenPortErrorText(error.code, path)) controls().setStatusText(*text);
}

// The capture, the script and the macro watch get the bytes as they arrived, before
// ReceivedForTerminal decides what is left for the terminal. They therefore see data even when
// nothing remains to be decoded.
void ZelTerminalController::serialPortDidReceiveData(const TamSerialPortPtr& port, const std::vector<uint8_t>& data) {
    zel::serial::CaptureReceived(data);
    if (script_ && port == serialPort_) script_->received(data);
    if (macroWatch_ && macro_ && port == serialPort_) macroWatch_->add(data);
    const std::span<const uint8_t> text = zel::serial::ReceivedForTerminal(port, data);
    if (text.empty()) return;
    const std::string_view chunk(reinterpret_cast<const char*>(text.data()), text.size());
    zel::serial::ReceiveChunk(chunk, [&](std::string_view text) { DecodeReceivedText(*port, text, *this); });
}

// The answer goes to the selected port. Without a connection it is dropped silently, and so it is
// during a file transfer, where it would mix with the transfer's bytes. Of three answers in a row
// refused by a full queue, the first is logged; the next one accepted rearms the log line.
void ZelTerminalController::reply(const std::string& text) {
    if (!SerialConnection.connected() || !serialPort_ || TransferRunning()) return;
    switch (serialPort_->queueData(utf8Bytes(text))) {
    case TamQueueResult::Queued:
        CaptureSent(utf8Bytes(text));
        droppingAnswers_ = false;
        break;
    case TamQueueResult::Full:
        // A far end that asks without reading would otherwise fill the log.
        if (!droppingAnswers_) zel::logLine("reply: Send queue full, answers dropped.");
        droppingAnswers_ = true;
        break;
    case TamQueueResult::NotOpen: break;
    }
}

void ZelTerminalController::setCursorDuringOutput(bool on) { SerialConnection.CursorDuringOutput = on; }

// `title` and `text` arrive untranslated, as keys marked by QT_TRANSLATE_NOOP, and are translated
// here for each port. A notification without userInfo is just logged, but userInfo without the
// port list under `key` ends the process. An id of 0 means there is nothing to withdraw later.
void ZelTerminalController::announce(const zel::Notification& notification, const char* key, const std::string& handler,
                                     const std::string& title, const std::string& text, const std::string& finished) {
    if (!notification.userInfo) {
        zel::logLine(handler + ": Called.");
        return;
    }
    const auto ports = TamSerialPortsInNotification(notification, key);
    if (!ports) {
        zel::logLine(handler + ": The notification carries no port list.");
        std::abort();
    }
    zel::logLine(handler + ": " + describe(*ports));
    for (const TamSerialPortPtr& port : *ports) {
        const uint32_t id =
            zel::platform().notify(zel::translate("ZelTerminalController", title.c_str()),
                                   zel::fillIn(zel::translate("ZelTerminalController", text.c_str()), {port->name()}));
        if (id != 0) userNotificationCenterDidDeliverNotification(id);
    }
    zel::logLine(finished + ": Called.");
}

void ZelTerminalController::serialPortsWereConnected(const zel::Notification& notification) {
    // The awaited port is looked for before the announcement. A missing list is passed over here
    // and left to announce(), which treats it as fatal.
    if (awaited_ && notification.userInfo)
        if (auto ports = TamSerialPortsInNotification(notification, TamConnectedSerialPortsKey))
            devicesReturned(*ports);
    announce(notification, TamConnectedSerialPortsKey, "serialPortsWereConnected",
             QT_TRANSLATE_NOOP("ZelTerminalController", "Serielles Gerät angeschlossen"),
             QT_TRANSLATE_NOOP("ZelTerminalController", "Serielles Gerät %1 wurde an Ihren Computer angeschlossen."),
             "postUserNotificationForConnectedPorts");
}

// Announces and nothing more: the connection and the selection are handled in
// serialPortWasRemovedFromSystem.
void ZelTerminalController::serialPortsWereDisconnected(const zel::Notification& notification) {
    announce(notification, TamDisconnectedSerialPortsKey, "serialPortsWereDisconnected",
             QT_TRANSLATE_NOOP("ZelTerminalController", "Serielles Gerät entfernt"),
             QT_TRANSLATE_NOOP("ZelTerminalController", "Serielles Gerät %1 wurde von Ihren Computer entfernt."),
             "postUserNotificationForDisconnectedPorts");
}

bool ZelTerminalController::userNotificationCenterShouldPresentNotification() {
    zel::logLine("userNotificationCenter: Called.");
    return true;
}

void ZelTerminalController::userNotificationCenterDidDeliverNotification(uint32_t notification) {
    // The callback holds the number and not the controller, so it may run after the controller is
    // gone.
    zel::runOnMainAfter(kNotificationLifetime, [notification] { zel::platform().removeNotification(notification); });
    zel::logLine("userNotificationCenter: Called.");
}

// Built anew for each chunk, so a changed setting applies from the next chunk on. The options are
// read from the port, while size and colours are the values last stored in SerialConnection.
// `link` is a plain pointer: the controller must outlive the context.
DecoderContext DecoderContextFor(const TamSerialPort& port, ZelTerminalController& controller) {
    const TamTerminalSettings settings = port.terminalSettings();
    DecoderContext context;
    context.settings.terminalEmulation = settings.terminalEmulation;
    context.settings.showCtrlCharacters = settings.showCtrlCharacters;
    context.settings.ignoreCRLF = settings.ignoreCRLF;
    context.settings.makeLFCR = settings.makeLFCR;
    context.settings.dumpPrinter = settings.dumpPrinter;
    context.settings.crMovesToColumnOne = settings.crMovesToColumnOne;
    context.settings.twentyFourLines = settings.twentyFourLines;
    context.settings.columnsOnRequest = settings.columnsOnRequest;
    // The real terminal's keys ("Wie das Original") bring its control codes
    // and answers: a far end that knows the one expects the other.
    context.settings.original = settings.originalKeys;
    context.settings.charset = EffectiveCharset(settings.charset, settings.terminalEmulation);
    context.connected = SerialConnection.connected();
    context.textColumns = SerialConnection.TextColumns;
    context.textRows = SerialConnection.TextRows;
    context.fontColor = SerialConnection.FontColor;
    context.backgroundColor = SerialConnection.BackgroundColor;
    context.link = &controller;
    return context;
}

void DecodeReceivedText(const TamSerialPort& port, std::string_view text, ZelTerminalController& controller) {
    const DecoderContext context = DecoderContextFor(port, controller);
    // Main thread only: kept from chunk to chunk, so that a flood decodes
    // into memory it already has (a nested call gets buffers of its own).
    static std::string keptData, keptPrinter;
    static bool keptInUse = false;
    std::string ownData, ownPrinter;
    // The outer call finds the flag false and takes the kept strings. A call nested inside it
    // finds true and uses its own, since clearing the kept ones would destroy the outer call's
    // half-finished output.
    const bool useKept = !std::exchange(keptInUse, true);
    std::string& data = useKept ? keptData : ownData;
    std::string& printer = useKept ? keptPrinter : ownPrinter;
    data.clear();
    printer.clear();
    // TerminalDecoderState is not created here but carried over from chunk to chunk, so chunks
    // must be decoded one after another in the order received.
    DecodeChunk(context, text, TerminalDecoderState, data, printer);
    // Skipped when empty, because every append wakes the main program, even for nothing.
    if (!data.empty()) SerialReceiveBuffer.append(data);
    if (!printer.empty()) zel::auxwindows::PrinterAppend(printer);
    // Just the call that took the kept strings gives them back; a nested call must leave the flag
    // set for the outer one.
    if (useKept) keptInUse = false;
}
