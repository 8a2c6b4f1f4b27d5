// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the Telnet/COM port option layer: any bytes from a
// server parse without a crash, and parsing them whole or cut into pieces
// (the sizes taken from the input's first bytes) gives the same data, the
// same events and the same client reactions. Escaped data reads back as
// itself, and the client never answers a negotiation repeated at once.
#include "serial/network/Rfc2217Client.h"
#include "serial/network/TelnetReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

struct Result {
    std::vector<uint8_t> data;
    std::vector<zel::net::TelnetEvent> events;
    std::vector<uint8_t> replies;
    std::vector<int64_t> outcomes;  // answered, speed, modem state, suspension, flags per event
    bool operator==(const Result&) const = default;
};

Result run(std::span<const uint8_t> stream, std::span<const uint8_t> cuts) {
    zel::net::TelnetReader reader;
    zel::net::Rfc2217Client client;
    client.start();
    Result r;
    size_t at = 0, cut = 0;
    while (at < stream.size()) {
        size_t n = cuts.empty() ? stream.size() : 1 + cuts[cut++ % cuts.size()] % 17;
        n = std::min(n, stream.size() - at);
        const size_t firstNew = r.events.size();
        reader.feed(stream.subspan(at, n), r.data, r.events);
        for (size_t i = firstNew; i < r.events.size(); ++i) {
            zel::net::ComPortOutcome o;
            client.handle(r.events[i], o);
            // A request repeated at once asks for the state in force: never answered.
            const bool repeated =
                i > 0 && r.events[i].kind == zel::net::TelnetEvent::Kind::Negotiation && r.events[i] == r.events[i - 1];
            if (repeated && !o.reply.empty()) __builtin_trap();
            r.replies.insert(r.replies.end(), o.reply.begin(), o.reply.end());
            r.outcomes.insert(r.outcomes.end(),
                              {o.answered.value_or(-1), o.baudRateInUse.value_or(0), o.modemState.value_or(-1),
                               o.suspended ? *o.suspended : -1, o.comPortAccepted, o.comPortRefused, o.malformed});
        }
        at += n;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const size_t cutCount = std::min<size_t>(bytes[0] % 8, size - 1);
    const std::span<const uint8_t> cuts(bytes + 1, cutCount);
    const std::span<const uint8_t> stream(bytes + 1 + cutCount, size - 1 - cutCount);
    const Result whole = run(stream, {});
    const Result pieces = run(stream, cuts.empty() ? std::span<const uint8_t>(bytes, 1) : cuts);
    if (!(whole == pieces)) __builtin_trap();
    for (const auto& e : whole.events)
        if (e.payload.size() > zel::net::TelnetReader::kMaxPayload) __builtin_trap();
    // What we send as data reads back as exactly that data.
    std::vector<uint8_t> wire;
    zel::net::AppendEscaped(stream, wire);
    const Result back = run(wire, cuts);
    if (back.data != std::vector<uint8_t>(stream.begin(), stream.end()) || !back.events.empty()) __builtin_trap();
    return 0;
}
