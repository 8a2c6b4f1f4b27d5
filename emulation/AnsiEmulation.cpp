// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/AnsiEmulation.h"

#include "emulation/AnsiSequences.h"
#include "emulation/AsciiCodes.h"
#include "emulation/CharacterWriter.h"
#include "platform/Utf8.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/CellWord.h"
#include "runtime/windows/Color.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

using namespace zel::emulation;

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

// SGR numbers that switch rendition bits: those set, those cleared.
struct RenditionChange {
    int64_t number;
    uint8_t set, clear;
};
constexpr RenditionChange kRenditionChanges[] = {
    {kSgrBold, kRenditionBold, 0},
    {kSgrDim, kRenditionDim, 0},
    {kSgrItalic, kRenditionItalic, 0},
    {kSgrUnderline, kRenditionUnderline, kRenditionDoubleUnderline},
    {kSgrBlink, kRenditionBlink, 0},
    {kSgrRapidBlink, kRenditionBlink, 0},
    {kSgrInvisible, kRenditionInvisible, 0},
    {kSgrStrikeThrough, kRenditionStrikeThrough, 0},
    {kSgrDoubleUnderline, kRenditionDoubleUnderline, kRenditionUnderline},
    {kSgrNormalIntensity, 0, kRenditionBold | kRenditionDim},
    {kSgrNotItalic, 0, kRenditionItalic},
    {kSgrNotUnderlined, 0, kRenditionUnderline | kRenditionDoubleUnderline},
    {kSgrNotBlinking, 0, kRenditionBlink},
    {kSgrVisible, 0, kRenditionInvisible},
    {kSgrNotStrikeThrough, 0, kRenditionStrikeThrough},
};

// The Linux console's SGR 10, 11 and 12 (console_codes(4)): 11 selects the
// null mapping (bytes straight to the PC's font, which is code page 437) and
// sets the display control flag, 12 also toggles each byte's high bit before
// the mapping, 10 goes back to the selected mapping and clears both. The
// port's UTF-8 is not decoded meanwhile, as the Linux console does it. With
// the display control flag these still act: NUL, BS, LF, FF, CR, SO, SI and
// ESC; every other byte, BEL, HT, VT, CAN, SUB and DEL too, shows its glyph.
constexpr bool actsInPcFont(uint8_t b) {
    return b == kNUL || b == kBS || b == kLF || b == kFF || b == kCR || b == kSO || b == kSI || b == kESC;
}

constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kHighBit = 0x80;
// What the parser reads for a character beyond ASCII outside the ground
// state: a high byte, which no sequence takes as its own.
constexpr uint8_t kBeyondAscii = kCellReplacement;

// The sequences of one chunk, as native codes. Works on the state in place.
class AnsiDecoder {
public:
    AnsiDecoder(const DecoderContext& context, Charset charset, PartialUtf8& carry, AnsiTerminal& state,
                std::string& data)
            : context_(context), charset_(charset), carry_(carry), state_(state), data_(data), p_(state.Parser),
              writer_(data) {}

    void run(std::string_view chunk) {
        if (!state_.Active) enter();
        if (charset_ != Charset::Utf8 && carry_.Count > 0) {
            // The set changed inside a sequence: its bytes as bytes of this set.
            const PartialUtf8 carried = std::exchange(carry_, {});
            decode(std::string_view(reinterpret_cast<const char*>(carried.Bytes.data()), carried.Count));
        }
        decode(chunk);
    }

    // --- The parser's sink ---------------------------------------------
    void print(uint8_t c) {
        const bool graphics = state_.SpecialGraphics[state_.Shifted ? 1 : 0];
        if (graphics && c >= kDecGraphicsFirst && c < kDecGraphicsFirst + kDecSpecialGraphics.size())
            put(CharacterOf(kDecSpecialGraphics[c - kDecGraphicsFirst]), 1);
        else
            put(CellCharacter(c), 1);
    }

    void execute(uint8_t c) {
        interrupted();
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
        interrupted();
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
        interrupted();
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
        interrupted();
        const std::string& s = p_.Osc;  // UTF-8: characters beyond ASCII go in as such
        const size_t semicolon = s.find(';');
        if (semicolon == std::string::npos || !context_.link) return;
        const std::string_view which = std::string_view(s).substr(0, semicolon);
        if (which != "0" && which != "2") return;
        context_.link->setTitle(std::string(kTitlePrefix) + s.substr(semicolon + 1));
    }

private:
    void decode(std::string_view chunk) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
        const size_t size = chunk.size();
        size_t i = 0;
        while (i < size) {
            const uint8_t b = bytes[i];
            const bool ground = p_.State == AnsiState::Ground;
            const bool pcFont = state_.PcFont != AnsiPcFont::Off && carry_.Count == 0;
            // A VT100 ignores DEL on input, even inside a sequence: as if it had not come.
            if (b == kDelete && !(pcFont && ground)) {
                ++i;
                continue;
            }
            if (pcFont) {
                i = pcFontByte(bytes, i, size, ground);
                continue;
            }
            if (carry_.Count == 0 && ground && plainPrinting()) {
                // Characters go straight to the buffer: a run up to the next control.
                const size_t end = plainRunEnd(bytes, i, size);
                if (end > i) {
                    printedRun(chunk.substr(i, end - i));
                    i = end;
                    continue;
                }
            }
            if (carry_.Count == 0 && b < kHighBit) {
                if (!ground || b < kFirstPrintable) writer_.forget();  // a sequence, even one without effect
                AnsiFeed(p_, b, *this);
                ++i;
                continue;
            }
            if (charset_ != Charset::Utf8) {
                character(ByteCharacter(charset_, b));
                ++i;
                continue;
            }
            char32_t cp = 0;
            switch (Utf8Step(carry_, b, cp)) {
            case Utf8Progress::Pending: ++i; break;
            case Utf8Progress::Complete:
                ++i;
                character(CharacterOf(cp));
                break;
            case Utf8Progress::Cut: {
                const uint8_t cut = std::exchange(carry_, {}).Count;
                for (uint8_t k = 0; k < cut; ++k) character(CharacterOf(zel::utf8::kReplacement));
                break;  // b is read again
            }
            }
        }
    }

    // The end of a run of bytes that print as themselves: printable ASCII,
    // and in Latin-1 the high bytes, which are cells.
    size_t plainRunEnd(const uint8_t* bytes, size_t i, size_t size) const {
        const uint8_t last = charset_ == Charset::Latin1 ? 0xFF : kDelete - 1;
        while (i < size && bytes[i] >= kFirstPrintable && bytes[i] <= last && bytes[i] != kDelete) ++i;
        return i;
    }

    void printedRun(std::string_view run) {
        data_.append(run);
        const Character last = CellCharacter(static_cast<uint8_t>(run.back()));
        writer_.printedCell(last);
        state_.LastPrinted = last;
        state_.HasLastPrinted = true;
    }

    // One byte under SGR 11 or 12; gives where the next one starts.
    size_t pcFontByte(const uint8_t* bytes, size_t i, size_t size, bool ground) {
        const uint8_t b = bytes[i];
        if (actsInPcFont(b) || (!ground && b < kHighBit)) {
            AnsiFeed(p_, b, *this);
            return i + 1;
        }
        const bool toggled = state_.PcFont == AnsiPcFont::ToggledGlyphs;
        if (ground && !toggled && !state_.InsertMode && b >= kFirstPrintable && b < kDelete) {
            size_t end = i;
            while (end < size && bytes[end] >= kFirstPrintable && bytes[end] < kDelete) ++end;
            printedRun(std::string_view(reinterpret_cast<const char*>(bytes) + i, end - i));
            return end;
        }
        character(CharacterOf(Cp437Glyph(toggled ? b ^ kHighBit : b)));
        return i + 1;
    }

    // A character beyond a byte the parser reads as printable ASCII: printed
    // in the ground state, kept in an OSC string, else consumed by the
    // sequence as any high byte is.
    void character(const Character& c) {
        switch (p_.State) {
        case AnsiState::Ground: printCharacter(c); break;
        case AnsiState::OscString: {
            const std::string utf8 =
                zel::utf8::encode(c.kind == CharacterKind::Cell ? CellCodePoint(c.cell) : c.codePoint);
            if (p_.Osc.size() + utf8.size() <= kAnsiMaxOsc) p_.Osc += utf8;
            break;
        }
        default: AnsiFeed(p_, kBeyondAscii, *this); break;
        }
    }

    void printCharacter(const Character& c) {
        if (!JoinsPrevious(c)) {
            put(c, 1);
        } else if (const std::optional<Character> whole = writer_.join(c)) {
            state_.LastPrinted = *whole;
            state_.HasLastPrinted = true;
        }
    }

    // Something other than a character: nothing to repeat, nothing to join.
    void interrupted() {
        state_.HasLastPrinted = false;
        writer_.forget();
    }

    // Characters need no mapping and no insertion: they can be copied as they are.
    bool plainPrinting() const { return !state_.InsertMode && !state_.SpecialGraphics[state_.Shifted ? 1 : 0]; }

    int64_t arg(int i, int64_t fallback) const { return AnsiParam(p_, i, fallback); }

    // A character printed `count` times, each inserted under IRM.
    void put(const Character& c, int64_t count) {
        if (state_.InsertMode) {
            for (int64_t k = 0; k < count; ++k) {
                command(kEscInsertCells, CellsOf(c));
                writer_.print(c);
            }
        } else if (c.kind == CharacterKind::Cell) {
            data_.append(static_cast<size_t>(count), static_cast<char>(c.cell));
            writer_.printedCell(c);
        } else {
            for (int64_t k = 0; k < count; ++k) writer_.print(c);
        }
        state_.LastPrinted = c;
        state_.HasLastPrinted = true;
    }

    // REP (RepeatCountKept bounds it).
    void repeatLast(int64_t count) {
        if (!state_.HasLastPrinted) return;
        put(state_.LastPrinted, RepeatCountKept(count, state_.AutoWrap, context_.textColumns, context_.textRows,
                                                CellsOf(state_.LastPrinted)));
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
        if (state_.Attributes.Rendition != 0) syncRendition();  // left with the rendition off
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
        state_.PcFont = AnsiPcFont::Off;
        state_.RenditionShown = -1;  // sent afresh
        state_.SpecialGraphics = {};
        state_.Shifted = false;
        state_.InsertMode = state_.NewLineMode = state_.OriginMode = false;
        state_.AutoWrap = true;
        state_.ApplicationCursorKeys.store(false);
        state_.ApplicationKeypad.store(false);
        state_.BracketedPaste.store(false);
        interrupted();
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
    bool isSubParameter(int i) const { return i < p_.ParamCount && (p_.SubParams >> i & 1) != 0; }

    void graphicRendition() {
        AnsiAttributes& a = state_.Attributes;
        const int count = std::max<int>(1, p_.ParamCount);
        for (int i = 0; i < count; ++i) {
            if (isSubParameter(i)) continue;  // a part of a number that has no parts
            const int64_t v = p_.Params[static_cast<size_t>(i)];
            if (v == kSgrReset) {
                a = {};
            } else if (v == kSgrUnderline && isSubParameter(i + 1)) {
                // 4:0 none, 4:2 double; single, curly, dotted and dashed all show as single.
                const int64_t style = p_.Params[static_cast<size_t>(i + 1)];
                a.Rendition &= static_cast<uint8_t>(~(kRenditionUnderline | kRenditionDoubleUnderline));
                if (style == kUnderlineDouble)
                    a.Rendition |= kRenditionDoubleUnderline;
                else if (style != kUnderlineNone)
                    a.Rendition |= kRenditionUnderline;
            } else if (const RenditionChange* change = renditionChange(v)) {
                a.Rendition = static_cast<uint8_t>((a.Rendition & ~change->clear) | change->set);
            } else if (v == kSgrReverse) {
                a.Reverse = true;
            } else if (v == kSgrNotReverse) {
                a.Reverse = false;
            } else if (v >= kSgrPrimaryFont && v <= kSgrPcFontToggled) {
                state_.PcFont = v == kSgrPcFont          ? AnsiPcFont::Glyphs
                                : v == kSgrPcFontToggled ? AnsiPcFont::ToggledGlyphs
                                                         : AnsiPcFont::Off;
            } else if (v >= kSgrForeground && v < kSgrForeground + 8) {
                a.Foreground = static_cast<int16_t>(v - kSgrForeground);
            } else if (v == kSgrDefaultForeground) {
                a.Foreground = -1;
            } else if (v >= kSgrBackground && v < kSgrBackground + 8) {
                a.Background = static_cast<int16_t>(v - kSgrBackground);
            } else if (v == kSgrDefaultBackground) {
                a.Background = -1;
            } else if (v >= kSgrBrightForeground && v < kSgrBrightForeground + 8) {
                a.Foreground = static_cast<int16_t>(v - kSgrBrightForeground + kBrightOffset);
            } else if (v >= kSgrBrightBackground && v < kSgrBrightBackground + 8) {
                a.Background = static_cast<int16_t>(v - kSgrBrightBackground + kBrightOffset);
            } else if (v == kSgrExtendedForeground || v == kSgrExtendedBackground) {
                const int colour = extendedColour(i);
                if (colour >= 0)
                    (v == kSgrExtendedForeground ? a.Foreground : a.Background) = static_cast<int16_t>(colour);
            }
            // Fonts 13..20, overline and the rest cannot be shown: ignored.
        }
        applyAttributes();
    }

    static const RenditionChange* renditionChange(int64_t number) {
        for (const RenditionChange& c : kRenditionChanges)
            if (c.number == number) return &c;
        return nullptr;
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
        const bool bold = (a.Rendition & kRenditionBold) != 0;
        const int64_t fg = a.Foreground < 0 ? context_.fontColor : paletteOf(a.Foreground, bold);
        const int64_t bg = a.Background < 0 ? context_.backgroundColor : paletteOf(a.Background, false);
        const char codes[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscTextColour + (fg & 15)),
                              static_cast<char>(kCtrlEscape), static_cast<char>(kEscBackground + (bg & 15)),
                              static_cast<char>(a.Reverse ? kCtrlInverse : kCtrlNormal)};
        data_.append(codes, sizeof codes);
        syncRendition();
    }

    // The rendition goes out when it changed, and again with every SGR while
    // it is not plain, so that a window that lost it gets it back.
    void syncRendition() {
        const uint8_t r = state_.Attributes.Rendition;
        if (r == 0 && state_.RenditionShown == 0) return;
        command(kEscRendition, r);
        state_.RenditionShown = r;
    }

    const DecoderContext& context_;
    Charset charset_;
    PartialUtf8& carry_;
    AnsiTerminal& state_;
    std::string& data_;
    AnsiParser& p_;
    CharacterWriter writer_;
};

}  // namespace

void DecodeAnsi(const DecoderContext& context, std::string_view chunk, Charset charset, PartialUtf8& carry,
                AnsiTerminal& state, std::string& data) {
    AnsiDecoder(context, charset, carry, state, data).run(chunk);
}

void LeaveAnsi(AnsiTerminal& state, std::string& data) {
    if (!state.Active) return;
    state.Active = false;
    state.HasLastPrinted = false;
    state.PcFont = AnsiPcFont::Off;
    state.ApplicationCursorKeys.store(false);  // the keys and pastes of the next emulation are plain
    state.ApplicationKeypad.store(false);
    state.BracketedPaste.store(false);
    const char codes[] = {
        static_cast<char>(kCtrlEscape), static_cast<char>(kEscWrapMode),     static_cast<char>(kWrapAtOnce),
        static_cast<char>(kCtrlEscape), static_cast<char>(kEscRegionTop),    0,
        static_cast<char>(kCtrlEscape), static_cast<char>(kEscRegionBottom), 0};
    data.append(codes, sizeof codes);
    if (state.RenditionShown != 0) {
        const char plain[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscRendition), 0};
        data.append(plain, sizeof plain);
        state.RenditionShown = 0;
    }
}

std::string_view AnsiWithoutDeletes(std::string_view chunk, std::string& scratch) {
    if (chunk.find(static_cast<char>(kDelete)) == std::string_view::npos) return chunk;
    scratch.clear();
    std::copy_if(chunk.begin(), chunk.end(), std::back_inserter(scratch),
                 [](char c) { return c != static_cast<char>(kDelete); });
    return scratch;
}

int AnsiPaletteIndex(int xtermColour) { return xtermPalette()[static_cast<size_t>(clampByte(xtermColour))]; }

int64_t RepeatCountKept(int64_t count, bool autoWrap, int64_t columns, int64_t rows, int cells) {
    if (columns < 1 || rows < 1) {
        columns = kRepeatAssumedColumns;
        rows = kRepeatAssumedRows;
    }
    // A line holds half as many wide characters.
    const int64_t perLine = std::max<int64_t>(1, columns / std::max(1, cells));
    const int64_t enough = (rows + 2) * perLine;
    if (!autoWrap) return std::min(count, perLine);
    return count > enough ? enough + (count - enough) % perLine : count;
}
