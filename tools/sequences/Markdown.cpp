// SPDX-License-Identifier: GPL-3.0-or-later
#include "Markdown.h"

#include "emulation/AsciiCodes.h"

#include <array>
#include <cstdio>
#include <iostream>

namespace seq {
namespace {

// Writes Markdown table lines to standard output and spells received bytes as readable tokens.
// Titles and rows both go through line(), which puts cells in as they are, so text that may hold a
// pipe has to pass through code() first. The spellers rest on byteName(); spellAnsi() also groups
// the bytes of a sequence. No state is kept between calls. The names below are indexed by byte
// value, so their order must not change.
constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
};
constexpr uint8_t kDEL = 0x7F;

void line(std::initializer_list<std::string_view> cells) {
    std::string text = "|";
    for (std::string_view cell : cells) {
        text += ' ';
        text += cell;
        text += " |";
    }
    std::cout << text << '\n';
}

}  // namespace

std::string code(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        // A table splits its cells at a pipe even inside a code span, so a|b has to be written
        // a\|b.
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    if (escaped.find('`') == std::string::npos) return "`" + escaped + "`";
    // Double fences let single backticks stand in the text; the blanks keep one at either end from
    // joining the fence, and Markdown strips them again.
    return "`` " + escaped + " ``";
}

void tableHeader(std::initializer_list<std::string_view> titles) {
    line(titles);
    std::string rule = "|";
    // One rule cell per title: with another number of columns Markdown does not take the lines for
    // a table.
    for (size_t i = 0; i < titles.size(); ++i) rule += "---|";
    std::cout << rule << '\n';
}

void tableRow(std::initializer_list<std::string_view> cells) { line(cells); }

std::string byteName(uint8_t byte) {
    if (byte < kFirstPrintable) return std::string(kControlNames[byte]);
    if (byte == ' ') return "SP";
    if (byte == kDEL) return "DEL";
    if (byte < kDEL) return std::string(1, static_cast<char>(byte));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

std::string spellBytes(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        if (!text.empty()) text += ' ';
        text += byteName(static_cast<uint8_t>(c));
    }
    return text;
}

std::string spellAnsi(std::string_view bytes) {
    std::string text;
    const auto add = [&](std::string_view token) {
        if (!text.empty()) text += ' ';
        text += token;
    };
    for (size_t i = 0; i < bytes.size();) {
        const auto v = static_cast<uint8_t>(bytes[i]);
        // Both tests need a byte after the ESC; a lone ESC at the end falls to the last branch and
        // is spelled by name.
        const bool csi = v == kESC && i + 1 < bytes.size() && bytes[i + 1] == '[';
        const bool osc = v == kESC && i + 1 < bytes.size() && bytes[i + 1] == ']';
        if (csi) {
            // Parameters and intermediates up to the final byte.
            size_t end = i + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
            add("CSI");
            // For ESC [ 3 ; 9 H the scan stops at index 5, so three bytes from index 2 give "3;9",
            // and H follows as a token of its own.
            if (end > i + 2) add(bytes.substr(i + 2, end - i - 2));
            if (end < bytes.size()) add(std::string(1, bytes[end]));
            // If the bytes ran out before a final byte, this goes one past the end, which also
            // ends the loop.
            i = end + 1;
        } else if (osc) {
            size_t end = i + 2;
            while (end < bytes.size() && bytes[end] != kBEL && bytes[end] != kESC) ++end;
            add("OSC");
            add(bytes.substr(i + 2, end - i - 2));
            // The terminator is left for the next round, which spells it BEL, or ST for ESC and a
            // backslash.
            i = end;
        } else if (v == kESC && i + 1 < bytes.size() && bytes[i + 1] == '\\') {
            add("ST");
            i += 2;
        } else if (v > ' ' && v < kDEL) {
            size_t end = i;
            while (end < bytes.size() && bytes[end] > ' ' && static_cast<uint8_t>(bytes[end]) < kDEL) ++end;
            add(bytes.substr(i, end - i));
            i = end;
        } else {
            add(byteName(v));
            ++i;
        }
    }
    return text;
}

}  // namespace seq
