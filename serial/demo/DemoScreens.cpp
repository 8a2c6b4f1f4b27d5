// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/demo/DemoScreens.h"

#include "platform/Translate.h"

#include "emulation/AsciiCodes.h"
#include "runtime/windows/Color.h"

#include <array>
#include <cmath>

namespace {

std::string ch(uint8_t c) { return std::string(1, static_cast<char>(c)); }
std::string esc(uint8_t c) { return ch(kESC) + ch(c); }
// An address byte: 1-based value plus 31.
std::string at(int value) { return ch(static_cast<uint8_t>(value + 31)); }
// A Hazeltine address byte: 0-based, moved out of the control range (modulo 96).
std::string hazeltine(int value) { return ch(static_cast<uint8_t>(value < 32 ? value + 96 : value)); }

const std::string kCsi = "\x1b[";

// The cursor to a row and a column (both from 1) in the emulation's codes.
std::string addressOf(const ScreenCodes& codes, int row, int column) {
    const std::string leadIn(codes.addressLeadIn);
    switch (codes.addressing) {
    case Addressing::None: return {};
    case Addressing::RowColumn: return leadIn + at(row) + at(column);
    case Addressing::ColumnRow: return leadIn + hazeltine(column - 1) + hazeltine(row - 1);
    case Addressing::Csi: return leadIn + std::to_string(row) + ";" + std::to_string(column) + "H";
    }
    return {};
}

const std::string kNewLine = "\r\n";

// What only today's terminal shows: colours, line drawing, UTF-8 and line
// edits, inside the frame whose right border is in column `right`.
std::string ansiExtras(const ScreenCodes& codes, int right) {
    const auto address = [&codes](int row, int column) { return addressOf(codes, row, column); };
    std::string out = address(2, 8);
    static constexpr std::array<int, 8> kColours = {31, 32, 33, 34, 35, 36, 37, 91};
    for (int c : kColours) out += kCsi + std::to_string(c) + "mFarbe " + std::to_string(c) + " ";
    out += kCsi + "0m";
    out += address(9, 8) + "\x1b(0lqqqqk\x1b(B Linien \x1b(0x\x1b(B \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC";
    // Line edits: "Zeile A" is pushed right by an inserted "neu ", and as
    // many cells deleted before the frame's border bring the border back.
    out += address(10, 30) + "Zeile A" + address(10, 30) + kCsi + "4@neu ";
    out += address(10, right) + kCsi + "4P";
    // Each attribute switched off by its own reset, so a reset that
    // fails shows as the attribute running on into the next label.
    const auto sgr = [](std::string_view on, std::string_view label, std::string_view off) {
        return kCsi + std::string(on) + "m" + std::string(label) + kCsi + std::string(off) + "m";
    };
    out += address(6, 8) + sgr("1", "fett", "22") + " " + sgr("2", "schwach", "22") + " " + sgr("3", "kursiv", "23") +
           " " + sgr("4", "unterstrichen", "24") + " " + sgr("5", "blinkend", "25");
    out += address(11, 8) + sgr("21", "doppelt unterstrichen", "24") + " " + sgr("9", "durchgestrichen", "29");
    out += address(9, 32) + "unsichtbar:[" + sgr("8", "geheim", "28") + "]";
    // One run of characters from each block the fonts cover, below the
    // frame: Latin Extended, Greek, Cyrillic, punctuation, arrows, maths,
    // box drawing, blocks, shapes, symbols, dingbats and a wide CJK pair.
    out += address(13, 5) + "Zeichen: ĀŒƒ ΩΣπ ЖЯж „“–—…• ←→↔ ≤≥≠∞ ═║╔╗╭╮╰╯ ▀▄█░▓ ●◆■▲ ★☺♥ ✓✗ 日本";
    return out;
}

}  // namespace

std::string DemoLatin1(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<uint8_t>(utf8[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3F));
            i += 2;
        } else if (c >= 0x80) {
            // Outside Latin-1: typographic quotes and dashes become their plain forms.
            const std::string_view rest = utf8.substr(i);
            if (rest.starts_with("„") || rest.starts_with("“"))
                out += '"';
            else if (rest.starts_with("–"))
                out += '-';
            else
                out += '?';
            ++i;
            while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

std::string DemoTestScreen(const EmulationEntry& emulation) {
    const ScreenCodes& codes = emulation.screen;
    const std::string name(emulation.title);
    // Today's terminal reads UTF-8, the vintage ones one byte per character.
    const bool utf8 = emulation.defaultCharset == zel::emulation::Charset::Utf8;
    const auto text = [utf8](std::string_view s) { return utf8 ? std::string(s) : DemoLatin1(s); };
    const auto address = [&codes](int row, int column) { return addressOf(codes, row, column); };
    std::string out(codes.clear);
    if (codes.addressing == Addressing::None) {
        // A teletype has no addressing: the screen is written line by line.
        out += DemoLatin1("Testbild „" + name + "“ – Fernschreiber ohne Cursor-Adressierung") + kNewLine;
        for (int line = 1; line <= 5; ++line)
            out += "Zeile " + std::to_string(line) + ": " + std::string(static_cast<size_t>(line * 6), '*') + kNewLine;
        out += "Ende des Testbilds." + kNewLine;
        return out;
    }
    out += address(1, 1) + text("Testbild „" + name + "“");
    // A frame drawn corner by corner through addressing.
    constexpr int top = 3, bottom = 12, left = 5, right = 60;
    out += address(top, left) + "+" + std::string(right - left - 1, '-') + "+";
    for (int row = top + 1; row < bottom; ++row) out += address(row, left) + "|" + address(row, right) + "|";
    out += address(bottom, left) + "+" + std::string(right - left - 1, '-') + "+";
    // Addressing out of order: bottom line first.
    out += address(10, 8) + "Zeile 10, Spalte 8";
    out += address(5, 30) + "Zeile 5, Spalte 30";
    out += address(4, 8) + "Zeile 4, Spalte 8";
    if (!codes.inverseOn.empty())
        out += address(7, 8) + std::string(codes.inverseOn) + " Invers " + std::string(codes.inverseOff) + " normal";
    else
        out += address(7, 8) + "(keine Inversdarstellung)";
    if (!codes.clearToEndOfLine.empty()) {
        // The tail of the line is cleared: only "Rest bleibt" stays.
        out += address(8, 8) + "Rest bleibt, dies verschwindet";
        out += address(8, 19) + std::string(codes.clearToEndOfLine);
        out += address(8, right) + "|";
    }
    if (emulation.id == EmulationId::Ansi) out += ansiExtras(codes, right);
    out += address(14, 1) + "Ende des Testbilds.";
    out += address(15, 1);
    return out;
}

std::string DemoColours(int64_t fontColour, int64_t backgroundColour) {
    auto textColour = [](int64_t n) { return esc('f') + ch(static_cast<uint8_t>(64 + (n & 15))); };
    auto background = [](int64_t n) { return esc('b') + ch(static_cast<uint8_t>(64 + (n & 15))); };
    std::string out = DemoLatin1(zel::translate("DemoScreens", "Die sechzehn Farben:")) + kNewLine;
    for (int n = 0; n < 16; ++n) {
        // Black text on a black background would not be seen.
        out += background(n == 0 ? 15 : 0) + textColour(n);
        std::string label =
            (n < 10 ? " " : "") + std::to_string(n) + " " + std::string(PaletteNames[static_cast<size_t>(n)]);
        label = DemoLatin1(label);
        label.resize(16, ' ');
        out += label;
        out += background(n) + "      " + background(backgroundColour) + textColour(fontColour) + kNewLine;
    }
    return out;
}

// Each number is split into two six-bit halves, low half first, and the second number leads. For
// (640, 400) the bytes are 48, 38 for 400 and then 32, 42 for 640. Only the low 12 bits survive,
// so values must lie in 0 to 4095.
std::string DemoCoordinates(int64_t first, int64_t second) {
    auto low = [](int64_t v) { return ch(static_cast<uint8_t>(32 + (v & 63))); };
    auto high = [](int64_t v) { return ch(static_cast<uint8_t>(32 + ((v >> 6) & 63))); };
    return low(second) + high(second) + low(first) + high(first);
}

std::string DemoGraphics() {
    constexpr int width = 640, height = 400;
    auto colour = [](int n) { return esc(kETX) + ch(static_cast<uint8_t>(64 + n)); };
    auto plot = [](int x, int y) { return esc(kDLE) + DemoCoordinates(x, y); };
    auto lineTo = [](int x, int y) { return esc(kFF) + DemoCoordinates(x, y); };
    std::string out = esc(kBEL) + DemoCoordinates(width, height);
    // A frame.
    out += colour(15) + plot(0, 0) + lineTo(width - 1, 0) + lineTo(width - 1, height - 1) + lineTo(0, height - 1) +
           lineTo(0, 0);
    // A fan of coloured lines from the lower left corner.
    for (int n = 1; n < 16; ++n) out += colour(n) + plot(20, height - 20) + lineTo(20 + n * 40, 20);
    // A circle of points.
    out += colour(13);
    for (int step = 0; step < 180; ++step) {
        const double a = step * 2 * 3.14159265358979 / 180;
        out += plot(static_cast<int>(480 + 100 * std::cos(a)), static_cast<int>(240 + 100 * std::sin(a)));
    }
    out += DemoLatin1(zel::translate("DemoScreens", "Die Zeichnung steht im Grafik-Fenster.")) + kNewLine;
    return out;
}
