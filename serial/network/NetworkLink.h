#pragma once
// One open connection of a network port, between the port's threads and the
// socket: the reader thread turns what arrives into data for the terminal
// and answers for the server; setters turn the line settings and modem lines
// into COM port commands; the writer sends the wire (commands and escaped
// data, in order). The wire belongs to the port's send lock.
#include "serial/lines/ModemLines.h"
#include "serial/network/NetworkAddress.h"
#include "serial/network/Rfc2217Client.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace zel::net {

// How long the server has to answer a request before the log says so.
inline constexpr int64_t kAnswerWaitMs = 1000;

class NetworkLink {
public:
    explicit NetworkLink(NetworkAddress address);

    const NetworkAddress& address() const { return address_; }
    bool speaksTelnet() const { return address_.kind == NetworkKind::Rfc2217; }

    // ---- Reader thread ----
    struct Received {
        std::vector<uint8_t> data;   // for the terminal
        std::vector<uint8_t> reply;  // back to the server
        std::optional<uint32_t> baudRateInUse;
        bool comPortRefused = false;
        bool malformed = false;
    };
    void received(std::span<const uint8_t> bytes, Received& out);
    // What the log should say now about requests left unanswered, at most
    // once each; empty for nothing.
    std::vector<std::string> overdue(int64_t nowMs);
    // Whether the server did not take up the COM port option within the
    // wait: reported once.
    bool comPortSilent(int64_t nowMs);

    // ---- Any thread ----
    // The opening negotiation with the settings (empty for raw TCP). Before
    // the reader thread starts: the negotiation state is the reader's later.
    std::vector<uint8_t> openingBytes(const ComPortSettings& settings, int64_t nowMs);
    std::vector<uint8_t> settingsBytes(const ComPortSettings& settings, int64_t nowMs);
    std::vector<uint8_t> modemLineBytes(bool dtr, bool rts, int64_t nowMs);
    std::vector<uint8_t> breakBytes(bool on, int64_t nowMs);
    std::vector<uint8_t> purgeBytes(ComPortPurge what, int64_t nowMs);
    // CTS, DSR and DCD as TamModemLine bits: all up until the server says otherwise.
    int modemLines() const { return modemLines_.load(); }
    bool suspended() const { return suspended_.load(); }

    // ---- Writer (send lock held) ----
    // The data bytes as they go on the wire (IAC doubled for Telnet).
    void appendData(std::span<const uint8_t> data);
    void appendWire(std::span<const uint8_t> bytes);
    size_t wireWaiting() const { return wire_.size() - wireHead_; }
    std::span<const uint8_t> wireNext() const { return std::span(wire_).subspan(wireHead_); }
    void wireSent(size_t n);
    void dropWire();

private:
    void noteSent(std::span<const uint8_t> commands, int64_t nowMs);

    const NetworkAddress address_;
    Rfc2217Client client_;  // reader thread
    TelnetReader reader_;   // reader thread
    std::atomic<int> modemLines_;
    std::atomic<bool> suspended_{false};
    std::mutex pendingMutex_;
    PendingAnswers pending_;
    int64_t startedAtMs_ = 0;
    bool comPortTaken_ = false;  // accepted or refused: either way not silent
    bool comPortSilenceNoted_ = false;
    std::vector<uint8_t> wire_;
    size_t wireHead_ = 0;
};

// The modem lines of a network port: read from the server's notifications,
// written as SET-CONTROL commands through `send`.
std::shared_ptr<TamModemLineDriver> NetworkModemLineDriver(std::shared_ptr<NetworkLink> link,
                                                           std::function<void(std::vector<uint8_t>)> send,
                                                           std::function<int64_t()> nowMs);

}  // namespace zel::net
