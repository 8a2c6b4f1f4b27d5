// The character set of a port: received bytes become cells, typed
// characters bytes; and the one table of the cells' shapes.
#include "emulation/Charset.h"
#include "emulation/DecodeChunk.h"
#include "runtime/windows/CellCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zel::emulation::Charset;
using zel::emulation::PartialUtf8;

namespace {

std::string cells(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

// The cells of a whole stream fed in the given pieces.
std::string decodePieces(Charset charset, const std::vector<std::string>& pieces) {
    PartialUtf8 carry;
    std::string scratch, out;
    for (const std::string& piece : pieces) out += ReceivedCells(charset, piece, carry, scratch);
    return out;
}

constexpr int R = kCellReplacement;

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
    const std::string stream = "a\xc3\xa4\xe2\x94\x80\xf0\x9f\x98\x80\xc3"
                               "A\xe2\x82\x80\xed\xa0\x80\xe2\x82\xac\xc3";
    const std::string whole = decodePieces(Charset::Utf8, {stream + "z"});
    for (size_t i = 0; i <= stream.size(); ++i)
        for (size_t j = i; j <= stream.size(); ++j)
            EXPECT_EQ(
                decodePieces(Charset::Utf8, {stream.substr(0, i), stream.substr(i, j - i), stream.substr(j), "z"}),
                whole)
                << i << " " << j;
}

TEST(CharsetTest, ASequenceCutAtTheEndWaitsForItsRest) {
    PartialUtf8 carry;
    std::string scratch;
    EXPECT_EQ(ReceivedCells(Charset::Utf8, "x\xe2\x82", carry, scratch), "x");
    EXPECT_EQ(carry.Count, 2);
    EXPECT_EQ(ReceivedCells(Charset::Utf8, "\xac", carry, scratch), cells({kCellEuro}));
    EXPECT_EQ(carry.Count, 0);
    // Switched to Latin-1 meanwhile: the waiting bytes come first, as they are.
    ReceivedCells(Charset::Utf8, "\xc3", carry, scratch);
    EXPECT_EQ(ReceivedCells(Charset::Latin1, "b", carry, scratch), "\xc3"
                                                                   "b");
}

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeCharacter(c.charset, c.cp), c.bytes)
            << static_cast<int>(c.charset) << " " << static_cast<uint32_t>(c.cp);
}

TEST(CharsetTest, EachEmulationHasItsOwnDefault) {
    EXPECT_EQ(EffectiveCharset("", "DEC VT52"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("", "ZelTerminal"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("", "ANSI/VT100"), Charset::Utf8);
    EXPECT_EQ(EffectiveCharset("UTF-8", "DEC VT52"), Charset::Utf8);
    EXPECT_EQ(EffectiveCharset("Latin-1", "ANSI/VT100"), Charset::Latin1);
    EXPECT_EQ(EffectiveCharset("ebcdic", "TTY"), Charset::Latin1);
}

TEST(CellCodesTest, EveryShapeCellStandsForACharacterThatMapsBack) {
    for (int cell = kCellMediumShade; cell <= kCellReplacement; ++cell) {
        EXPECT_EQ(CellCodeOf(CellCodePoint(static_cast<uint8_t>(cell))), cell) << cell;
        EXPECT_FALSE(CellCopyText(static_cast<uint8_t>(cell)).empty()) << cell;
    }
    for (int c : {32, 65, 126, 160, 0xE4, 255}) {
        EXPECT_EQ(CellCodeOf(static_cast<char32_t>(c)), c);
        EXPECT_TRUE(CellCopyText(static_cast<uint8_t>(c)).empty());
    }
}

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

TEST(CellCodesTest, CopiedFramesReadAsAscii) {
    EXPECT_EQ(CellCopyText(kCellLightFirst), "-");
    EXPECT_EQ(CellCopyText(kCellHeavyFirst + 1), "|");
    EXPECT_EQ(CellCopyText(kCellHeavyFirst + 10), "+");
    EXPECT_EQ(CellCopyText(kCellDarkShade), "#");
    EXPECT_EQ(CellCopyText(kCellEuro), "\xe2\x82\xac");
}

// The decoder takes the port's set: UTF-8 umlauts print as one cell each,
// also when their bytes come in separate chunks, and the printer copy shows
// the characters the cells stand for.
TEST(CharsetTest, TheDecoderPrintsCellsAndCopiesCharacters) {
    DecoderContext context;
    context.settings.terminalEmulation = "TTY";
    context.settings.charset = Charset::Utf8;
    context.settings.dumpPrinter = true;
    zel::emulation::DecoderState state;
    std::string data, printer;
    for (std::string_view piece : {"\xc3", "\xa4\xc3\xb6", "\xc3\xbc \xe2\x94", "\x80"})
        DecodeChunk(context, piece, state, data, printer);
    EXPECT_EQ(data, "\xe4\xf6\xfc " + cells({kCellLightFirst}));
    EXPECT_EQ(printer, "\xc3\xa4\xc3\xb6\xc3\xbc \xe2\x94\x80");
}

}  // namespace
