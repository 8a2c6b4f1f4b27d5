#include "emulation/AnsiEmulation.h"

#include "emulation/AnsiSequences.h"
#include "emulation/AsciiCodes.h"
#include "platform/Utf8.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/Color.h"

#include <algorithm>
#include <array>
#include <iterator>

using zel::emulation::AnsiAttributes;
using zel::emulation::AnsiTerminal;

namespace {

// Answers of a VT100 with advanced video.
constexpr std::string_view kDeviceAttributes = "\x1b[?1;2c";
constexpr std::string_view kStatusOk = "\x1b[0n";
constexpr std::string_view kTerminalParameters = "\x1b[2;1;1;112;112;1;0x";  // 9600 baud, 8 bits, no parity
constexpr std::string_view kTitlePrefix = "ZelTerminal \xE2\x80\xA2 ";       // "ZelTerminal • "

constexpr int kBrightOffset = 8;
constexpr int64_t kMaxArgument = 255;  // native arguments are one byte

// The xterm colours 0..15 (the VT100's eight and their bright forms) and the
// 6 x 6 x 6 cube and grey ramp beyond them, as RGB.
struct Rgb {
    int r, g, b;
};
constexpr std::array<Rgb, 16> kXtermBasic = {{{0, 0, 0},
                                              {205, 0, 0},
                                              {0, 205, 0},
                                              {205, 205, 0},
                                              {0, 0, 238},
                                              {205, 0, 205},
                                              {0, 205, 205},
                                              {229, 229, 229},
                                              {127, 127, 127},
                                              {255, 0, 0},
                                              {0, 255, 0},
                                              {255, 255, 0},
                                              {92, 92, 255},
                                              {255, 0, 255},
                                              {0, 255, 255},
                                              {255, 255, 255}}};

Rgb xtermRgb(int colour) {
    if (colour < 16) return kXtermBasic[static_cast<size_t>(colour)];
    if (colour < 232) {
        static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
        const int c = colour - 16;
        return {kLevels[c / 36], kLevels[c / 6 % 6], kLevels[c % 6]};
    }
    const int grey = 8 + 10 * (colour - 232);
    return {grey, grey, grey};
}

// Made once at start, so that looking a colour up costs no guard.
const std::array<uint8_t, 256> kXtermPalette = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const Rgb rgb = xtermRgb(c);
        t[static_cast<size_t>(c)] = static_cast<uint8_t>(t_NearestPaletteIndex(rgb.r, rgb.g, rgb.b));
    }
    return t;
}();

const std::array<uint8_t, 256>& xtermPalette() { return kXtermPalette; }

int clampByte(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); }

// The sequences of one chunk, as native codes. Works on the state in place.
class AnsiDecoder {
public:
    AnsiDecoder(const DecoderContext& context, AnsiTerminal& state, std::string& data)
            : context_(context), state_(state), data_(data), p_(state.Parser) {}

    void run(std::string_view cells) {
        if (!state_.Active) enter();
        const auto* bytes = reinterpret_cast<const uint8_t*>(cells.data());
        const size_t size = cells.size();
        size_t i = 0;
        while (i < size) {
            if (p_.State == AnsiState::Ground && plainPrinting()) {
                // Characters go straight to the buffer: a run up to the next control.
                size_t end = i;
                while (end < size && bytes[end] >= kFirstPrintable) ++end;
                if (end > i) {
                    data_.append(cells.data() + i, end - i);
                    state_.LastPrinted = bytes[end - 1];
                    i = end;
                    continue;
                }
            }
            AnsiFeed(p_, bytes[i++], *this);
        }
    }

    // --- The parser's sink ---------------------------------------------
    void print(uint8_t c) {
        if (state_.SpecialGraphics[state_.Shifted ? 1 : 0]) c = DecGraphicsCell(c);
        put(c, 1);
    }

    void execute(uint8_t c) {
        state_.LastPrinted = -1;
        switch (c) {
        case kBEL: code(kCtrlBell); break;
        case kBS: command(kEscLeftBy, 1); break;
        case kHT: command(kEscTabForward, 1); break;
        case kLF:
        case kVT:
        case kFF: code(state_.NewLineMode ? kCtrlReturn : kCtrlDown); break;
        case kCR: code(kCtrlColumnOne); break;
        case kSO: state_.Shifted = true; break;
        case kSI: state_.Shifted = false; break;
        default: break;  // NUL, ENQ, XON/XOFF, CAN/SUB outside a sequence...
        }
    }

    void escDispatch(uint8_t final) {
        state_.LastPrinted = -1;
        if (p_.Intermediate == '(' || p_.Intermediate == ')') {
            state_.SpecialGraphics[p_.Intermediate == '(' ? 0 : 1] = final == '0';
            return;
        }
        if (p_.Intermediate == '#' && final == '8') {
            alignmentPattern();
            return;
        }
        if (p_.Intermediate != 0) return;  // ESC # 3, ESC SP F ...: consumed
        switch (final) {
        case '7': saveCursor(); break;
        case '8': restoreCursor(); break;
        case 'D': code(kCtrlDown); break;    // IND
        case 'E': code(kCtrlReturn); break;  // NEL
        case 'M': code(kCtrlUp); break;      // RI
        case 'H': command(kEscTabSet); break;
        case 'Z': reply(kDeviceAttributes); break;
        case 'c': reset(); break;
        case '=': state_.ApplicationKeypad.store(true); break;   // DECKPAM
        case '>': state_.ApplicationKeypad.store(false); break;  // DECKPNM
        default: break;
        }
    }

    void csiDispatch(uint8_t final) {
        if (final == 'b' && p_.Intermediate == 0 && p_.Private == 0) {
            repeatLast(arg(0, 1));  // REP: what it repeats stays for the next one
            return;
        }
        state_.LastPrinted = -1;
        if (p_.Intermediate != 0) return;  // DECSCUSR, DECSTR ...: consumed
        if (p_.Private == '?') {
            if (final == 'h' || final == 'l') privateModes(final == 'h');
            return;
        }
        if (p_.Private != 0) return;  // secondary DA and other private forms
        const int64_t n = arg(0, 1);
        switch (final) {
        case 'A': command(kEscUpBy, n); break;
        case 'B':
        case 'e': command(kEscDownBy, n); break;
        case 'C':
        case 'a': command(kEscRightBy, n); break;
        case 'D': command(kEscLeftBy, n); break;
        case 'E':
            command(kEscDownBy, n);
            code(kCtrlColumnOne);
            break;
        case 'F':
            command(kEscUpBy, n);
            code(kCtrlColumnOne);
            break;
        case 'G':
        case '`': command(kEscGotoColumn, n); break;
        case 'd': command(kEscGotoLine, originLine(n)); break;
        case 'H':
        case 'f': moveTo(n, arg(1, 1)); break;
        case 'J': eraseDisplay(arg(0, 0)); break;
        case 'K': eraseLine(arg(0, 0)); break;
        case 'L':
            command(kEscInsertLines, n);
            code(kCtrlColumnOne);
            break;
        case 'M':
            command(kEscDeleteLines, n);
            code(kCtrlColumnOne);
            break;
        case '@': command(kEscInsertCells, n); break;
        case 'P': command(kEscDeleteCells, n); break;
        case 'X': command(kEscEraseCells, n); break;
        case 'S': command(kEscScrollRegionUp, n); break;
        case 'T':
            if (p_.ParamCount <= 1) command(kEscScrollRegionDown, n);  // more: mouse tracking
            break;
        case 'I': command(kEscTabForward, n); break;
        case 'Z': command(kEscTabBackward, n); break;
        case 'g':
            if (arg(0, 0) == 0 || arg(0, 0) == 3) command(kEscTabClear, arg(0, 0));
            break;
        case 'm': graphicRendition(); break;
        case 'r': scrollRegion(arg(0, 1), arg(1, 0)); break;
        case 'h':
        case 'l': modes(final == 'h'); break;
        case 'n':
            if (arg(0, 0) == kStatusReport)
                reply(kStatusOk);
            else if (arg(0, 0) == kCursorReport)
                command(kEscReportCursor, state_.OriginMode ? kReportFromRegion : kReportFromWindow);
            break;
        case 'c':
            if (arg(0, 0) == 0) reply(kDeviceAttributes);
            break;
        case 'x':
            if (arg(0, 0) <= 1) reply(std::string(kTerminalParameters).replace(2, 1, arg(0, 0) == 0 ? "2" : "3"));
            break;
        case 't':
            if (arg(0, 0) == kReportSize) reportSize();
            break;
        case 's': saveCursor(); break;
        case 'u': restoreCursor(); break;
        default: break;
        }
    }

    void osc() {
        state_.LastPrinted = -1;
        const std::string& s = p_.Osc;
        const size_t semicolon = s.find(';');
        if (semicolon == std::string::npos || !context_.link) return;
        const std::string_view which = std::string_view(s).substr(0, semicolon);
        if (which != "0" && which != "2") return;
        std::string title(kTitlePrefix);
        for (size_t k = semicolon + 1; k < s.size(); ++k)
            zel::utf8::appendCodePoint(title, CellCodePoint(static_cast<uint8_t>(s[k])));
        context_.link->setTitle(title);
    }

private:
    // Characters need no mapping and no insertion: they can be copied as they are.
    bool plainPrinting() const { return !state_.InsertMode && !state_.SpecialGraphics[state_.Shifted ? 1 : 0]; }

    int64_t arg(int i, int64_t fallback) const { return AnsiParam(p_, i, fallback); }

    // A cell printed `count` times, each inserted under IRM.
    void put(uint8_t cell, int64_t count) {
        if (state_.InsertMode) {
            for (int64_t k = 0; k < count; ++k) {
                command(kEscInsertCells, 1);
                data_ += static_cast<char>(cell);
            }
        } else {
            data_.append(static_cast<size_t>(count), static_cast<char>(cell));
        }
        state_.LastPrinted = cell;
    }

    // REP. Past a screenful, each further whole line of the character leaves
    // the screen as it was (the region, or the line the cursor stops on, all
    // of it), so a count beyond a screenful and two lines is cut by whole
    // lines: the screen ends as the full count leaves it, at a bounded cost.
    // Without wrap, the last column is only written over.
    void repeatLast(int64_t count) {
        if (state_.LastPrinted < 0) return;
        const int64_t columns = context_.textColumns, rows = context_.textRows;
        if (columns >= 1 && rows >= 1) {
            const int64_t enough = (rows + 2) * columns;
            if (!state_.AutoWrap)
                count = std::min(count, columns);
            else if (count > enough)
                count = enough + (count - enough) % columns;
        }
        put(static_cast<uint8_t>(state_.LastPrinted), count);
    }

    void code(uint8_t c) { data_ += static_cast<char>(c); }
    void command(uint8_t c) {
        data_ += static_cast<char>(kCtrlEscape);
        data_ += static_cast<char>(c);
    }
    void command(uint8_t c, int64_t argument) {
        command(c);
        data_ += static_cast<char>(std::clamp<int64_t>(argument, 0, kMaxArgument));
    }

    void reply(std::string_view text) {
        if (context_.connected && context_.link) context_.link->reply(std::string(text));
    }

    void enter() {
        state_.Active = true;
        command(kEscWrapMode, state_.AutoWrap ? kWrapDeferred : kWrapNever);
        if (state_.RegionTop != 0) {
            command(kEscRegionTop, state_.RegionTop);
            command(kEscRegionBottom, state_.RegionBottom);
        }
    }

    // A line of the screen as the host counts it: inside the region under DECOM.
    int64_t originLine(int64_t line) const {
        if (!state_.OriginMode || state_.RegionTop == 0) return line;
        return std::min(line + state_.RegionTop - 1, state_.RegionBottom);
    }

    void moveTo(int64_t line, int64_t column) {
        command(kEscGotoLine, originLine(line));
        command(kEscGotoColumn, column);
    }

    void eraseDisplay(int64_t how) {
        switch (how) {
        case 0: code(kCtrlClearEndOfWindow); break;
        case 1: command(kEscEraseBefore, kEraseWindowStart); break;
        case 2:
        case 3:
            command(kEscEraseBefore, kEraseWindowStart);
            code(kCtrlClearEndOfWindow);
            break;
        default: break;
        }
    }

    void eraseLine(int64_t how) {
        switch (how) {
        case 0: code(kCtrlClearEndOfLine); break;
        case 1: command(kEscEraseBefore, kEraseLineStart); break;
        case 2:
            command(kEscEraseBefore, kEraseLineStart);
            code(kCtrlClearEndOfLine);
            break;
        default: break;
        }
    }

    void scrollRegion(int64_t top, int64_t bottom) {
        const int64_t rows = context_.textRows >= 1 ? context_.textRows : kMaxArgument;
        if (bottom == 0) bottom = rows;
        if (top >= bottom || bottom > rows) return;
        const bool whole = top == 1 && bottom == rows;
        state_.RegionTop = whole ? 0 : top;
        state_.RegionBottom = whole ? 0 : bottom;
        command(kEscRegionTop, state_.RegionTop);
        command(kEscRegionBottom, state_.RegionBottom);
        moveTo(1, 1);
    }

    void modes(bool on) {
        for (int i = 0; i < std::max<int>(1, p_.ParamCount); ++i) {
            const int64_t mode = p_.Params[static_cast<size_t>(i)];
            if (mode == kModeInsert)
                state_.InsertMode = on;
            else if (mode == kModeNewLine)
                state_.NewLineMode = on;
        }
    }

    void privateModes(bool on) {
        for (int i = 0; i < std::max<int>(1, p_.ParamCount); ++i) {
            switch (p_.Params[static_cast<size_t>(i)]) {
            case kModeCursorKeys: state_.ApplicationCursorKeys.store(on); break;
            case kModeColumns: columnMode(); break;
            case kModeOrigin:
                state_.OriginMode = on;
                moveTo(1, 1);
                break;
            case kModeAutoWrap:
                state_.AutoWrap = on;
                command(kEscWrapMode, on ? kWrapDeferred : kWrapNever);
                break;
            case kModeCursorVisible:
                if (context_.link) context_.link->setCursorDuringOutput(on);
                break;
            case kModeAlternate:
            case kModeAlternate1047: alternateScreen(on, false); break;
            case kModeSaveCursor: on ? saveCursor() : restoreCursor(); break;
            case kModeAlternateSaved: alternateScreen(on, true); break;
            case kModeBracketedPaste: state_.BracketedPaste.store(on); break;
            default: break;  // mouse, focus and the rest: consumed
            }
        }
    }

    // The alternate screen: the normal one is kept aside and a blank one
    // shown; leaving brings the kept one back.
    void alternateScreen(bool on, bool withCursor) {
        if (on == state_.AlternateScreen) return;
        state_.AlternateScreen = on;
        if (on) {
            if (withCursor) saveCursor();
            command(kEscSaveScreen);
            if (withCursor) eraseDisplay(2);
        } else {
            command(kEscRestoreScreen);
            if (withCursor) restoreCursor();
        }
    }

    void saveCursor() {
        command(kEscSaveCursor);
        state_.SavedAttributes = state_.Attributes;
        state_.SavedSpecialGraphics = state_.SpecialGraphics;
        state_.SavedShifted = state_.Shifted;
    }

    void restoreCursor() {
        command(kEscRestoreCursor);
        state_.Attributes = state_.SavedAttributes;
        state_.SpecialGraphics = state_.SavedSpecialGraphics;
        state_.Shifted = state_.SavedShifted;
        applyAttributes();  // the runtime's kept colour is the displayed one; the host's meaning is ours
    }

    void reset() {
        state_.Attributes = {};
        state_.SpecialGraphics = {};
        state_.Shifted = false;
        state_.InsertMode = state_.NewLineMode = state_.OriginMode = false;
        state_.AutoWrap = true;
        state_.ApplicationCursorKeys.store(false);
        state_.ApplicationKeypad.store(false);
        state_.BracketedPaste.store(false);
        state_.LastPrinted = -1;
        if (state_.AlternateScreen) alternateScreen(false, false);
        noRegion();
        command(kEscWrapMode, kWrapDeferred);
        command(kEscTabClear, 3);
        for (int64_t column = 9; column <= kMaxArgument; column += 8) {  // the stops of a fresh screen
            command(kEscGotoColumn, column);
            command(kEscTabSet);
        }
        applyAttributes();
        code(kCtrlClearWindow);
    }

    void noRegion() {
        state_.RegionTop = state_.RegionBottom = 0;
        command(kEscRegionTop, 0);
        command(kEscRegionBottom, 0);
    }

    // DECALN: the screen full of plain Es, no region, the cursor home.
    void alignmentPattern() {
        noRegion();
        const AnsiAttributes kept = state_.Attributes;
        state_.Attributes = {};
        applyAttributes();
        command(kEscFillWindow, 'E');
        state_.Attributes = kept;
        applyAttributes();
        moveTo(1, 1);
    }

    // DECCOLM: a VT100 clears the screen, drops the region and homes the
    // cursor as it switches between 80 and 132 columns. The width stays.
    void columnMode() {
        noRegion();
        code(kCtrlClearWindow);
    }

    void reportSize() {
        reply("\x1b[8;" + std::to_string(context_.textRows) + ";" + std::to_string(context_.textColumns) + "t");
    }

    // --- SGR ---------------------------------------------------------------
    void graphicRendition() {
        AnsiAttributes& a = state_.Attributes;
        const int count = std::max<int>(1, p_.ParamCount);
        for (int i = 0; i < count; ++i) {
            const int64_t v = p_.Params[static_cast<size_t>(i)];
            if (v == kSgrReset)
                a = {};
            else if (v == kSgrBold)
                a.Bold = true;
            else if (v == kSgrNormalIntensity)
                a.Bold = false;
            else if (v == kSgrReverse)
                a.Reverse = true;
            else if (v == kSgrNotReverse)
                a.Reverse = false;
            else if (v >= kSgrForeground && v < kSgrForeground + 8)
                a.Foreground = static_cast<int16_t>(v - kSgrForeground);
            else if (v == kSgrDefaultForeground)
                a.Foreground = -1;
            else if (v >= kSgrBackground && v < kSgrBackground + 8)
                a.Background = static_cast<int16_t>(v - kSgrBackground);
            else if (v == kSgrDefaultBackground)
                a.Background = -1;
            else if (v >= kSgrBrightForeground && v < kSgrBrightForeground + 8)
                a.Foreground = static_cast<int16_t>(v - kSgrBrightForeground + kBrightOffset);
            else if (v >= kSgrBrightBackground && v < kSgrBrightBackground + 8)
                a.Background = static_cast<int16_t>(v - kSgrBrightBackground + kBrightOffset);
            else if (v == kSgrExtendedForeground || v == kSgrExtendedBackground) {
                const int colour = extendedColour(i);
                if (colour >= 0)
                    (v == kSgrExtendedForeground ? a.Foreground : a.Background) = static_cast<int16_t>(colour);
            }
            // 2, 3, 4, 5, 8, 9, fonts 10..20 and the rest cannot be shown: ignored.
        }
        applyAttributes();
    }

    // 38;5;n or 38;2;r;g;b from parameter i on: an xterm colour (as 256 +
    // palette index for direct colours), -1 when malformed. i moves past it.
    int extendedColour(int& i) {
        const int64_t kind = i + 1 < p_.ParamCount ? p_.Params[static_cast<size_t>(i + 1)] : -1;
        if (kind == kSgrIndexed && i + 2 < p_.ParamCount) {
            const int colour = clampByte(p_.Params[static_cast<size_t>(i + 2)]);
            i += 2;
            return kDirectBase + xtermPalette()[static_cast<size_t>(colour)];
        }
        if (kind == kSgrDirect && i + 4 < p_.ParamCount) {
            const int r = clampByte(p_.Params[static_cast<size_t>(i + 2)]);
            const int g = clampByte(p_.Params[static_cast<size_t>(i + 3)]);
            const int b = clampByte(p_.Params[static_cast<size_t>(i + 4)]);
            i += 4;
            return kDirectBase + t_NearestPaletteIndex(r, g, b);
        }
        i = p_.ParamCount;  // the rest cannot be read
        return -1;
    }

    // Attributes hold xterm colours 0..15, or kDirectBase + a palette index.
    static constexpr int kDirectBase = 256;

    int64_t paletteOf(int colour, bool bold) const {
        if (colour >= kDirectBase) return colour - kDirectBase;
        if (bold && colour >= 0 && colour < kBrightOffset) colour += kBrightOffset;
        return xtermPalette()[static_cast<size_t>(colour)];
    }

    void applyAttributes() {
        const AnsiAttributes& a = state_.Attributes;
        const int64_t fg = a.Foreground < 0 ? context_.fontColor : paletteOf(a.Foreground, a.Bold);
        const int64_t bg = a.Background < 0 ? context_.backgroundColor : paletteOf(a.Background, false);
        const char codes[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscTextColour + (fg & 15)),
                              static_cast<char>(kCtrlEscape), static_cast<char>(kEscBackground + (bg & 15)),
                              static_cast<char>(a.Reverse ? kCtrlInverse : kCtrlNormal)};
        data_.append(codes, sizeof codes);
    }

    const DecoderContext& context_;
    AnsiTerminal& state_;
    std::string& data_;
    zel::emulation::AnsiParser& p_;
};

}  // namespace

void DecodeAnsi(const DecoderContext& context, std::string_view cells, AnsiTerminal& state, std::string& data) {
    AnsiDecoder(context, state, data).run(cells);
}

void LeaveAnsi(AnsiTerminal& state, std::string& data) {
    if (!state.Active) return;
    state.Active = false;
    state.LastPrinted = -1;
    state.ApplicationCursorKeys.store(false);  // the keys and pastes of the next emulation are plain
    state.ApplicationKeypad.store(false);
    state.BracketedPaste.store(false);
    const char codes[] = {
        static_cast<char>(kCtrlEscape), static_cast<char>(kEscWrapMode),     static_cast<char>(kWrapAtOnce),
        static_cast<char>(kCtrlEscape), static_cast<char>(kEscRegionTop),    0,
        static_cast<char>(kCtrlEscape), static_cast<char>(kEscRegionBottom), 0};
    data.append(codes, sizeof codes);
}

std::string_view AnsiWithoutDeletes(std::string_view chunk, std::string& scratch) {
    constexpr char kDelete = 0x7F;
    if (chunk.find(kDelete) == std::string_view::npos) return chunk;
    scratch.clear();
    std::copy_if(chunk.begin(), chunk.end(), std::back_inserter(scratch), [](char c) { return c != kDelete; });
    return scratch;
}

int AnsiPaletteIndex(int xtermColour) { return xtermPalette()[static_cast<size_t>(clampByte(xtermColour))]; }

std::string_view AnsiUtf8Cells(std::string_view chunk, zel::emulation::AnsiUtf8& carry, std::string& scratch) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    if (carry.Needed == 0 && std::all_of(bytes, bytes + chunk.size(), [](uint8_t b) { return b < 0x80; })) return chunk;
    scratch.clear();
    const auto emit = [&](char32_t cp) { scratch += static_cast<char>(CellCodeOf(cp)); };
    for (size_t i = 0; i < chunk.size();) {
        const uint8_t b = bytes[i];
        if (carry.Needed > 0) {
            // The second byte's range shuts out overlong forms, surrogates and values past U+10FFFF.
            uint8_t low = 0x80, high = 0xBF;
            if (carry.Seen == 0) {
                if (carry.Lead == 0xE0)
                    low = 0xA0;
                else if (carry.Lead == 0xED)
                    high = 0x9F;
                else if (carry.Lead == 0xF0)
                    low = 0x90;
                else if (carry.Lead == 0xF4)
                    high = 0x8F;
            }
            if (b < low || b > high) {
                emit(zel::utf8::kReplacement);  // the cut sequence; b is read again on its own
                carry = {};
                continue;
            }
            carry.CodePoint = carry.CodePoint << 6 | (b & 0x3F);
            ++carry.Seen;
            ++i;
            if (--carry.Needed == 0) {
                emit(carry.CodePoint);
                carry = {};
            }
            continue;
        }
        if (b < 0x80) {
            // ASCII runs are copied whole.
            size_t end = i + 1;
            while (end < chunk.size() && bytes[end] < 0x80) ++end;
            scratch.append(chunk.data() + i, end - i);
            i = end;
            continue;
        }
        ++i;
        if (b >= 0xC2 && b <= 0xDF)
            carry = {static_cast<uint32_t>(b & 0x1F), 1, b, 0};
        else if (b >= 0xE0 && b <= 0xEF)
            carry = {static_cast<uint32_t>(b & 0x0F), 2, b, 0};
        else if (b >= 0xF0 && b <= 0xF4)
            carry = {static_cast<uint32_t>(b & 0x07), 3, b, 0};
        else
            emit(zel::utf8::kReplacement);
    }
    return scratch;
}
