// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the cell plane (CellPlane.h) holds for a text cell: one word of 32
// bits beside the cell's character and colour bytes, for what one byte cannot
// hold. No dependencies, so that the decoders and the drawing can use it.
//
//   bits 0..20   the code point
//   bits 21..28  the rendition byte (below), bit 21 bold .. bit 28 strike-through
//   bit 29       first cell of a two-cell character
//   bit 30       second cell of one: draws nothing of its own
//   bit 31       a combining mark joins this cell (kept beside the plane)
//
// A word of 0 means that the cell's byte says it all. Reverse video is not
// here: it stays swapped colours in the colour byte.
#include <cstdint>

// The rendition byte: the attributes of the characters printed from now on
// (the argument of kEscRendition), and bits 21..28 of a word.
enum : uint8_t {
    kRenditionBold = 0x01,
    kRenditionDim = 0x02,
    kRenditionItalic = 0x04,
    kRenditionUnderline = 0x08,
    kRenditionDoubleUnderline = 0x10,
    kRenditionBlink = 0x20,
    kRenditionInvisible = 0x40,
    kRenditionStrikeThrough = 0x80,
};

inline constexpr uint32_t kWordCodePoint = 0x1FFFFF;
inline constexpr int kWordRenditionShift = 21;
inline constexpr uint32_t kWordRendition = 0xFFu << kWordRenditionShift;
inline constexpr uint32_t kWordWideLeft = 1u << 29;
inline constexpr uint32_t kWordWideRight = 1u << 30;
inline constexpr uint32_t kWordMark = 1u << 31;

constexpr char32_t WordCodePoint(uint32_t word) { return word & kWordCodePoint; }
constexpr uint8_t WordRendition(uint32_t word) { return static_cast<uint8_t>(word >> kWordRenditionShift); }
constexpr uint32_t RenditionBits(uint8_t rendition) { return uint32_t{rendition} << kWordRenditionShift; }
