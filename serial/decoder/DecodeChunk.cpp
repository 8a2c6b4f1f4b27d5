#include "serial/decoder/DecodeChunk.h"

#include "serial/decoder/Answers.h"
#include "serial/decoder/Emulations.h"
#include "serial/decoder/NativeProtocol.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <ctime>

t_TerminalDecoderState TerminalDecoderState;

namespace {

constexpr uint8_t kLF = 10, kCR = 13, kESC = 27;

// Index of the first byte at or after `from` that is below 32.
size_t nextControl(const uint8_t* bytes, size_t from, size_t size) {
    while (from < size && bytes[from] >= 32) ++from;
    return from;
}

void appendPrinterCopy(std::string_view chunk, bool ignoreCRLF, bool& lastWasCR, std::string& printer) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    const size_t size = chunk.size();
    size_t i = 0;
    while (i < size) {
        const size_t end = nextControl(bytes, i, size);
        if (end > i) {
            for (size_t k = i; k < end; ++k) {
                zel::utf8::appendLatin1(printer, bytes[k]);  // Latin-1 character, kept as UTF-8
            }
            lastWasCR = false;
            i = end;
            if (i == size) break;
        }
        const uint8_t v = bytes[i++];
        if (v == kLF) {
            if (!(lastWasCR && ignoreCRLF)) printer += "[LF]";
        } else if (v == kCR) {
            printer += static_cast<char>(kCR);
        } else if (v == kESC) {
            printer += "[Esc]";
        } else {
            printer += "[Ctrl-";
            printer += static_cast<char>(v + 64);
            printer += ']';
        }
        lastWasCR = v == kCR;
    }
}

// The terminal path of one chunk. The state is worked on in locals and
// written back at the end.
class ChunkDecoder {
public:
    ChunkDecoder(const DecoderContext& context, t_TerminalDecoderState& state, std::string& data)
        : context_(context), settings_(context.settings), state_(state), data_(data),
          lastWasCR_(state.LastWasCR.load(std::memory_order_relaxed)) {
        const int index = emulationIndex(settings_.terminalEmulation);
        emulation_ = index >= 0 ? &emulationAt(index) : nullptr;
    }

    // Only the CR flag is held in a member and stored here; the other progress is changed in
    // state_ directly.
    ~ChunkDecoder() { state_.LastWasCR.store(lastWasCR_, std::memory_order_relaxed); }

    void run(std::string_view chunk) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
        const size_t size = chunk.size();
        size_t i = 0;
        while (i < size) {
            if (!state_.EscapePending && state_.ArgumentsRemaining < 1) {
                // Printable characters go straight through the emitter.
                const size_t end = nextControl(bytes, i, size);
                if (end > i) {
                    data_.append(chunk.data() + i, end - i);
                    lastWasCR_ = false;
                    i = end;
                    if (i == size) break;
                }
            }
            character(bytes[i++]);
        }
    }

private:
    void character(uint8_t v) {
        if (v == kLF && lastWasCR_ && settings_.ignoreCRLF) {
            lastWasCR_ = false;
            return;
        }
        if (v >= 32 && !state_.EscapePending && state_.ArgumentsRemaining < 1) {
            emit(v);
            return;
        }
        if (v < 32 && settings_.showCtrlCharacters) {
            const char shown[] = {15, static_cast<char>(v + 64), 14, static_cast<char>(kCR)};
            data_.append(shown, v == kCR ? 4 : 3);
            lastWasCR_ = v == kCR;
            return;
        }
        if (emulation_) emulation(v);
    }

    void emulation(uint8_t v) {
        const Emulation& e = *emulation_;
        if (state_.ArgumentsRemaining >= 1) {
            state_.EscapePending = false;
            argument(v);
        } else if (state_.AddressPending && !e.native) {
            state_.EscapePending = false;
            address(v);
        } else if (state_.EscapePending) {
            state_.EscapePending = false;
            perform(e.escape[v]);
        } else if (v < 32) {
            perform(e.control[v]);
        }
    }

    void emit(uint8_t byte) {
        data_ += static_cast<char>(byte);
        lastWasCR_ = byte == kCR;
        state_.EscapePending = false;
    }

    void perform(const DecodeAction& action) {
        switch (action.op) {
        case DecodeOp::Drop:
            break;
        case DecodeOp::Emit:
            emit(action.a);
            break;
        case DecodeOp::Pair:
            data_ += static_cast<char>(action.a);
            data_ += static_cast<char>(action.b);
            break;
        case DecodeOp::LineFeed:
            emit(settings_.makeLFCR ? kCR : kLF);
            break;
        case DecodeOp::Escape:
            state_.EscapePending = true;
            state_.AddressPending = false;
            state_.AddressAccumulator = 0;
            break;
        case DecodeOp::StartAddress:
            state_.AddressAccumulator = 0;
            state_.AddressPending = true;
            state_.EscapePending = true;
            state_.AddressLeadInSeen = false;
            break;
        case DecodeOp::ClearScreen:
            data_ += static_cast<char>(19);
            data_ += static_cast<char>(14);
            AppendColourCommands(data_, context_.fontColor, context_.backgroundColor);
            data_ += static_cast<char>(12);
            break;
        case DecodeOp::AnswerDate:
            answer([] { return DateTimeAnswer(std::time(nullptr)); });
            break;
        case DecodeOp::AnswerIdentity:
            answer([this] { return IdentityAnswer(settings_.terminalEmulation); });
            break;
        case DecodeOp::AnswerSize:
            answer([this] { return SizeAnswer(context_.textColumns, context_.textRows); });
            break;
        case DecodeOp::Arguments:
            state_.ArgumentsRemaining = action.a;
            state_.ArgumentValue = 0;
            state_.PendingCommand = action.b;
            break;
        case DecodeOp::CursorHidden:
        case DecodeOp::CursorShown:
            if (context_.link) context_.link->setCursorDuringOutput(action.op == DecodeOp::CursorShown);
            break;
        }
        if (action.keepEscape) state_.EscapePending = true;
    }

    template <class MakeText>
    void answer(MakeText makeText) {
        // The text is made only if it can be sent, so the clock is read at the moment of the
        // answer.
        if (context_.connected && context_.link) context_.link->reply(makeText());
    }

    // One character of cursor addressing (row first, then column).
    void address(uint8_t v) {
        if (v < 32) {
            state_.AddressPending = false;
            return;
        }
        const uint8_t leadIn = emulation_->addressLeadIn;
        if (leadIn != 0 && v == leadIn && state_.AddressAccumulator == 0 && !state_.AddressLeadInSeen) {
            state_.AddressLeadInSeen = true;
            state_.EscapePending = true;
            return;
        }
        state_.AddressAccumulator = static_cast<uint16_t>(state_.AddressAccumulator * 256 + v - 31);
        if (state_.AddressAccumulator < 257) {
            state_.EscapePending = true;
            return;
        }
        moveCursor(state_.AddressAccumulator >> 8, state_.AddressAccumulator & 0xFF);
        state_.AddressPending = false;
    }

    // Home, then down and right. Rows and columns beyond the screen are held
    // at its last line and column, so that addressing never scrolls or wraps.
    void moveCursor(int64_t row, int64_t column) {
        if (context_.textRows >= 1) row = std::min(row, context_.textRows);
        if (context_.textColumns >= 1) column = std::min(column, context_.textColumns);
        data_ += static_cast<char>(25);
        data_.append(static_cast<size_t>(row - 1), static_cast<char>(kLF));
        data_.append(static_cast<size_t>(column - 1), static_cast<char>(28));
    }

    void argument(uint8_t v) {
        --state_.ArgumentsRemaining;
        // The first byte received ends up highest: 0x12 and then 0x34 make 0x1234.
        state_.ArgumentValue = state_.ArgumentValue * 256 + v;
        if (state_.ArgumentsRemaining > 0) return;
        execute(state_.PendingCommand, state_.ArgumentValue);
        state_.PendingCommand = 0;
        state_.ArgumentValue = 0;
    }

    void execute(int64_t command, uint64_t value) {
        const uint8_t last = static_cast<uint8_t>(value & 0xFF);
        switch (command) {
        case kCommandAddress: {
            const int64_t row = static_cast<int64_t>((value >> 8) & 0xFF) - 31;
            const int64_t column = static_cast<int64_t>(last) - 31;
            if (row >= 1 && column >= 1) moveCursor(row, column);
            break;
        }
        case kCommandGraphicsWindow: {
            auto [width, height] = s_SerialDecode2x12bit(static_cast<uint32_t>(value));
            NativeGraphicsWindow(width, height);
            break;
        }
        case kCommandDrawingColour:
            NativeDrawingColour(last);
            break;
        case kCommandPlot: {
            auto [x, y] = s_SerialDecode2x12bit(static_cast<uint32_t>(value));
            NativePlot(x, y);
            break;
        }
        case kCommandLineTo: {
            auto [x, y] = s_SerialDecode2x12bit(static_cast<uint32_t>(value));
            NativeLineTo(x, y);
            break;
        }
        case kCommandTextColour:
            data_ += static_cast<char>(kESC);
            data_ += static_cast<char>(64 + last % 16);
            break;
        case kCommandBackgroundColour:
            data_ += static_cast<char>(kESC);
            data_ += static_cast<char>(80 + last % 16);
            break;
        case kCommandBorderColour:
            data_ += static_cast<char>(kESC);
            data_ += static_cast<char>(110 + last % 16);
            break;
        default:  // a discarded argument
            break;
        }
    }

    const DecoderContext& context_;
    const TerminalSettings& settings_;
    t_TerminalDecoderState& state_;
    std::string& data_;
    const Emulation* emulation_ = nullptr;
    bool lastWasCR_;
};

} // namespace

void AppendColourCommands(std::string& data, int64_t fontColor, int64_t backgroundColor) {
    const char commands[] = {kESC, static_cast<char>(64 + fontColor),       kESC,
                             static_cast<char>(80 + backgroundColor), kESC,
                             static_cast<char>(110 + backgroundColor)};
    data.append(commands, sizeof commands);
}

void DecodeChunk(const DecoderContext& context, std::string_view chunk, t_TerminalDecoderState& state,
                 std::string& data, std::string& printer) {
    if (context.settings.dumpPrinter)
        appendPrinterCopy(chunk, context.settings.ignoreCRLF, state.PrinterLastWasCR, printer);
    ChunkDecoder(context, state, data).run(chunk);
}
