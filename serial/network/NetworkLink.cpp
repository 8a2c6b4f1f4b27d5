// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/NetworkLink.h"

#include "serial/network/TelnetProtocol.h"

#include <algorithm>
#include <string>

namespace zel::net {

namespace {

// Translates between a network port and the byte stream of its server, and holds the output still
// waiting. For Telnet, received() separates terminal data from events and collects the replies,
// while the functions that build commands note each request, so that overdue() and comPortSilent()
// can report missing answers. For raw TCP, data passes unchanged and those builders return
// nothing. Requests are guarded by pendingMutex_, and modem lines and suspension are atomic; the
// wire functions take no lock, so their caller must hold the send lock.
constexpr int kAllLinesUp = TamModemLineCTS | TamModemLineDSR | TamModemLineDCD;

int modemLinesOf(uint8_t state) {
    int bits = 0;
    if (state & kModemCTS) bits |= TamModemLineCTS;
    if (state & kModemDSR) bits |= TamModemLineDSR;
    if (state & kModemDCD) bits |= TamModemLineDCD;
    return bits;
}

// Joins the two directions of the modem lines: CTS, DSR and DCD come from the link, DTR and RTS
// are remembered from the last write because the link's state does not contain them.
class NetworkLines : public TamModemLineDriver {
public:
    NetworkLines(std::shared_ptr<NetworkLink> link, std::function<void(std::vector<uint8_t>)> send,
                 std::function<int64_t()> nowMs)
            : link_(std::move(link)), send_(std::move(send)), nowMs_(std::move(nowMs)) {}

    int getModemLines(int, int& bits) override {
        std::lock_guard lock(mutex_);
        bits = link_->modemLines() | written_;
        return 0;
    }

    int setModemLines(int, int bits) override {
        std::vector<uint8_t> bytes;
        {
            std::lock_guard lock(mutex_);
            const int wanted = bits & (TamModemLineDTR | TamModemLineRTS);
            // Without known_, a first write that lowers both lines would equal the initial 0 and
            // never reach the server.
            if (wanted == written_ && known_) return 0;
            written_ = wanted;
            known_ = true;
            bytes = link_->modemLineBytes(wanted & TamModemLineDTR, wanted & TamModemLineRTS, nowMs_());
        }
        // Sent after the lock is released, so a slow send does not hold up getModemLines.
        if (!bytes.empty()) send_(std::move(bytes));
        return 0;
    }

private:
    std::shared_ptr<NetworkLink> link_;
    std::function<void(std::vector<uint8_t>)> send_;
    std::function<int64_t()> nowMs_;
    std::mutex mutex_;
    int written_ = 0;
    bool known_ = false;
};

}  // namespace

// A raw TCP server reports no modem lines, so there these three stay up for the whole connection.
NetworkLink::NetworkLink(NetworkAddress address) : address_(std::move(address)), modemLines_(kAllLinesUp) {}

void NetworkLink::received(std::span<const uint8_t> bytes, Received& out, int64_t nowMs) {
    if (!speaksTelnet()) {
        out.data.insert(out.data.end(), bytes.begin(), bytes.end());
        return;
    }
    std::vector<TelnetEvent> events;
    reader_.feed(bytes, out.data, events);
    for (const TelnetEvent& event : events) {
        if (event.kind == TelnetEvent::Kind::Negotiation && !withinNegotiationLimit(nowMs)) {
            out.endlessNegotiation = true;
            return;
        }
        ComPortOutcome o;
        client_.handle(event, o);
        out.reply.insert(out.reply.end(), o.reply.begin(), o.reply.end());
        // Only values that an event carries are taken over, so a later event without one keeps
        // what an earlier event of the same call reported.
        if (o.baudRateInUse) out.baudRateInUse = o.baudRateInUse;
        if (o.modemState) modemLines_.store(modemLinesOf(*o.modemState));
        if (o.suspended) suspended_.store(*o.suspended);
        out.malformed += o.malformed;
        // Taken after the client has handled the event and released at the end of each round: it
        // guards the requests, which setters on other threads note meanwhile.
        std::lock_guard lock(pendingMutex_);
        if (o.answered) pending_.answered(*o.answered);
        if (o.comPortAccepted || o.comPortRefused) comPortTaken_ = true;
        if (o.comPortRefused) {
            // A server that takes the option and drops it by turns is told of once.
            out.comPortRefused = !comPortRefusalSaid_;
            comPortRefusalSaid_ = true;
            // Commands to a server without the option are never answered.
            for (uint8_t c = 0; c < kRequestKeyCount; ++c) pending_.answered(c);
        }
    }
}

bool NetworkLink::withinNegotiationLimit(int64_t nowMs) {
    // Seconds counted from the first command of each. Unsigned: any two
    // times subtract without overflow.
    if (static_cast<uint64_t>(nowMs) - static_cast<uint64_t>(negotiationSecondAtMs_) >= 1000) {
        negotiationSecondAtMs_ = nowMs;
        negotiationsThisSecond_ = 0;
    }
    // The 100th command within a second still passes, the 101st does not.
    return ++negotiationsThisSecond_ <= kMostNegotiationsPerSecond;
}

std::vector<std::string> NetworkLink::overdue(int64_t nowMs) {
    std::vector<std::string> lines;
    std::lock_guard lock(pendingMutex_);
    if (!comPortTaken_ && !comPortSilenceNoted_) return lines;  // comPortSilent speaks first
    // The text below names the wait as 1 s, so it has to change together with kAnswerWaitMs.
    while (auto command = pending_.overdue(nowMs, kAnswerWaitMs))
        lines.push_back("RFC 2217: " + address_.url() + " did not answer " + RequestName(*command) +
                        " within 1 s; going on without the answer");
    return lines;
}

bool NetworkLink::comPortSilent(int64_t nowMs) {
    std::lock_guard lock(pendingMutex_);
    if (!speaksTelnet() || comPortTaken_ || comPortSilenceNoted_) return false;
    // Counted from openingBytes(), which must therefore have run before. Started at 2000, the
    // server is still in time at 3000 and silent at 3001.
    if (nowMs - startedAtMs_ <= kAnswerWaitMs) return false;
    comPortSilenceNoted_ = true;
    // The requests are forgotten, or overdue() would go on to report each of them after the
    // silence was already told.
    for (uint8_t c = 0; c < kRequestKeyCount; ++c) pending_.answered(c);
    return true;
}

// Called before the bytes are handed to the caller, so an answer cannot arrive ahead of the note
// of its request.
void NetworkLink::noteSent(std::span<const uint8_t> commands, int64_t nowMs) {
    std::lock_guard lock(pendingMutex_);
    for (uint8_t c : commands) pending_.sent(c, nowMs);
}

std::vector<uint8_t> NetworkLink::openingBytes(const ComPortSettings& settings, int64_t nowMs) {
    if (!speaksTelnet()) return {};
    {
        // The lock must end with this block: settingsBytes() below takes the same mutex through
        // noteSent(), and a std::mutex cannot be locked twice by one thread.
        std::lock_guard lock(pendingMutex_);
        startedAtMs_ = nowMs;
    }
    std::vector<uint8_t> out = client_.start();
    const std::vector<uint8_t> s = settingsBytes(settings, nowMs);
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

std::vector<uint8_t> NetworkLink::settingsBytes(const ComPortSettings& settings, int64_t nowMs) {
    if (!speaksTelnet()) return {};
    noteSent(kSettingsRequests, nowMs);
    return ComPortSettingsBytes(settings);
}

std::vector<uint8_t> NetworkLink::modemLineBytes(bool dtr, bool rts, int64_t nowMs) {
    if (!speaksTelnet()) return {};
    noteSent(kModemLineRequests, nowMs);
    return ComPortModemLineBytes(dtr, rts);
}

std::vector<uint8_t> NetworkLink::breakBytes(bool on, int64_t nowMs) {
    if (!speaksTelnet()) return {};
    const uint8_t request = kRequestBreak;
    noteSent(std::span(&request, 1), nowMs);
    return ComPortBreakBytes(on);
}

std::vector<uint8_t> NetworkLink::purgeBytes(ComPortPurge what, int64_t nowMs) {
    if (!speaksTelnet()) return {};
    const uint8_t request = kPurgeData;
    noteSent(std::span(&request, 1), nowMs);
    return ComPortPurgeBytes(what);
}

// Makes no check against kWireCapacity. The caller has to add data only while little is waiting,
// and escaping can make it longer than it was.
void NetworkLink::appendData(std::span<const uint8_t> data) {
    if (speaksTelnet())
        AppendEscaped(data, wire_);
    else
        wire_.insert(wire_.end(), data.begin(), data.end());
}

bool NetworkLink::appendWire(std::span<const uint8_t> bytes, int64_t nowMs) {
    // The min keeps the unsigned subtraction from wrapping should more than the capacity be
    // waiting. With 262140 of 262144 bytes waiting, 4 still fit and 5 are refused whole, so a
    // command is never cut.
    if (bytes.size() > kWireCapacity - std::min(wireWaiting(), kWireCapacity)) {
        if (!wireDropping_)
            wireDropLog_.event("Telnet: " + address_.url() + " reads nothing; replies and commands beyond " +
                                   std::to_string(kWireCapacity / 1024) + " KiB waiting are dropped until it does",
                               nowMs);
        wireDropping_ = true;
        return false;
    }
    // One success ends the run of drops, so the next drop is logged again.
    wireDropping_ = false;
    wire_.insert(wire_.end(), bytes.begin(), bytes.end());
    return true;
}

void NetworkLink::tick(int64_t nowMs) { wireDropLog_.tick(nowMs); }

// Moves the head past the bytes sent, at most to the end of the wire. A span from wireNext() must
// not be used afterwards, as the buffer may be cleared or shifted.
void NetworkLink::wireSent(size_t n) {
    wireHead_ += std::min(n, wireWaiting());
    if (wireHead_ == wire_.size()) {
        wire_.clear();
        wireHead_ = 0;
    } else if (wireHead_ > wire_.size() / 2) {
        // Shifting only once more than half is sent keeps the copying small: of 1000 bytes, 500
        // sent just move the head, 600 sent move the other 400 to the front.
        wire_.erase(wire_.begin(), wire_.begin() + static_cast<std::ptrdiff_t>(wireHead_));
        wireHead_ = 0;
    }
}

void NetworkLink::dropWire() {
    wire_.clear();
    wireHead_ = 0;
    // The connection is over: so is a run of drops, and its count is told.
    wireDropping_ = false;
    wireDropLog_.flush();
}

// The driver shares ownership of the link, so the link lives at least as long as the driver does.
std::shared_ptr<TamModemLineDriver> NetworkModemLineDriver(std::shared_ptr<NetworkLink> link,
                                                           std::function<void(std::vector<uint8_t>)> send,
                                                           std::function<int64_t()> nowMs) {
    return std::make_shared<NetworkLines>(std::move(link), std::move(send), std::move(nowMs));
}

}  // namespace zel::net
