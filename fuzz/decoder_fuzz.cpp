// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the terminal decoder: any received bytes, under any
// emulation and settings, decode without a crash, and decoding them whole or
// in small chunks gives the same result: native codes, printer copy,
// answers, link calls and the state left for the next chunk. A combining
// mark composes only with a character of its own chunk, so no chunk ends
// between a character and a zero-width one after it.
#include "fuzz/DecoderFuzzInput.h"

#include "emulation/AnsiEmulation.h"
#include "emulation/Characters.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using zel::emulation::DecoderState;

namespace {

// Every call on the link, in order. The date answer is kept as a marker, as
// the clock may tick between the two runs.
struct RecordingLink : DecoderLink {
    std::vector<std::string> calls;
    void reply(const std::string& text) override {
        const bool date = text.size() == 21 && text[0] == '\t' && text[3] == '.' && text[14] == ':';
        calls.push_back(date ? "date" : "reply " + text);
    }
    void setCursorDuringOutput(bool on) override { calls.push_back(on ? "cursor on" : "cursor off"); }
    void openGraphicsWindow(int64_t width, int64_t height) override {
        calls.push_back("open " + std::to_string(width) + "x" + std::to_string(height));
    }
    void clearGraphicsWindow() override { calls.emplace_back("clear"); }
    void setDrawingColour(int64_t colour) override {
        if (colour < 0 || colour > 15) __builtin_trap();
        calls.push_back("colour " + std::to_string(colour));
    }
    void plot(int64_t x, int64_t y) override { calls.push_back("plot " + std::to_string(x) + "," + std::to_string(y)); }
    void lineTo(int64_t x, int64_t y) override {
        calls.push_back("line " + std::to_string(x) + "," + std::to_string(y));
    }
};

struct Result {
    std::string data, printer;
    std::vector<std::string> calls;
    bool escapePending, addressPending, leadInSeen, lastWasCR, printerLastWasCR;
    uint16_t accumulator;
    DecoderState::LeadIn leadIn;
    uint8_t leadInColumn;
    int64_t argumentsRemaining, pendingCommand;
    uint64_t argumentValue;
    bool operator==(const Result&) const = default;
};

template <class Feed>
Result decode(DecoderContext context, Feed feed) {
    RecordingLink link;
    context.link = &link;
    DecoderState state;
    Result r;
    feed([&](std::string_view chunk) { DecodeChunk(context, chunk, state, r.data, r.printer); });
    r.calls = link.calls;
    r.escapePending = state.EscapePending;
    r.addressPending = state.AddressPending;
    r.leadInSeen = state.AddressLeadInSeen;
    r.lastWasCR = state.LastWasCR.load();
    r.printerLastWasCR = state.PrinterLastWasCR;
    r.accumulator = state.AddressAccumulator;
    r.leadIn = state.LeadInStage;
    r.leadInColumn = state.LeadInColumn;
    r.argumentsRemaining = state.ArgumentsRemaining;
    r.pendingCommand = state.PendingCommand;
    r.argumentValue = state.ArgumentValue;
    return r;
}

// Where a chunk must not end: from a zero-width character's first byte (and
// the DELs the ANSI emulation drops before it) to its last, read as UTF-8.
std::vector<bool> insideAJoin(std::string_view text) {
    std::vector<bool> inside(text.size() + 1, false);
    for (size_t at = 0; at < text.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(text, at);
        if (d.valid && zel::emulation::JoinsPrevious(zel::emulation::CharacterOf(d.codePoint))) {
            size_t from = at;
            while (from > 0 && text[from - 1] == 0x7F) --from;
            for (size_t k = from; k < at + d.length; ++k) inside[k] = true;
        }
        at += d.length;
    }
    return inside;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DecoderInput input;
    if (!fuzz::readDecoderInput(data, size, input)) return 0;
    zel::LogCapture quiet(true);

    const Result whole = decode(input.context, [&](auto decodeChunk) { decodeChunk(input.text); });
    const Result chunked = decode(input.context, [&](auto decodeChunk) {
        // At least one call, as the whole run makes one even for no text:
        // the ANSI emulation sets its wrap rule up on its first chunk.
        fuzz::ChunkSizes sizes(input.seed);
        const std::vector<bool> inside = insideAJoin(input.text);
        size_t at = 0;
        do {
            size_t n = sizes.next();
            while (at + n < input.text.size() && inside[at + n]) ++n;
            decodeChunk(input.text.substr(std::min(at, input.text.size()), n));
            at += n;
        } while (at < input.text.size());
    });
    if (!(whole == chunked)) __builtin_trap();
    // Addressing is the longest translation: three characters, at most 447
    // bytes; the ANSI emulation's first chunk also sets the wrap rule up.
    constexpr size_t kFirstChunkSetup = 16;
    // A REP (final "b") prints its character again up to a screenful and two
    // lines, each at most an insertion and a code point of three commands.
    constexpr size_t kMostBytesPerRepeated = 16;
    const auto repeats = static_cast<size_t>(std::count(input.text.begin(), input.text.end(), 'b'));
    const size_t repeatBytes = repeats * (kRepeatAssumedRows + 2) * kRepeatAssumedColumns * kMostBytesPerRepeated;
    if (whole.data.size() > 160 * input.text.size() + kFirstChunkSetup + repeatBytes) __builtin_trap();
    return 0;
}
