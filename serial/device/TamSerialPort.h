// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One serial device: opens it as a raw byte line with the chosen speed,
// framing and flow control, moves bytes both ways, watches the modem lines
// and reports every event to its delegate on the main thread. It also holds
// the terminal settings of a connection, so that one port object is the whole
// configuration of a connection.
//
// There is one live object per device path: asking again for the same path
// yields the same object. Ports are shared (TamSerialPortPtr); an open port
// keeps itself alive until it is closed.
//
// Threads: open, close, sendData and every setter run on the caller's thread
// (any thread). Each open port has one reader thread that reads, polls the
// modem lines every 10 ms and performs the second stage of closing. What is
// sent waits in the port's bounded send queue, which one writer thread
// shared by all ports hands to the driver as the line takes it.
#include "serial/device/SerialDeviceRegistry.h"
#include "serial/device/TamSerialPortDelegate.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TamModemLineDriver;

// What became of bytes offered to the send queue.
enum class TamQueueResult {
    Queued,   // all of them wait for the writer
    Full,     // none: the queue lacks room for all of them
    NotOpen,  // none: the port is not open
};

enum TamSerialPortParity : unsigned {
    TamSerialPortParityNone = 0,
    TamSerialPortParityOdd = 1,
    TamSerialPortParityEven = 2,
    TamSerialPortParityMark = 3,   // the parity bit always 1
    TamSerialPortParitySpace = 4,  // always 0
};

// What a flush drops: bytes received but not yet read, bytes sent but not
// yet on the line, or both.
enum class TamFlush { Receive, Transmit, Both };

// Line ends of text sent by the sender (files, paste): as they are, or every
// line end (CR LF, CR or LF) made CR or CR LF.
enum class TamLineEnds { AsTheyAre, CR, CRLF };
// The longest pause the sender takes after a character or a line.
inline constexpr int64_t kLongestSendDelayMs = 10'000;
// The lines the terminal window's history holds ("Zeilen im Verlauf").
inline constexpr int64_t kDefaultHistoryLines = 10'000;
inline constexpr int64_t kMostHistoryLines = 100'000;

// A named macro of a port: its steps as the user wrote them (one a line).
struct TamMacro {
    std::string name;
    std::string steps;
    bool operator==(const TamMacro&) const = default;
};

// The terminal settings of a connection, as one record. They have no effect
// on the port itself; the connection controller and the decoder read them.
struct TamTerminalSettings {
    bool shouldEchoKeyboardData = false;  // typed characters are also shown locally
    bool showCtrlCharacters = false;      // received control characters are shown by name
    bool ignoreCRLF = true;               // a line feed right after a carriage return is dropped
    bool makeLFCR = false;                // a received line feed counts as a carriage return
    bool dumpPrinter = false;             // received text is copied to the printer
    bool crMovesToColumnOne = false;      // a carriage return only goes to column 1
    bool twentyFourLines = false;         // the terminal window uses 24 lines while open
    bool originalKeys = false;            // cursor, Home and function keys send what the real terminal's did
    bool noWrapAtMargin = false;          // the cursor stays on the last column instead of wrapping
    // "Größe" (ANSI/VT100): "132×43" and the like, "dem Fenster folgen", or
    // empty: the window as it is (serial/settings/ScreenSizeChoice.h).
    std::string screenSize;
    bool columnsOnRequest = false;     // DECCOLM switches 80 and 132 columns ("132 Spalten auf Anfrage")
    std::string charset;               // "Latin-1", "UTF-8" or "CP437"; empty: the emulation's own (EffectiveCharset)
    bool zmodemAutoReceive = true;     // a ZMODEM sender on the far end starts a receive
    bool zmodemWithoutAsking = false;  // ... without asking first ("Immer für diesen Anschluss")
    std::string fontColor = "Grün";
    std::string backgroundColor = "Schwarz";
    std::string terminalEmulation = "ZelTerminal";
    // How the sender paces long texts to this line ("Datei senden…", paste):
    // a pause after each character and after each line end, and the line ends.
    int64_t sendCharacterDelayMs = 0;
    int64_t sendLineDelayMs = 0;
    TamLineEnds sendLineEnds = TamLineEnds::CR;
    int64_t historyLines = kDefaultHistoryLines;  // lines that left the terminal window, kept to look back at
    // "Board zurücksetzen": the kind of reset (zel::lines::ResetChoice) and
    // the steps of the user's own.
    int resetChoice = 0;
    std::string customReset;

    bool operator==(const TamTerminalSettings&) const = default;
};

class TamSerialPort : public std::enable_shared_from_this<TamSerialPort> {
    struct Token {};

public:
    // The port of a registry device; the live object for its call-out path if
    // there is one.
    static TamSerialPortPtr serialPortWithDevice(const TamSerialDeviceInfo& device);
    // The port whose call-out or dial-in path is `path`: a registry device, a
    // live port, or else any character device the path names (a
    // pseudo-terminal, a device the registry does not list). Empty or
    // nonexistent paths give nullptr.
    static TamSerialPortPtr serialPortWithPath(const std::string& path);
    // The live object for a call-out path, if there is one (makes none).
    static TamSerialPortPtr livePortWithPath(const std::string& path);
    // Every live port object.
    static std::vector<TamSerialPortPtr> livePorts();
    // Called with each port object just made, after its name defaults and
    // before anyone else sees it (remembered settings); empty for none.
    static void setMadeHook(std::function<void(TamSerialPort&)> hook);

    TamSerialPort(Token, const TamSerialDeviceInfo& device);
    ~TamSerialPort();
    TamSerialPort(const TamSerialPort&) = delete;
    TamSerialPort& operator=(const TamSerialPort&) = delete;

    // Identity; equality goes by path only.
    const std::string& path() const;
    const std::string& name() const;
    std::string description() const { return name(); }
    const TamSerialDeviceInfo& device() const;
    bool operator==(const TamSerialPort& other) const { return path() == other.path(); }

    // Descriptor of the open device; 0 when closed.
    int fileDescriptor() const;
    bool isOpen() const { return fileDescriptor() != 0; }

    // Opens with exclusive access; failures go to the delegate. Nothing
    // happens when already open. Asked while a close is still finishing, the
    // open follows once the close is complete.
    void open();
    // Starts closing; the delegate hears serialPortWasClosed once the
    // descriptor is closed. Cancels a reopen that is still pending (after a
    // flow-control change or an open asked while closing). Always true.
    bool close();
    // Hands every byte to the driver, waiting while it does not accept them
    // (flow control) or the send queue is full. False when not open, when a
    // write failed or when the port closed meanwhile; true otherwise, also
    // for empty data. The main thread never waits for the line: there it
    // only queues the bytes (queueData), false when they do not fit.
    bool sendData(std::span<const uint8_t> data);
    bool sendData(const std::vector<uint8_t>& data) { return sendData(std::span<const uint8_t>(data)); }
    // Text as its bytes (UTF-8).
    bool sendData(std::string_view text) {
        return sendData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // Queues the bytes behind what waits already and returns at once, any
    // thread: all of them or none. The writer sends them in order; a close
    // drops what has not gone out. Empty data is Queued on an open port.
    TamQueueResult queueData(std::span<const uint8_t> data);
    TamQueueResult queueData(std::string_view text) {
        return queueData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // While a tap is set, the bytes read go to it, on the reader's thread,
    // instead of to the delegate: a file transfer owns the line. It returns
    // how many leading bytes it took; the rest go on to the delegate as
    // always (the line is the terminal's again from there). Events still
    // reach the delegate, and bytes handed on before stay on their way. The
    // tap must not block. Once setReceiveTap returns, the previous tap is
    // never called again. An empty function removes it.
    using ReceiveTap = std::function<size_t(std::span<const uint8_t>)>;
    void setReceiveTap(ReceiveTap tap);
    // A descriptor of its own on the open local device, blocking and
    // write-only, for a program that writes to the line itself (a file
    // transfer's child); the caller closes it. -1 when not open, for a
    // network port, or when DSR or DCD gate the output (only our writer
    // obeys them). Reading stays with the port.
    int openOutputForProgram();
    // Bytes waiting in the send queue.
    size_t queuedBytes() const;
    // A network port's commands, replies and data on their way to the socket
    // (its wire, bounded by zel::net::kWireCapacity); 0 for other ports.
    size_t networkWireBytes() const;
    // Room of the send queue: a far end that does not read holds this much
    // at most, besides what the driver keeps.
    static constexpr size_t kSendQueueCapacity = 256 * 1024;

    // Holds the line in the break state for kBreakDuration, after every byte
    // queued before has gone out. Waits for the break on the caller's thread;
    // on the main thread it only starts it. A network port asks the server
    // (SET-CONTROL break on, then off); a raw TCP connection has no break.
    // Failures go to the delegate; nothing happens on a closed port.
    void sendBreak();
    static constexpr std::chrono::milliseconds kBreakDuration{250};
    // Drops what waits in the driver (a network port: at the server, with
    // PURGE-DATA) and, for Transmit, the send queue. Returns at once;
    // failures go to the delegate. A raw TCP connection cannot flush.
    void flush(TamFlush what);
    // The terminal's size on the open device's own terminal record (a
    // pseudo-terminal's far end reads it with TIOCGWINSZ); nothing for a
    // network port. A serial line carries no size: the far end asks.
    void setWindowSize(int64_t lines, int64_t columns);

    // Tells the delegate that the device is gone (and waits for it), then
    // closes. Once per disappearance, however many paths notice it.
    void cleanupAfterSystemRemoval();

    // Waits until no close is in progress (not on the main thread: closing
    // needs it). False on time-out.
    bool waitUntilClosed(std::chrono::milliseconds timeout);

    // The delegate, held strongly. Set and called on the main thread.
    std::shared_ptr<TamSerialPortDelegate> delegate() const;
    void setDelegate(std::shared_ptr<TamSerialPortDelegate> delegate);

    // Line settings: a change takes effect at once on an open port.
    uint32_t baudRate() const;  // 19200, or per device name
    void setBaudRate(uint32_t rate);
    bool allowsNonStandardBaudRates() const;  // false; Linux takes every rate (termios2)
    void setAllowsNonStandardBaudRates(bool allows);
    // 5 to 8; any other value is stored as 8. Below 8, received bytes are
    // masked to that many bits, as such a line delivers them.
    unsigned dataBits() const;  // 8
    void setDataBits(unsigned bits);
    unsigned numberOfStopBits() const;  // 1
    void setNumberOfStopBits(unsigned bits);
    unsigned parity() const;  // TamSerialPortParity; 5 and above are stored as none
    void setParity(unsigned parity);
    bool shouldEchoReceivedData() const;  // false
    void setShouldEchoReceivedData(bool echo);

    // XON/XOFF by the driver (or the server of a network port), both ways;
    // takes effect at once. While suspended (a transfer runs, whose data
    // holds those bytes) the line has none, the setting staying as it is.
    bool usesXonXoffFlowControl() const;  // false
    void setUsesXonXoffFlowControl(bool uses);
    bool xonXoffSuspended() const;
    void suspendXonXoff(bool suspended);

    // Flow control. Changing one on an open port closes it and opens it again
    // with the new setting (asynchronously when asked on the main thread).
    bool usesRTSCTSFlowControl() const;  // false, or per device name
    void setUsesRTSCTSFlowControl(bool uses);
    // Output side only: sendData writes while DSR is up.
    bool usesDTRDSRFlowControl() const;  // false
    void setUsesDTRDSRFlowControl(bool uses);
    // sendData writes while DCD is up.
    bool usesDCDOutputFlowControl() const;  // false
    void setUsesDCDOutputFlowControl(bool uses);

    // Modem lines. RTS and DTR are written at once on an open port; CTS, DSR
    // and DCD are kept current by the modem-line poll (updated on the main thread).
    bool RTS() const;
    void setRTS(bool on);
    bool DTR() const;
    void setDTR(bool on);
    // The kernel raises DTR and RTS when a device opens, which resets many
    // boards. Set, the port puts both to their values right after the open,
    // before anything else, and leaves them as they are at close. Takes
    // effect at the next open.
    bool keepsLinesOnOpen() const;  // false
    void setKeepsLinesOnOpen(bool keep);
    bool CTS() const;
    bool DSR() const;
    bool DCD() const;

    // Terminal settings: plain stored values for the connection controller,
    // one at a time or all at once (read together under one lock).
    TamTerminalSettings terminalSettings() const;
    void setTerminalSettings(const TamTerminalSettings& settings);
    bool shouldEchoKeyboardData() const;  // false
    void setShouldEchoKeyboardData(bool on);
    bool showCtrlCharacters() const;  // false
    void setShowCtrlCharacters(bool on);
    bool ignoreCRLF() const;  // true
    void setIgnoreCRLF(bool on);
    bool makeLFCR() const;  // false
    void setMakeLFCR(bool on);
    bool dumpPrinter() const;  // false
    void setDumpPrinter(bool on);
    std::string fontColor() const;  // "Grün"
    void setFontColor(const std::string& color);
    std::string backgroundColor() const;  // "Schwarz"
    void setBackgroundColor(const std::string& color);
    std::string terminalEmulation() const;  // "ZelTerminal"
    void setTerminalEmulation(const std::string& emulation);
    bool crMovesToColumnOne() const;  // false
    void setCrMovesToColumnOne(bool on);
    bool twentyFourLines() const;  // false
    void setTwentyFourLines(bool on);
    bool originalKeys() const;  // false
    void setOriginalKeys(bool on);
    bool noWrapAtMargin() const;  // false
    void setNoWrapAtMargin(bool on);
    std::string screenSize() const;  // "": the window as it is
    void setScreenSize(const std::string& size);
    bool columnsOnRequest() const;  // false
    void setColumnsOnRequest(bool on);
    std::string charset() const;  // "": the emulation's own
    void setCharset(const std::string& charset);
    bool zmodemAutoReceive() const;  // true
    void setZmodemAutoReceive(bool on);
    bool zmodemWithoutAsking() const;  // false
    void setZmodemWithoutAsking(bool on);

    // Up to 24 macros, for Ctrl+F1…F12 and Ctrl+Shift+F1…F12 in order. Kept
    // apart from the terminal settings, which every received chunk copies.
    std::vector<TamMacro> macros() const;
    void setMacros(std::vector<TamMacro> macros);

    // The modem-line access of the next open (tests, unusual devices).
    void setModemLineDriver(std::shared_ptr<TamModemLineDriver> driver);

    struct State;

private:
    friend class TamSerialPortManager;
    // The registry announced the device (again): a later disappearance is news.
    void deviceAppeared();

    std::unique_ptr<State> state_;
};

struct TamSerialPortHash {
    size_t operator()(const TamSerialPortPtr& port) const;
};
