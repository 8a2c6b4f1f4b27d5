// SPDX-License-Identifier: GPL-3.0-or-later
// The character set of a port: received bytes become cells, typed
// characters bytes; and the one table of the cells' shapes.
#include "emulation/Charset.h"
#include "emulation/DecodeChunk.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/windows/CellCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zel::emulation;

namespace {

// Takes ints because the kCell constants and plain characters are mixed in one list; each is cut
// to one byte, so 0xF6 arrives as the byte \xf6 whether or not char is signed.
std::string cells(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

// The characters of received bytes: their cells, and the characters beyond them.
struct Collect {
    // One byte for each character whatever its width: a wide character or a combining mark adds a
    // single byte here too, so "e" and U+0301 give 'e' and R.
    std::string cellBytes;
    std::vector<Character> beyond;
    void cells(std::string_view run) { cellBytes += run; }
    // Called by ForEachCharacter for a character it hands over singly, while cells() takes whole
    // runs. Both append to cellBytes, which keeps the order of the stream. Only kinds other than
    // Cell are also kept in full, because for those the cell byte alone loses the code point.
    void character(const Character& c) {
        cellBytes += static_cast<char>(c.cell);
        if (c.kind != CharacterKind::Cell) beyond.push_back(c);
    }
};

// The cells of a whole stream fed in the given pieces.
std::string decodePieces(Charset charset, const std::vector<std::string>& pieces) {
    // One carry serves all pieces, so a sequence cut between two of them is completed by the next.
    // Nothing flushes it at the end: a last piece that stops inside a sequence leaves those bytes
    // out of the result.
    PartialUtf8 carry;
    Collect out;
    for (const std::string& piece : pieces) ForEachCharacter(charset, piece, carry, out);
    return out.cellBytes;
}

// The caller owns the carry here, unlike in decodePieces, so a test can read its Count or change
// the character set between two calls.
std::string cellsOf(Charset charset, std::string_view piece, PartialUtf8& carry) {
    Collect out;
    ForEachCharacter(charset, piece, carry, out);
    return out.cellBytes;
}

constexpr int R = kCellReplacement;

// Malformed UTF-8 gives one replacement per byte that fits no character, not one per sequence: the
// surrogate ED A0 80 gives three. A byte that breaks off a sequence is still decoded for itself,
// so in E2 82 1B the escape survives behind two replacements.
TEST(CharsetTest, ReceivedBytesBecomeCells) {
    const struct {
        const char* name;
        Charset charset;
        std::string bytes;
        std::string cells;
    } cases[] = {
        {"Latin-1 keeps every byte", Charset::Latin1, "a\xe4\xc3\xa4\x80\xff", "a\xe4\xc3\xa4\x80\xff"},
        {"umlauts", Charset::Utf8, "\xc3\xa4\xc3\xb6\xc3\xbc", "\xe4\xf6\xfc"},
        {"controls pass", Charset::Utf8, "\x1b[\r\n\x7f", "\x1b[\r\n\x7f"},
        {"light and heavy lines", Charset::Utf8, "\xe2\x94\x80\xe2\x94\x83\xe2\x95\x8b",
         cells({kCellLightFirst, kCellHeavyFirst + 1, kCellHeavyFirst + 10})},
        {"double lines as heavy, arcs as corners", Charset::Utf8, "\xe2\x95\x94\xe2\x95\xad",
         cells({kCellHeavyFirst + 2, kCellLightFirst + 2})},
        {"blocks and shades", Charset::Utf8, "\xe2\x96\x88\xe2\x96\x80\xe2\x96\x91\xe2\x96\x92",
         cells({kCellFullBlock, kCellUpperHalf, kCellLightShade, kCellMediumShade})},
        {"euro", Charset::Utf8, "\xe2\x82\xac", cells({kCellEuro})},
        {"no glyph", Charset::Utf8, "\xe4\xb8\xad\xf0\x9f\x98\x80", cells({R, R})},
        {"C1 control", Charset::Utf8, "\xc2\x85", cells({R})},
        {"cut lead keeps the next character", Charset::Utf8,
         "\xc3"
         "A",
         cells({R, 'A'})},
        {"stray continuation", Charset::Utf8,
         "\x80"
         "b",
         cells({R, 'b'})},
        {"overlong", Charset::Utf8, "\xc0\xaf", cells({R, R})},
        {"surrogate", Charset::Utf8, "\xed\xa0\x80", cells({R, R, R})},
        {"beyond U+10FFFF", Charset::Utf8, "\xf4\x90\x80\x80", cells({R, R, R, R})},
        {"three-byte cut by an escape", Charset::Utf8, "\xe2\x82\x1b", cells({R, R, 0x1b})},
    };
    for (const auto& c : cases) EXPECT_EQ(decodePieces(c.charset, {c.bytes}), c.cells) << c.name;
}

// Any split of the bytes into chunks gives the same cells as the whole.
TEST(CharsetTest, SplitAnywhereGivesTheSameCells) {
    // The literal is broken before the A because a hex escape takes in every hex digit that
    // follows; \xc3A would be read as one number. The stream ends in a lone lead byte on purpose,
    // so that something is still waiting when it is over.
    const std::string stream = "a\xc3\xa4\xe2\x94\x80\xf0\x9f\x98\x80\xc3"
                               "A\xe2\x82\x80\xed\xa0\x80\xe2\x82\xac\xc3";
    // The z forces out the final C3, which would otherwise stay in the carry and be missing from
    // the result. In the loop it comes as a piece of its own, so the lead byte is also resolved
    // across a chunk border.
    const std::string whole = decodePieces(Charset::Utf8, {stream + "z"});
    // Starting j at i lets pieces be empty, which must neither lose nor release waiting bytes. The
    // 22 bytes give 276 pairs of cuts, among them those that spread one character over three
    // pieces.
    for (size_t i = 0; i <= stream.size(); ++i)
        for (size_t j = i; j <= stream.size(); ++j)
            EXPECT_EQ(
                decodePieces(Charset::Utf8, {stream.substr(0, i), stream.substr(i, j - i), stream.substr(j), "z"}),
                whole)
                << i << " " << j;
}

TEST(CharsetTest, ASequenceCutAtTheEndWaitsForItsRest) {
    PartialUtf8 carry;
    EXPECT_EQ(cellsOf(Charset::Utf8, "x\xe2\x82", carry), "x");
    EXPECT_EQ(carry.Count, 2);
    // AC completes the waiting E2 82 to U+20AC. The count must then fall to 0, or the next chunk
    // would start with bytes already used.
    EXPECT_EQ(cellsOf(Charset::Utf8, "\xac", carry), cells({kCellEuro}));
    EXPECT_EQ(carry.Count, 0);
    // Switched to Latin-1 or CP437 meanwhile: the waiting bytes come first, as bytes of that set.
    cellsOf(Charset::Utf8, "\xc3", carry);
    EXPECT_EQ(cellsOf(Charset::Latin1, "b", carry), "\xc3"
                                                    "b");
    // Two of three bytes wait when the set changes. Read as CP437, E2 is a Greek letter without a
    // cell, hence R, and 94 is ö, whose cell is its Latin-1 code F6; the b of the new chunk
    // follows them.
    cellsOf(Charset::Utf8, "\xe2\x94", carry);
    EXPECT_EQ(cellsOf(Charset::Cp437, "b", carry), cells({R, 0xF6, 'b'}));  // CP437's Γ and ö
}

// What a cell byte cannot hold keeps its code point, with its width: glibc's
// (spacing marks one cell, Hangul's medial vowels none), utf8proc's where
// glibc knows none (a CJK extension newer than glibc's tables).
TEST(CharsetTest, CharactersBeyondTheCellsKeepTheirCodePoints) {
    using K = CharacterKind;
    const struct {
        const char* name;
        Charset charset;
        std::string bytes;
        std::string cells;
        // Each entry is code point, cell byte and kind. Having a usable cell does not keep a
        // character out of this list: U+2550 is drawn with the heavy line's cell but is still
        // reported, since that cell stands for another character.
        std::vector<Character> beyond;
    } cases[] = {
        {"a plain umlaut is its cell", Charset::Utf8, "\xc3\xa4", "\xe4", {}},
        {"CJK and emoji are wide",
         Charset::Utf8,
         "\xe4\xb8\xad\xf0\x9f\x98\x80",
         cells({R, R}),
         {{0x4E2D, R, K::Wide}, {0x1F600, R, K::Wide}}},
        {"a newer CJK extension", Charset::Utf8, "\xf0\xb1\x8d\x90", cells({R}), {{0x31350, R, K::Wide}}},
        {"a double line: its code point, the nearest cell",
         Charset::Utf8,
         "\xe2\x95\x90",
         cells({kCellHeavyFirst}),
         {{0x2550, kCellHeavyFirst, K::Single}}},
        {"Greek", Charset::Utf8, "\xce\xa9", cells({R}), {{0x3A9, R, K::Single}}},
        {"a combining mark", Charset::Utf8, "e\xcc\x81", cells({'e', R}), {{0x301, R, K::Mark}}},
        {"an enclosing mark", Charset::Utf8, "\xe2\x83\x9d", cells({R}), {{0x20DD, R, K::Mark}}},
        {"zero width space", Charset::Utf8, "\xe2\x80\x8b", cells({R}), {{0x200B, R, K::Ignorable}}},
        {"Hangul's medial vowel", Charset::Utf8, "\xe1\x85\xa1", cells({R}), {{0x1161, R, K::Ignorable}}},
        {"a spacing mark takes a cell", Charset::Utf8, "\xe0\xa4\x83", cells({R}), {{0x903, R, K::Single}}},
        {"CP437 letters and single lines are cells",
         Charset::Cp437,
         "\x80\x94\xb3\xc4\xdb",
         cells({0xC7, 0xF6, kCellLightFirst + 1, kCellLightFirst, kCellFullBlock}),
         {}},
        {"CP437 double lines and Greek",
         Charset::Cp437,
         "\xcd\xc9\xea",
         cells({kCellHeavyFirst, kCellHeavyFirst + 2, R}),
         {{0x2550, kCellHeavyFirst, K::Single}, {0x2554, kCellHeavyFirst + 2, K::Single}, {0x3A9, R, K::Single}}},
        {"CP437 below 0x80 is ASCII", Charset::Cp437, "a\x01\x7f", "a\x01\x7f", {}},
    };
    for (const auto& c : cases) {
        // A new carry and collector for each row keep one row's leftovers out of the next.
        // decodePieces would not do here, as it returns the cells and drops the list of characters
        // beyond them.
        PartialUtf8 carry;
        Collect out;
        ForEachCharacter(c.charset, c.bytes, carry, out);
        EXPECT_EQ(out.cellBytes, c.cells) << c.name;
        EXPECT_EQ(out.beyond, c.beyond) << c.name;
    }
}

// Takes a base and one following mark and gives nothing when no single character stands for the
// pair. A result can serve as the next base, so e, circumflex and acute go by way of U+00EA to
// U+1EBF.
TEST(CharsetTest, ComposedPairs) {
    EXPECT_EQ(Composed(U'e', 0x301), std::optional<char32_t>(0xE9));
    EXPECT_EQ(Composed(0xEA, 0x301), std::optional<char32_t>(0x1EBF));     // from a composed base on
    EXPECT_EQ(Composed(0x304B, 0x3099), std::optional<char32_t>(0x304C));  // kana and its voicing mark
    EXPECT_EQ(Composed(0x1100, 0x1161), std::optional<char32_t>(0xAC00));  // Hangul's initial and medial
    EXPECT_EQ(Composed(U'x', 0x301), std::nullopt);
    EXPECT_EQ(Composed(0x4E2D, 0x301), std::nullopt);
}

// A character the set lacks gives no value rather than a substitute byte. Latin-1 ends exactly at
// U+00FF, so U+0100 is refused, and UTF-8 refuses surrogates and anything above U+10FFFF.
TEST(CharsetTest, TypedCharactersInTheSet) {
    const struct {
        Charset charset;
        char32_t cp;
        std::optional<std::string> bytes;
    } cases[] = {
        {Charset::Latin1, U'a', "a"},
        {Charset::Latin1, U'\u00E4', "\xe4"},
        {Charset::Latin1, U'\u00FF', "\xff"},
        {Charset::Latin1, U'\u20AC', std::nullopt},
        {Charset::Latin1, U'\u0100', std::nullopt},
        {Charset::Utf8, U'\u00E4', "\xc3\xa4"},
        {Charset::Utf8, U'\u20AC', "\xe2\x82\xac"},
        {Charset::Utf8, 0x1F600, "\xf0\x9f\x98\x80"},
        {Charset::Utf8, 0xD800, std::nullopt},
        {Charset::Utf8, 0x110000, std::nullopt},
        {Charset::Cp437, U'a', "a"},
        {Charset::Cp437, U'\u00E4', "\x84"},
        {Charset::Cp437, U'\u2550', "\xcd"},
        {Charset::Cp437, U'\u00A0', "\xff"},
        {Charset::Cp437, U'\u20AC', std::nullopt},
        {Charset::Cp437, U'\u00C0', std::nullopt},  // À: not in the PC's set
        {Charset::Cp437, U'\u263A', std::nullopt},  // ☺: a glyph of the control range, no character
    };
    // The rows have no names, so a failure shows the set and the code point as decimal numbers:
    // U+00E4 appears as 228.
    for (const auto& c : cases)
        EXPECT_EQ(EncodeCharacter(c.charset, c.cp), c.bytes)
            << static_cast<int>(c.charset) << " " << static_cast<uint32_t>(c.cp);
}

TEST(CharsetTest, EachEmulationHasItsOwnDefault) {
    EXPECT_EQ(EffectiveCharset("", "DEC VT52"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("", "ZelTerminal"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("", "ANSI/VT100"), Charset::Utf8);
    EXPECT_EQ(EffectiveCharset("UTF-8", "DEC VT52"), Charset::Utf8);
    // A known set name outranks the emulation. An unknown one, as in the next row, is not an
    // error: under TTY it ends as Latin-1.
    EXPECT_EQ(EffectiveCharset("Latin-1", "ANSI/VT100"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("ebcdic", "TTY"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("CP437", "ANSI/VT100"), Charset::Cp437);
}

TEST(CellCodesTest, EveryShapeCellStandsForACharacterThatMapsBack) {
    // The loop relies on the shape cells lying without gaps between these two constants; a shape
    // added outside them would go untested. The round trip also means that no two of these cells
    // may share a code point.
    for (int cell = kCellMediumShade; cell <= kCellReplacement; ++cell) {
        EXPECT_EQ(CellCodeOf(CellCodePoint(static_cast<uint8_t>(cell))), cell) << cell;
        EXPECT_FALSE(CellCopyText(static_cast<uint8_t>(cell)).empty()) << cell;
    }
    // Outside the shapes a cell's code is its code point, and the empty copy text tells that the
    // cell has no entry of its own there.
    for (int c : {32, 65, 126, 160, 0xE4, 255}) {
        EXPECT_EQ(CellCodeOf(static_cast<char32_t>(c)), c);
        EXPECT_TRUE(CellCopyText(static_cast<uint8_t>(c)).empty());
    }
}

// The letters follow the order of the light line cells: q is the horizontal, x the vertical, n the
// cross at offset 10. Characters outside the graphics range, like A, pass unchanged; y, the
// less-or-equal sign, falls back to '<', and {, which is pi, has no cell at all.
TEST(CellCodesTest, DecSpecialGraphicsDrawLines) {
    const struct {
        char ch;
        int cell;
    } cases[] = {
        {'q', kCellLightFirst},
        {'x', kCellLightFirst + 1},
        {'l', kCellLightFirst + 2},
        {'k', kCellLightFirst + 3},
        {'m', kCellLightFirst + 4},
        {'j', kCellLightFirst + 5},
        {'t', kCellLightFirst + 6},
        {'u', kCellLightFirst + 7},
        {'w', kCellLightFirst + 8},
        {'v', kCellLightFirst + 9},
        {'n', kCellLightFirst + 10},
        {'`', kCellDiamond},
        {'a', kCellMediumShade},
        {'f', 0xB0},
        {'}', 0xA3},
        {'~', 0xB7},
        {'_', ' '},
        {'A', 'A'},
        {'y', '<'},
        {'{', kCellReplacement},
    };
    for (const auto& c : cases) EXPECT_EQ(DecGraphicsCell(static_cast<uint8_t>(c.ch)), c.cell) << c.ch;
}

// Each line or shade becomes one ASCII character, which keeps copied frames aligned. The euro is a
// real character, so it is copied as itself in UTF-8, three bytes for one cell.
TEST(CellCodesTest, CopiedFramesReadAsAscii) {
    EXPECT_EQ(CellCopyText(kCellLightFirst), "-");
    EXPECT_EQ(CellCopyText(kCellHeavyFirst + 1), "|");
    EXPECT_EQ(CellCopyText(kCellHeavyFirst + 10), "+");
    EXPECT_EQ(CellCopyText(kCellDarkShade), "#");
    EXPECT_EQ(CellCopyText(kCellEuro), "\xe2\x82\xac");
}

// The decoder takes the port's set: UTF-8 umlauts print as one cell each,
// also when their bytes come in separate chunks, a character no cell holds
// by its code point, and the printer copy has the characters themselves.
TEST(CharsetTest, TheDecoderPrintsCellsAndCopiesCharacters) {
    DecoderContext context;
    context.settings.terminalEmulation = "TTY";
    context.settings.charset = Charset::Utf8;
    context.settings.dumpPrinter = true;
    zel::emulation::DecoderState state;
    std::string data, printer;
    // The cuts fall inside ä, ü's neighbour ─ and 中, so the same state has to be passed for every
    // piece: it holds the unfinished bytes between calls.
    for (std::string_view piece : {"\xc3", "\xa4\xc3\xb6", "\xc3\xbc \xe2\x94", "\x80\xe4\xb8", "\xad"})
        DecodeChunk(context, piece, state, data, printer);
    // U+4E2D goes out as three escape codes: the high part, which carries the wide mark, then 4E
    // and 2D as the middle and low bytes.
    EXPECT_EQ(data, "\xe4\xf6\xfc " + cells({kCellLightFirst}) +
                        cells({kCtrlEscape, kEscCharHigh, kCharHighWide, kCtrlEscape, kEscCharMid, 0x4E, kCtrlEscape,
                               kEscCharLow, 0x2D}));
    EXPECT_EQ(printer, "\xc3\xa4\xc3\xb6\xc3\xbc \xe2\x94\x80\xe4\xb8\xad");
}

}  // namespace
