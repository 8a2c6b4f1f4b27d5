// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open connection of a network port, between the port's threads and the
// socket: the reader thread turns what arrives into data for the terminal
// and answers for the server; setters turn the line settings and modem lines
// into COM port commands; the writer sends the wire (commands and escaped
// data, in order). The wire belongs to the port's send lock.
#include "platform/RateLimitedLog.h"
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

// The most the wire holds for a server that does not read, as the send
// queue: beyond it replies and commands are dropped (the server takes
// nothing anyway). Data moves onto the wire only while it holds less than a
// writer's piece, so the wire never holds more than this.
inline constexpr size_t kWireCapacity = 256 * 1024;

// Negotiation commands (WILL, WONT, DO, DONT) a server may send within one
// second. A server negotiates a handful of options at the start and a few
// more when asked, and RFC 1143's rules keep two sane peers from answering
// each other without end. Far more is a server in a loop or an attack, each
// command costing a look and often a reply: the connection ends.
inline constexpr int kMostNegotiationsPerSecond = 100;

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
        bool comPortRefused = false;  // once per connection, however often the server turns
        size_t malformed = 0;         // COM port answers too short for their command
        // More than kMostNegotiationsPerSecond: nothing after the command
        // that went past the limit was looked at, and the connection is to end.
        bool endlessNegotiation = false;
    };
    void received(std::span<const uint8_t> bytes, Received& out, int64_t nowMs);
    // What the log should say now about requests left unanswered, at most
    // once each; empty for nothing.
    std::vector<std::string> overdue(int64_t nowMs);
    // Whether the server did not take up the COM port option within the
    // wait: reported once.
    bool comPortSilent(int64_t nowMs);
    // Now and then: the log's count of drops from the wire for a second
    // that is over.
    void tick(int64_t nowMs);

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
    // Commands and replies: false when they do not fit within kWireCapacity
    // and were dropped, which the log says once per run of drops.
    bool appendWire(std::span<const uint8_t> bytes, int64_t nowMs);
    size_t wireWaiting() const { return wire_.size() - wireHead_; }
    std::span<const uint8_t> wireNext() const { return std::span(wire_).subspan(wireHead_); }
    void wireSent(size_t n);
    // The connection failed or closes: nothing more goes out.
    void dropWire();

private:
    // Counts one negotiation command; false past the limit.
    bool withinNegotiationLimit(int64_t nowMs);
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
    bool comPortRefusalSaid_ = false;            // reader thread
    int64_t negotiationSecondAtMs_ = INT64_MIN;  // reader thread
    int negotiationsThisSecond_ = 0;
    std::vector<uint8_t> wire_;
    size_t wireHead_ = 0;
    bool wireDropping_ = false;
    zel::RateLimitedLog wireDropLog_;
};

// The modem lines of a network port: read from the server's notifications,
// written as SET-CONTROL commands through `send`.
std::shared_ptr<TamModemLineDriver> NetworkModemLineDriver(std::shared_ptr<NetworkLink> link,
                                                           std::function<void(std::vector<uint8_t>)> send,
                                                           std::function<int64_t()> nowMs);

}  // namespace zel::net
