// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/DecodeChunk.h"

#include "emulation/AnsiEmulation.h"
#include "emulation/Answers.h"
#include "emulation/AsciiCodes.h"
#include "emulation/CharacterWriter.h"
#include "emulation/EmulationRegistry.h"
#include "emulation/Emulations.h"
#include "emulation/NativeProtocol.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/windows/CellWord.h"

#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"

#include <algorithm>
#include <ctime>

using namespace zel::emulation;

// Turns a chunk of received bytes into native control codes appended to data, replies and graphics
// calls through the link and, on request, a readable printer copy. DecodeChunk makes the printer
// copy first, then hands the chunk either to DecodeAnsi or to a ChunkDecoder. The latter copies
// plain runs directly and sends other bytes through byte(), where the emulation's table supplies
// an action for perform() to run. A sequence may break off at the end of a chunk, so whatever is
// pending lives in the DecoderState, and the chunks of one stream must be decoded in order with
// the same state.
DecoderState TerminalDecoderState;

namespace {

using LeadIn = DecoderState::LeadIn;

constexpr int64_t kGraphicsWhite = 15;

// The TeleVideo 950's video attribute characters: "0" .. "?" at full
// intensity, "p" .. DEL the same at half intensity; their low bits blank,
// blink, reverse and underline what is printed after them.
constexpr uint8_t kAttributeFull = '0', kAttributeHalf = 'p', kAttributeBits = 0x0F;
// Kept out of the table below because reverse is sent as an inverse or normal code, not as a
// rendition bit.
constexpr uint8_t kAttributeReverse = 0x04;
struct AttributeBit {
    uint8_t bit, rendition;
};
constexpr AttributeBit kAttributeRenditions[] = {
    {0x01, kRenditionInvisible}, {0x02, kRenditionBlink}, {0x08, kRenditionUnderline}};

void appendRendition(std::string& data, uint8_t rendition) {
    const char codes[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscRendition),
                          static_cast<char>(rendition)};
    data.append(codes, sizeof codes);
}

// The table emulations' rendition back to plain, where one was sent.
void plainRendition(DecoderState& state, std::string& data) {
    // Checked first because this runs for every chunk of most emulations; a terminal already plain
    // gets no extra bytes.
    if (state.Rendition == 0) return;
    appendRendition(data, 0);
    state.Rendition = 0;
}

// Index of the first byte at or after `from` that is below 32.
size_t nextControl(const uint8_t* bytes, size_t from, size_t size) {
    while (from < size && bytes[from] >= kFirstPrintable) ++from;
    // Equals size when no control is left, so callers can use it directly as the end of a run.
    return from;
}

// The same, stopping at a command lead-in as well.
size_t nextControlOr(const uint8_t* bytes, size_t from, size_t size, uint8_t leadIn) {
    while (from < size && bytes[from] >= kFirstPrintable && bytes[from] != leadIn) ++from;
    return from;
}

// A Hazeltine address value: bit 7 cleared, modulo 96, so that the plain
// number and the number + 96 mean the same.
int64_t leadInAddressValue(uint8_t v) { return (v & 0x7F) % 96; }

// The printer copy of received characters: controls spelled out, the rest
// as UTF-8 (Latin-1 bytes as the characters they are).
class PrinterCopy {
public:
    // lastWasCR is a reference into the decoder state, so a CR ending one chunk still suppresses
    // an LF that starts the next.
    PrinterCopy(bool ignoreCRLF, bool& lastWasCR, std::string& printer)
            : ignoreCRLF_(ignoreCRLF), lastWasCR_(lastWasCR), printer_(printer) {}

    // Alternates between a run of printable bytes and a single control, until the run is used up.
    void cells(std::string_view run) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(run.data());
        const size_t size = run.size();
        size_t i = 0;
        while (i < size) {
            const size_t end = nextControl(bytes, i, size);
            if (end > i) {
                for (size_t k = i; k < end; ++k) zel::utf8::appendLatin1(printer_, bytes[k]);
                lastWasCR_ = false;
                i = end;
                if (i == size) break;
            }
            control(bytes[i++]);
        }
    }

    void character(const Character& c) {
        zel::utf8::appendCodePoint(printer_, c.codePoint);
        lastWasCR_ = false;
    }

private:
    void control(uint8_t v) {
        if (v == kLF) {
            // With ignoreCRLF, CR LF prints just the CR. The LF clears the flag below, so CR LF LF
            // gives the CR and one "[LF]".
            if (!(lastWasCR_ && ignoreCRLF_)) printer_ += "[LF]";
        } else if (v == kCR) {
            printer_ += static_cast<char>(kCR);
        } else if (v == kESC) {
            printer_ += "[Esc]";
        } else {
            printer_ += "[Ctrl-";
            // Adding 64 gives the letter of the control key: 7 becomes "[Ctrl-G]" and 0 becomes
            // "[Ctrl-@]".
            printer_ += static_cast<char>(v + 64);
            printer_ += ']';
        }
        lastWasCR_ = v == kCR;
    }

    bool ignoreCRLF_;
    bool& lastWasCR_;
    std::string& printer_;
};

// The terminal path of one chunk. The state is worked on in locals and
// written back at the end.
class ChunkDecoder {
public:
    // An unknown emulation name leaves emulation_ null: text is still printed, but controls have
    // no table to act through.
    ChunkDecoder(const DecoderContext& context, Charset charset, DecoderState& state, std::string& data)
            : context_(context), settings_(context.settings), charset_(charset), state_(state), data_(data),
              writer_(data), lastWasCR_(state.LastWasCR.load(std::memory_order_relaxed)) {
        const EmulationEntry* entry = EntryNamed(settings_.terminalEmulation);
        emulation_ = entry ? &emulationAt(entry->id) : nullptr;
        leadIn_ = emulation_ ? emulation_->commandLeadIn : 0;
        // With CR to column 1 nothing moved down at the CR, so every LF counts.
        dropLFAfterCR_ = settings_.ignoreCRLF && !settings_.crMovesToColumnOne;
        // Modes that belong to one emulation are ended here, as the state outlives a change of
        // emulation between two chunks.
        if (!emulation_ || emulation_->id != EmulationId::VT52) state_.Vt52Graphics = false;
        if (!emulation_ || emulation_->id != EmulationId::TeleVideo950) plainRendition(state_, data_);
    }

    // Hands the CR flag on to the next chunk; the other pending values are changed in state_
    // directly.
    ~ChunkDecoder() { state_.LastWasCR.store(lastWasCR_, std::memory_order_relaxed); }

    void run(std::string_view chunk) { ForEachCharacter(charset_, chunk, state_.Utf8Carry, *this); }

    // ForEachCharacter's sink: runs of bytes that are cells, and the other characters.
    void cells(std::string_view run) {
        // Choosing the template here keeps the lead-in comparison out of the scanning loop for
        // emulations that have none.
        if (leadIn_ != 0)
            runWith<true>(run);
        else
            runWith<false>(run);
    }

    // Read where a byte stands as its cell (an escape command's character,
    // an address), printed as itself.
    void character(const Character& c) {
        // character_ points at the caller's object just for this call. If the byte turns out to be
        // printable, print() uses the full character instead of its cell.
        character_ = &c;
        byte(c.cell);
        character_ = nullptr;
    }

private:
    // A sequence is under way: the next character is no plain printable one.
    bool busy() const {
        // AddressPending needs no test of its own, because address reading sets EscapePending
        // again whenever it waits for another character.
        return state_.EscapePending || state_.ArgumentsRemaining >= 1 || state_.LeadInStage != LeadIn::None;
    }

    template <bool kWithLeadIn>
    void runWith(std::string_view chunk) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
        const size_t size = chunk.size();
        size_t i = 0;
        while (i < size) {
            // Tested again on every round, since the byte handled below may start or end a
            // sequence. VT52 graphics mode goes byte by byte because print() has to map each one.
            if (!busy() && !state_.Vt52Graphics) {
                // Printable characters go straight through the emitter.
                const size_t end = kWithLeadIn ? nextControlOr(bytes, i, size, leadIn_) : nextControl(bytes, i, size);
                if (end > i) {
                    data_.append(chunk.data() + i, end - i);
                    // The run went past writer_, so it is told the last cell, the one that a
                    // joining character may follow.
                    writer_.printedCell(CellCharacter(bytes[end - 1]));
                    lastWasCR_ = false;
                    i = end;
                    if (i == size) break;
                }
            }
            byte(bytes[i++]);
        }
    }

    // The order of the tests matters: a pending lead-in comes first, then the LF of a CR LF pair,
    // then plain text, and last the controls and sequences.
    void byte(uint8_t v) {
        // When leadIn() returns false, it has printed the held lead-in and v carries on through
        // the tests below.
        if (state_.LeadInStage != LeadIn::None && leadIn(v)) {
            writer_.forget();
            return;
        }
        if (v == kLF && lastWasCR_ && dropLFAfterCR_) {
            // Clearing the flag limits the drop to one LF: of CR LF LF, the second LF still
            // counts.
            lastWasCR_ = false;
            writer_.forget();
            return;
        }
        if (v >= kFirstPrintable && !state_.EscapePending && state_.ArgumentsRemaining < 1) {
            if (v == leadIn_) {
                // The lead-in is held back, not printed, until the next character shows whether a
                // command follows.
                state_.LeadInStage = LeadIn::Read;
                writer_.forget();
            } else {
                print(v);
            }
            return;
        }
        writer_.forget();
        // Shown controls are displayed instead of obeyed: ESC (27) appears as an inverse "[",
        // since 64 + 27 is 91.
        if (v < kFirstPrintable && settings_.showCtrlCharacters) {
            const char shown[] = {static_cast<char>(kCtrlInverse), static_cast<char>('@' + v),
                                  static_cast<char>(kCtrlNormal), static_cast<char>(kCtrlReturn)};
            // The fourth byte, a real return, is added for CR alone, so that the display still
            // breaks into lines.
            data_.append(shown, v == kCR ? 4 : 3);
            lastWasCR_ = v == kCR;
            return;
        }
        if (emulation_) emulation(v);
    }

    // The character after a command lead-in, or an address character of its
    // cursor addressing; false when v is to be handled as usual (after the
    // lead-in has been printed).
    bool leadIn(uint8_t v) {
        switch (state_.LeadInStage) {
        case LeadIn::Read: {
            // Reset before the action runs, because LeadInAddress sets the stage to Column and a
            // later reset would lose it.
            state_.LeadInStage = LeadIn::None;
            if (v < kFirstPrintable && !settings_.showCtrlCharacters && emulation_) {
                const DecodeAction& action = emulation_->afterLeadIn[v];
                // Drop here means that v is no command, so the lead-in is printed as text. Swallow
                // also outputs nothing but counts as handled, which keeps the lead-in off the
                // screen.
                if (action.op != DecodeOp::Drop) {
                    perform(action);
                    return true;
                }
            }
            emit(kHazeltineLeadIn);
            return false;
        }
        case LeadIn::Column:
            // Kept raw until the row arrives, as the column comes first on the line but
            // moveCursor() needs both.
            state_.LeadInColumn = v;
            state_.LeadInStage = LeadIn::Row;
            return true;
        case LeadIn::Row:
            state_.LeadInStage = LeadIn::None;
            // The values count from 0 and moveCursor() from 1. Column byte 96 and row byte 97
            // reduce to 0 and 1, giving row 2, column 1.
            moveCursor(leadInAddressValue(v) + 1, leadInAddressValue(state_.LeadInColumn) + 1);
            return true;
        case LeadIn::None: break;
        }
        return false;
    }

    void emulation(uint8_t v) {
        const Emulation& e = *emulation_;
        // Arguments come before everything else, because an argument byte may have any value,
        // including that of a control.
        if (state_.ArgumentsRemaining >= 1) {
            state_.EscapePending = false;
            argument(v);
        } else if (state_.AddressPending && !e.native) {
            // Cleared in advance; address() sets it again if it needs another character.
            state_.EscapePending = false;
            address(v);
        } else if (state_.EscapePending) {
            // Must be cleared before perform(), since Escape, StartAddress and keepEscape set it
            // again for a sequence that goes on.
            state_.EscapePending = false;
            perform(e.escape[v]);
        } else if (v < kFirstPrintable) {
            perform(e.control[v]);
        }
    }

    void emit(uint8_t byte) {
        data_ += static_cast<char>(byte);
        // Tests the code sent, not the byte received: a CR sent as kCtrlColumnOne does not set the
        // flag.
        lastWasCR_ = byte == kCtrlReturn;
        state_.EscapePending = false;
    }

    // A printable character: the one being read, or the cell v (in graphics
    // mode the VT52's graphics character for it).
    void print(uint8_t v) {
        // A character from outside the cell set takes precedence over the graphics mapping, which
        // covers just the cells below 0x80.
        Character c = CellCharacter(v);
        if (character_)
            c = *character_;
        else if (state_.Vt52Graphics && v < 0x80)
            c = CharacterOf(Vt52GraphicsCharacter(v));
        if (JoinsPrevious(c))
            writer_.join(c);
        else
            writer_.print(c);
        lastWasCR_ = false;
        state_.EscapePending = false;
    }

    // Carries out one table entry. Actions that need more input only set state, and the following
    // bytes are then routed by it.
    void perform(const DecodeAction& action) {
        switch (action.op) {
        case DecodeOp::Drop: break;
        case DecodeOp::Emit: emit(action.a); break;
        case DecodeOp::Pair:
            data_ += static_cast<char>(action.a);
            data_ += static_cast<char>(action.b);
            break;
        case DecodeOp::ScreenCommand: {
            const char command[] = {static_cast<char>(kCtrlEscape), static_cast<char>(action.a),
                                    static_cast<char>(action.b)};
            data_.append(command, sizeof command);
            break;
        }
        case DecodeOp::LineFeed: emit(settings_.makeLFCR ? kCtrlReturn : kCtrlDown); break;
        case DecodeOp::CarriageReturn: emit(settings_.crMovesToColumnOne ? kCtrlColumnOne : kCtrlReturn); break;
        case DecodeOp::Escape:
            state_.EscapePending = true;
            // A new escape discards an address that was left half read.
            state_.AddressPending = false;
            state_.AddressAccumulator = 0;
            break;
        case DecodeOp::StartAddress:
            state_.AddressAccumulator = 0;
            state_.AddressPending = true;
            // Keeps the coordinates, which are printable characters, from being printed: byte()
            // passes them to emulation() while this is set.
            state_.EscapePending = true;
            state_.AddressLeadInSeen = false;
            break;
        case DecodeOp::LeadInAddress: state_.LeadInStage = LeadIn::Column; break;
        case DecodeOp::Swallow: break;
        case DecodeOp::ClearScreen:
            data_ += static_cast<char>(kCtrlDisplayMode0);
            data_ += static_cast<char>(kCtrlNormal);
            // The rendition has to be plain and the colours set again before the clear code goes
            // out.
            plainRendition(state_, data_);
            AppendColourCommands(data_, context_.fontColor, context_.backgroundColor);
            data_ += static_cast<char>(kCtrlClearWindow);
            break;
        case DecodeOp::AnswerDate: answer([] { return DateTimeAnswer(std::time(nullptr)); }); break;
        case DecodeOp::AnswerIdentity: answer([this] { return IdentityAnswer(settings_.terminalEmulation); }); break;
        case DecodeOp::AnswerSize:
            answer([this] { return SizeAnswer(context_.textColumns, context_.textRows); });
            break;
        case DecodeOp::Arguments:
            // a is the number of argument bytes to collect, b the command that execute() runs when
            // they are complete.
            state_.ArgumentsRemaining = action.a;
            state_.ArgumentValue = 0;
            state_.PendingCommand = action.b;
            break;
        case DecodeOp::CursorHidden:
        case DecodeOp::CursorShown:
            if (context_.link) context_.link->setCursorDuringOutput(action.op == DecodeOp::CursorShown);
            break;
        case DecodeOp::GraphicsSet:
        case DecodeOp::AsciiSet: state_.Vt52Graphics = action.op == DecodeOp::GraphicsSet; break;
        }
        // Comes after the switch because emit() clears EscapePending.
        if (action.keepEscape) state_.EscapePending = true;
    }

    template <class MakeText>
    void answer(MakeText makeText) {
        // The text is built only when it can be sent, so an offline decoder does not even read the
        // clock.
        if (context_.connected && context_.link) context_.link->reply(makeText());
    }

    // One character of cursor addressing (row first, then column).
    void address(uint8_t v) {
        // A control breaks the address off without moving the cursor, and is itself used up.
        if (v < kFirstPrintable) {
            state_.AddressPending = false;
            return;
        }
        const uint8_t leadIn = emulation_->addressLeadIn;
        // The lead-in character is skipped once, and only ahead of the first coordinate; later the
        // same character is a coordinate.
        if (leadIn != 0 && v == leadIn && state_.AddressAccumulator == 0 && !state_.AddressLeadInSeen) {
            state_.AddressLeadInSeen = true;
            state_.EscapePending = true;
            return;
        }
        // Row and column share one number, the row in the high byte. For "%" (37) and "*" (42) it
        // becomes 6, then 6 * 256 + 11 = 1547, which is row 6, column 11.
        state_.AddressAccumulator = static_cast<uint16_t>(state_.AddressAccumulator * 256 + v - 31);
        // A row alone is at most 255 - 31 = 224, while the smallest complete address is 1 * 256 +
        // 1 = 257, so this tells whether the column is still to come.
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
        // A size of 0 means unknown, and the position is then not limited.
        if (context_.textRows >= 1) row = std::min(row, context_.textRows);
        if (context_.textColumns >= 1) column = std::min(column, context_.textColumns);
        data_ += static_cast<char>(kCtrlHome);
        // Row and column must be at least 1, or the unsigned count would become huge. Row 3,
        // column 5 sends home, two downs and four rights.
        data_.append(static_cast<size_t>(row - 1), static_cast<char>(kCtrlDown));
        data_.append(static_cast<size_t>(column - 1), static_cast<char>(kCtrlRight));
    }

    void argument(uint8_t v) {
        --state_.ArgumentsRemaining;
        // The first byte ends up highest: 0x12, 0x34, 0x56 collect to 0x123456.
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
            // The last two bytes are row and column, each plus 31: 33 and 37 mean row 2, column 6.
            // A byte below 32 gives less than 1, and the command is then ignored.
            const int64_t row = static_cast<int64_t>((value >> 8) & 0xFF) - 31;
            const int64_t column = static_cast<int64_t>(last) - 31;
            if (row >= 1 && column >= 1) moveCursor(row, column);
            break;
        }
        case kCommandGraphicsWindow: {
            // The coordinates are decoded (and a bad one logged) even without a link.
            auto [width, height] = s_SerialDecode2x12bit(static_cast<uint32_t>(value));
            if (!link()) break;
            // A zero in either dimension clears the window instead of opening one; both ways the
            // drawing colour returns to white.
            if (width != 0 && height != 0)
                link()->openGraphicsWindow(width, height);
            else
                link()->clearGraphicsWindow();
            link()->setDrawingColour(kGraphicsWhite);
            break;
        }
        case kCommandDrawingColour:
            // The remainder keeps the colour in 0..15 and lets a digit character stand for its
            // number: "5" is 53, and 53 % 16 is 5.
            if (link()) link()->setDrawingColour(last % 16);
            break;
        case kCommandPlot: {
            auto [x, y] = s_SerialDecode2x12bit(static_cast<uint32_t>(value));
            if (link()) link()->plot(x, y);
            break;
        }
        case kCommandLineTo: {
            auto [x, y] = s_SerialDecode2x12bit(static_cast<uint32_t>(value));
            if (link()) link()->lineTo(x, y);
            break;
        }
        // The colour is part of the command code itself: sixteen consecutive codes start at each
        // of the three bases.
        case kCommandTextColour: escapeCommand(kEscTextColour + last % 16); break;
        case kCommandBackgroundColour: escapeCommand(kEscBackground + last % 16); break;
        case kCommandBorderColour: escapeCommand(kEscBorder + last % 16); break;
        case kCommandVideoAttribute: videoAttribute(last); break;
        default:  // a discarded argument
            break;
        }
    }

    DecoderLink* link() const { return context_.link; }

    // ESC G n of the TeleVideo 950: reverse as the inverse flag, the rest as
    // the rendition; another character is read and ignored.
    void videoAttribute(uint8_t n) {
        const bool half = n >= kAttributeHalf;
        // The high half must be exactly that of "0" or "p": "A" (0x41) leaves 0x40 and changes
        // nothing.
        if ((n & ~kAttributeBits) != (half ? kAttributeHalf : kAttributeFull)) return;
        // Sent for every valid attribute, while the rendition below goes out only on a change. "z"
        // (0x7A) gives normal video with dim, blink and underline.
        data_ += static_cast<char>(n & kAttributeReverse ? kCtrlInverse : kCtrlNormal);
        uint8_t rendition = half ? kRenditionDim : 0;
        for (const AttributeBit& a : kAttributeRenditions)
            if (n & a.bit) rendition |= a.rendition;
        if (rendition == state_.Rendition) return;
        appendRendition(data_, rendition);
        // Remembered so that plainRendition() knows there is something to undo.
        state_.Rendition = rendition;
    }

    void escapeCommand(int command) {
        data_ += static_cast<char>(kCtrlEscape);
        data_ += static_cast<char>(command);
    }

    // The context, state and data are held by reference and must outlive the decoder, which lives
    // for one chunk.
    const DecoderContext& context_;
    const TerminalSettings& settings_;
    Charset charset_;
    DecoderState& state_;
    std::string& data_;
    CharacterWriter writer_;
    const Character* character_ = nullptr;  // the character being read, when it is no cell of its own
    const Emulation* emulation_ = nullptr;
    // 0 stands for no lead-in; it cannot match by accident, as only printable bytes are compared
    // with it.
    uint8_t leadIn_ = 0;
    bool dropLFAfterCR_ = false;
    bool lastWasCR_;
};

}  // namespace

// The border takes the background's colour. Both numbers are added to the base codes unchecked, so
// callers must pass valid palette indexes.
void AppendColourCommands(std::string& data, int64_t fontColor, int64_t backgroundColor) {
    const char commands[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscTextColour + fontColor),
                             static_cast<char>(kCtrlEscape), static_cast<char>(kEscBackground + backgroundColor),
                             static_cast<char>(kCtrlEscape), static_cast<char>(kEscBorder + backgroundColor)};
    data.append(commands, sizeof commands);
}

void DecodeChunk(const DecoderContext& context, std::string_view chunk, DecoderState& state, std::string& data,
                 std::string& printer) {
    const Charset charset = context.settings.charset.value_or(DefaultCharsetOf(context.settings.terminalEmulation));
    // With controls shown, even ANSI goes through ChunkDecoder, which displays them instead of
    // obeying them.
    const bool ansi =
        context.settings.terminalEmulation == TitleOf(EmulationId::Ansi) && !context.settings.showCtrlCharacters;
    if (context.settings.dumpPrinter) {
        // A VT100 ignores DEL on input, before anything else sees it.
        thread_local std::string withoutDeletes;
        // The copy has its own CR flag and UTF-8 carry, so reading the chunk twice does not
        // disturb the terminal's state.
        PrinterCopy copy(context.settings.ignoreCRLF, state.PrinterLastWasCR, printer);
        ForEachCharacter(charset, ansi ? AnsiWithoutDeletes(chunk, withoutDeletes) : chunk, state.PrinterUtf8Carry,
                         copy);
    } else {
        // Forgets a half-read character, so that it cannot turn up in the copy when printing is
        // switched on again.
        state.PrinterUtf8Carry = {};
    }
    if (ansi) {
        // Ends a rendition left by the TeleVideo 950, which the ANSI path would not otherwise
        // undo.
        plainRendition(state, data);
        DecodeAnsi(context, chunk, charset, state.Utf8Carry, state.Ansi, data);
        return;
    }
    // Called for every chunk outside the ANSI path, so a change of emulation takes effect with the
    // first chunk after it.
    LeaveAnsi(state.Ansi, data);
    // The temporary is destroyed at the end of this statement, and its destructor stores the CR
    // flag.
    ChunkDecoder(context, charset, state, data).run(chunk);
}
