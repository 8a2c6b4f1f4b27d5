// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a text cell's byte shows. A cell holds one byte, so the fonts have
// 256 shapes: 32..126 and 160..255 are the Latin-1 characters, 0..31 small
// pictures of the control codes (display modes), and 127..159, which Latin-1
// leaves unprintable, the shapes full-screen programs need most: box-drawing
// lines light and heavy, blocks and shades, the diamond of the DEC special
// graphics, the euro sign and the replacement shape for every character the
// font has no glyph for.
//
// This is the one table: the receive side maps characters to cells with
// CellCodeOf, DEC special graphics with DecGraphicsCell, the font converter
// draws the shapes named here, and copying turns cells back into text with
// CellCopyText. No dependencies, so that the decoder and the tools can use it.
#include <array>
#include <cstdint>
#include <string_view>

enum : uint8_t {
    kCellMediumShade = 127,  // ▒
    // Light lines: horizontal, vertical, the four corners, the four tees, the cross.
    kCellLightFirst = 128,
    kCellHeavyFirst = 139,   // the same eleven shapes, heavy
    kCellFullBlock = 150,    // █
    kCellUpperHalf = 151,    // ▀
    kCellLowerHalf = 152,    // ▄
    kCellLeftHalf = 153,     // ▌
    kCellRightHalf = 154,    // ▐
    kCellLightShade = 155,   // ░
    kCellDarkShade = 156,    // ▓
    kCellDiamond = 157,      // ◆
    kCellEuro = 158,         // €
    kCellReplacement = 159,  // U+FFFD: any character without a glyph
};

// The eleven line shapes, in the order of their cells from kCellLightFirst
// (and kCellHeavyFirst).
enum class CellLine : uint8_t {
    Horizontal,
    Vertical,
    DownRight,
    DownLeft,
    UpRight,
    UpLeft,
    VerticalRight,
    VerticalLeft,
    DownHorizontal,
    UpHorizontal,
    Cross
};
inline constexpr int kCellLineShapes = 11;

namespace cellcodes_detail {

// U+2500..U+257F, one letter each: the line shape (h v, a b c d corners
// ┌ ┐ └ ┘, e f g i tees ├ ┤ ┬ ┴, x cross), upper case when every arm is heavy
// or double; dashes and half lines count as the whole line, arcs as corners,
// mixed weights as light. Diagonals become "/", "\" and ("*") "X".
inline constexpr std::string_view kBoxLetters = "hHvVhHvVhHvVaaaA"
                                                "bbbBcccCdddDeeee"
                                                "eeeEfffffffFgggg"
                                                "gggGiiiiiiiIxxxx"
                                                "xxxxxxxxxxxXhHvV"
                                                "HVaaAbbBccCddDee"
                                                "EffFggGiiIxxXabd"
                                                "c/\\*hvhvHVHVhvhv";
static_assert(kBoxLetters.size() == 0x80);

// U+2580..U+259F: U upper half, L lower half, F full, l left half, r right
// half, 1 2 3 the shades, _ the low line (nearest of the lowest eighths).
inline constexpr std::string_view kBlockLetters = "U_LLLLFFFFFlllll"
                                                  "r123UrLLUF2FFU2F";
static_assert(kBlockLetters.size() == 0x20);

constexpr uint8_t lineCell(char letter) {
    constexpr std::string_view kShapes = "hvabcdefgix";
    if (letter == '*') return 'X';
    const bool heavy = letter >= 'A' && letter <= 'Z';
    const char shape = heavy ? static_cast<char>(letter - 'A' + 'a') : letter;
    const size_t index = kShapes.find(shape);
    if (index == std::string_view::npos) return static_cast<uint8_t>(letter);  // an ASCII stand-in
    return static_cast<uint8_t>((heavy ? kCellHeavyFirst : kCellLightFirst) + index);
}

constexpr uint8_t blockCell(char letter) {
    switch (letter) {
    case 'U': return kCellUpperHalf;
    case 'L': return kCellLowerHalf;
    case 'F': return kCellFullBlock;
    case 'l': return kCellLeftHalf;
    case 'r': return kCellRightHalf;
    case '1': return kCellLightShade;
    case '2': return kCellMediumShade;
    case '3': return kCellDarkShade;
    default: return static_cast<uint8_t>(letter);
    }
}

struct Special {
    char32_t codePoint;
    uint8_t cell;
};

// Characters outside the two blocks above that have a cell, or an ASCII
// stand-in that reads the same.
inline constexpr Special kSpecials[] = {
    {U'\u20AC', kCellEuro},     {U'\u25C6', kCellDiamond},     {U'\u2666', kCellDiamond}, {U'\u23BA', lineCell('h')},
    {U'\u23BB', lineCell('h')}, {U'\u23BC', lineCell('h')},    {U'\u23BD', '_'},          {U'\u2264', '<'},
    {U'\u2265', '>'},           {U'\uFFFD', kCellReplacement},
};

}  // namespace cellcodes_detail

// The cell that shows code point cp. Control codes (below 32, and 127) stay
// themselves, so that the emulations still see them; the C1 controls and
// everything without a glyph show the replacement shape.
constexpr uint8_t CellCodeOf(char32_t cp) {
    using namespace cellcodes_detail;
    if (cp < 0x80) return static_cast<uint8_t>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<uint8_t>(cp);
    if (cp >= 0x2500 && cp <= 0x257F) return lineCell(kBoxLetters[cp - 0x2500]);
    if (cp >= 0x2580 && cp <= 0x259F) return blockCell(kBlockLetters[cp - 0x2580]);
    for (const Special& s : kSpecials)
        if (s.codePoint == cp) return s.cell;
    return kCellReplacement;
}

// The DEC special graphics set: what "_" .. "~" (95..126) show while it is
// chosen. Others stay themselves.
inline constexpr std::array<char32_t, 32> kDecSpecialGraphics = {
    U' ',      U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',  // _ ` a..f
    U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C',  // g..n
    U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534',  // o..v
    U'\u252C', U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7',  // w..~
};
inline constexpr uint8_t kDecGraphicsFirst = 0x5F;

constexpr uint8_t DecGraphicsCell(uint8_t ch) {
    if (ch < kDecGraphicsFirst || ch > kDecGraphicsFirst + kDecSpecialGraphics.size() - 1) return ch;
    return CellCodeOf(kDecSpecialGraphics[ch - kDecGraphicsFirst]);
}

// The code point a cell's shape stands for (its Latin-1 character outside
// 127..159).
constexpr char32_t CellCodePoint(uint8_t cell) {
    constexpr char32_t kLines[kCellLineShapes] = {U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518',
                                                  U'\u251C', U'\u2524', U'\u252C', U'\u2534', U'\u253C'};
    constexpr char32_t kHeavy[kCellLineShapes] = {U'\u2501', U'\u2503', U'\u250F', U'\u2513', U'\u2517', U'\u251B',
                                                  U'\u2523', U'\u252B', U'\u2533', U'\u253B', U'\u254B'};
    constexpr char32_t kOthers[] = {U'\u2588', U'\u2580', U'\u2584', U'\u258C', U'\u2590',
                                    U'\u2591', U'\u2593', U'\u25C6', U'\u20AC', U'\uFFFD'};
    if (cell == kCellMediumShade) return U'\u2592';
    if (cell >= kCellLightFirst && cell < kCellHeavyFirst) return kLines[cell - kCellLightFirst];
    if (cell >= kCellHeavyFirst && cell < kCellFullBlock) return kHeavy[cell - kCellHeavyFirst];
    if (cell >= kCellFullBlock && cell <= kCellReplacement) return kOthers[cell - kCellFullBlock];
    return cell;
}

// CellCodePoint of every byte, for the loops that look it up per cell.
inline constexpr std::array<char32_t, 256> kCellCodePoints = [] {
    std::array<char32_t, 256> a{};
    for (int c = 0; c < 256; ++c) a[c] = CellCodePoint(static_cast<uint8_t>(c));
    return a;
}();

// How a cell reads when copied as text: lines and blocks in ASCII ("-", "|",
// "+", "#"), so that a copied frame survives any editor; the diamond as "*",
// the euro and the replacement shape as themselves (UTF-8). Empty for the
// cells outside 127..159, which copy as their characters.
constexpr std::string_view CellCopyText(uint8_t cell) {
    if (cell == kCellMediumShade) return "#";
    if (cell >= kCellLightFirst && cell < kCellFullBlock) {
        const int shape = (cell - kCellLightFirst) % kCellLineShapes;
        return shape == static_cast<int>(CellLine::Horizontal) ? "-"
               : shape == static_cast<int>(CellLine::Vertical) ? "|"
                                                               : "+";
    }
    if (cell >= kCellFullBlock && cell <= kCellDarkShade) return "#";
    if (cell == kCellDiamond) return "*";
    if (cell == kCellEuro) return "\xE2\x82\xAC";
    if (cell == kCellReplacement) return "\xEF\xBF\xBD";
    return {};
}
