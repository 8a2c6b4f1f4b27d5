// SPDX-License-Identifier: GPL-3.0-or-later
// The cell plane through t_Print: code points and renditions printed with the
// native codes, kept in step with text memory by every operation that moves
// or blanks cells; two-cell characters and combining marks.
#include "TextFixture.h"

#include "runtime/text/NativeCodes.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/CellText.h"
#include "support/NativeBytes.h"

#include <span>
#include <string>
#include <vector>

namespace {

using namespace zel::nativebytes;
Bytes wide(char32_t cp) { return character(cp, kCharHighWide); }
Bytes mark(char32_t cp) { return character(cp, kCharHighCombining); }

constexpr char32_t kHan = 0x4E2D;    // 中
constexpr char32_t kAcute = 0x0301;  // combining acute accent

class CellPlaneTest : public TextFixture {
protected:
    static void print(const Bytes& b) { t_Print(0, std::span<const uint8_t>(b)); }
    static uint32_t word(int64_t column, int64_t line) { return w0().Cells.word(cellIndex(column, line)); }
    // The cells' text (CellText.h), a blank shown as "_".
    static std::string shown(int64_t line, int64_t first, int64_t last) {
        look();
        std::string s;
        for (int64_t c = first; c <= last; ++c) {
            std::string cell;
            zel::windows::AppendCellText(cell, zel::windows::CellContentAt(w0(), cellIndex(c, line)));
            s += cell == " " ? "_" : cell;
        }
        return s;
    }
    // Every plane word agrees with its cell's byte and its pair.
    static void expectInStep() {
        look();
        for (int64_t l = 1; l <= w0().TextHeight; ++l)
            for (int64_t c = 1; c <= w0().TextWidth; ++c) {
                const uint32_t wd = word(c, l);
                if (wd == 0) continue;
                SCOPED_TRACE("column " + std::to_string(c) + ", line " + std::to_string(l));
                if (wd & kWordWideRight) {
                    ASSERT_EQ(charAt(c, l), ' ');
                    ASSERT_TRUE(c > 1 && (word(c - 1, l) & kWordWideLeft));
                    ASSERT_EQ(WordCodePoint(word(c - 1, l)), WordCodePoint(wd));
                } else {
                    ASSERT_EQ(charAt(c, l), CellCodeOf(WordCodePoint(wd)));
                    if (wd & kWordWideLeft) ASSERT_TRUE(c < w0().TextWidth && (word(c + 1, l) & kWordWideRight));
                }
            }
    }
};

TEST_F(CellPlaneTest, PlainOutputHasNoPlane) {
    t_Color(0, zel::text::ColorByte{0x4A});
    t_Print(0, std::string("\x0c") + "plain \xE9 text\r" + std::string(30, '\r'));
    print(rendition(0) + command(kEscInsertLines, 2) + command(kEscDeleteCells, 3) + command(kEscFillWindow, 'E'));
    // Characters whose byte is exact need no plane either.
    print(character(U'\u00E9') + character(U'\u2500') + character('A'));
    EXPECT_FALSE(w0().Cells.allocated());
}

TEST_F(CellPlaneTest, CodePointsAndRenditionsReachThePlane) {
    constexpr uint8_t kBoldUnderline = kRenditionBold | kRenditionUnderline;
    print(rendition(kBoldUnderline) + bytes("Ab") + character(U'\u03A9') + rendition(0) + bytes("c") +
          character(U'\u2550'));
    const uint32_t bits = RenditionBits(kBoldUnderline);
    EXPECT_EQ(word(1, 1), U'A' | bits);
    EXPECT_EQ(word(2, 1), U'b' | bits);
    EXPECT_EQ(word(3, 1), U'\u03A9' | bits);
    EXPECT_EQ(word(4, 1), 0u);         // the byte says it all
    EXPECT_EQ(word(5, 1), U'\u2550');  // ═ has no cell of its own
    EXPECT_EQ(charAt(3, 1), kCellReplacement);
    EXPECT_EQ(shown(1, 1, 6), "Ab\u03A9c\u2550_");
    // Lines printed with one scroll at the bottom (PrintLines.cpp) get theirs too.
    setCursor(1, 25);
    print(rendition(kRenditionStrikeThrough) + bytes("ab\rcd\r"));
    EXPECT_EQ(word(2, 23), U'b' | RenditionBits(kRenditionStrikeThrough));
    EXPECT_EQ(word(1, 24), U'c' | RenditionBits(kRenditionStrikeThrough));
    expectInStep();
}

struct LineCase {
    const char* name;
    uint8_t top, bottom;  // region, 0 for none
    int64_t line;         // the cursor's line
    Bytes codes;
    std::vector<std::string> expected;  // column 1 of lines 1..6
};

// Column 1 of lines 1..6 holds α..ζ (bold; γ with a mark, δ two cells wide):
// each way of moving lines takes words and marks along with the bytes.
TEST_F(CellPlaneTest, LinesMoveWithTheirPlane) {
    const std::string a = "\u03B1", b = "\u03B2", g = "\u03B3\u0301", d = "\u4E2D", e = "\u03B5", z = "\u03B6";
    const LineCase cases[] = {
        {"line feed at the bottom", 0, 0, 25, {kCtrlDown}, {b, g, d, e, z, "_"}},
        {"reverse line feed at the top", 0, 0, 1, {kCtrlUp}, {"_", a, b, g, d, e}},
        {"insert one", 2, 5, 3, command(kEscInsertLines, 1), {a, b, "_", g, d, z}},
        {"delete one", 2, 5, 3, command(kEscDeleteLines, 1), {a, b, d, e, "_", z}},
        {"region up by two", 2, 5, 1, command(kEscScrollRegionUp, 2), {a, d, e, "_", "_", z}},
        {"region down by one", 2, 5, 1, command(kEscScrollRegionDown, 1), {a, "_", b, g, d, z}},
    };
    struct Mode {
        const char* name;
        bool lazy;
        int64_t lastColumn;
    };
    // Lagging moves, moves drawn at once, and a narrower text window that is re-printed.
    for (const Mode& m : {Mode{"lagging", true, 80}, Mode{"at once", false, 80}, Mode{"narrow", true, 40}})
        for (const LineCase& c : cases) {
            SCOPED_TRACE(std::string(m.name) + ": " + c.name);
            w0().LazyPixels = m.lazy;
            w0().TextLastColumn = 80;
            print({kCtrlClearWindow});
            for (int l = 1; l <= 6; ++l) {
                setCursor(1, l);
                print(rendition(kRenditionBold) + (l == 4 ? wide(kHan) : character(U'\u03B1' + l - 1)) + rendition(0));
            }
            setCursor(2, 3);
            print(mark(kAcute));
            w0().TextLastColumn = m.lastColumn;
            print(command(kEscRegionTop, c.top) + command(kEscRegionBottom, c.bottom));
            setCursor(5, c.line);
            print(c.codes);
            std::vector<std::string> column;
            for (int l = 1; l <= 6; ++l) column.push_back(shown(l, 1, 1));
            EXPECT_EQ(column, c.expected);
            expectInStep();
            print(command(kEscRegionTop, 0) + command(kEscRegionBottom, 0));
        }
}

struct CellCase {
    const char* name;
    int64_t column;
    Bytes codes;
    const char* expected;  // columns 1..8
};

// Line 1: α β γ́ δ, a two-cell 中 at 5..6, z. Cells moved along the line keep
// their words; a pair split by the move loses both halves.
TEST_F(CellPlaneTest, CellsMoveWithTheirPlane) {
    const CellCase cases[] = {
        {"insert at a base", 2, command(kEscInsertCells, 1), "\u03B1_\u03B2\u03B3\u0301\u03B4\u4E2Dz"},
        {"delete at a base", 2, command(kEscDeleteCells, 1), "\u03B1\u03B3\u0301\u03B4\u4E2Dz__"},
        {"erase two", 2, command(kEscEraseCells, 2), "\u03B1__\u03B4\u4E2Dz_"},
        {"insert inside the pair", 6, command(kEscInsertCells, 1), "\u03B1\u03B2\u03B3\u0301\u03B4___z"},
        {"delete its first half", 5, command(kEscDeleteCells, 1), "\u03B1\u03B2\u03B3\u0301\u03B4_z__"},
        {"erase its second half", 6, command(kEscEraseCells, 1), "\u03B1\u03B2\u03B3\u0301\u03B4__z_"},
        {"erase from the line's start into it", 5, command(kEscEraseBefore, kEraseLineStart), "______z_"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        print(Bytes{kCtrlClearWindow} + character(U'\u03B1') + character(U'\u03B2') + character(U'\u03B3') +
              mark(kAcute) + character(U'\u03B4') + wide(kHan) + bytes("z"));
        setCursor(c.column, 1);
        print(c.codes);
        EXPECT_EQ(shown(1, 1, 8), c.expected);
        expectInStep();
    }
}

TEST_F(CellPlaneTest, FillAndClearLeaveOnlyBytes) {
    print(rendition(kRenditionItalic) + wide(kHan) + bytes("x") + character(U'\u03A9') + mark(kAcute));
    print(command(kEscFillWindow, 'E'));
    EXPECT_EQ(shown(1, 1, 4), "EEEE");
    EXPECT_EQ(word(1, 1) | word(2, 1) | word(3, 1) | word(4, 1), 0u);
    setCursor(1, 2);
    print(wide(kHan) + Bytes{kCtrlClearWindow});
    EXPECT_EQ(word(1, 2), 0u);
    EXPECT_EQ(word(2, 2), 0u);
}

TEST_F(CellPlaneTest, KeptScreenAndCursorKeepThePlane) {
    print(rendition(kRenditionBlink) + wide(kHan) + character(U'\u03B3') + mark(kAcute));
    const uint32_t left = word(1, 1), greek = word(3, 1);
    print(Bytes{kCtrlEscape, kEscSaveScreen} + command(kEscFillWindow, ' ') + bytes("xyz") +
          Bytes{kCtrlEscape, kEscRestoreScreen});
    EXPECT_EQ(shown(1, 1, 4), "\u4E2D\u03B3\u0301_");
    EXPECT_EQ(word(1, 1), left);
    EXPECT_EQ(word(3, 1), greek);
    // The rendition goes with the kept cursor, as the colour does.
    print(rendition(kRenditionDim) + Bytes{kCtrlEscape, kEscSaveCursor} + rendition(0) +
          Bytes{kCtrlEscape, kEscRestoreCursor} + bytes("d"));
    EXPECT_EQ(word(4, 1), U'd' | RenditionBits(kRenditionDim));
}

struct MarginCase {
    const char* name;
    uint8_t wrap;
    int64_t column;  // where the cursor stands
    int64_t first, line;
    std::pair<int64_t, int64_t> cursorAfter;
    bool pending;
};

TEST_F(CellPlaneTest, TwoCellCharacterAtTheRightMargin) {
    const MarginCase cases[] = {
        {"at once, last column", kWrapAtOnce, 80, 1, 2, {3, 2}, false},
        {"deferred, last column", kWrapDeferred, 80, 1, 2, {3, 2}, false},
        {"never, last column", kWrapNever, 80, 79, 1, {80, 1}, false},
        {"at once, ends on the last column", kWrapAtOnce, 79, 79, 1, {1, 2}, false},
        {"deferred, ends on the last column", kWrapDeferred, 79, 79, 1, {80, 1}, true},
        {"never, ends on the last column", kWrapNever, 79, 79, 1, {80, 1}, false},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        print(Bytes{kCtrlClearWindow});
        setCursor(80, 1);
        print(bytes("q") + command(kEscWrapMode, c.wrap));
        setCursor(c.column, 1);
        print(wide(kHan));
        EXPECT_EQ(word(c.first, c.line), kHan | kWordWideLeft);
        EXPECT_EQ(word(c.first + 1, c.line), kHan | kWordWideRight);
        if (c.line == 2) EXPECT_EQ(charAt(80, 1), 'q');  // wrapped over, not overwritten
        EXPECT_EQ(cursor(), c.cursorAfter);
        EXPECT_EQ(w0().TextWrapPending, c.pending);
        expectInStep();
    }
    print(command(kEscWrapMode, kWrapAtOnce));
}

struct OverwriteCase {
    const char* name;
    int64_t column;
    Bytes codes;
    const char* expected;  // columns 9..14
};

// Pairs 中 at 10..11 and 12..13: whatever lands on one half blanks the other.
TEST_F(CellPlaneTest, OverwritingHalfAPairBlanksTheOtherHalf) {
    const OverwriteCase cases[] = {
        {"a byte on the second half", 11, bytes("x"), "__x\u4E2D_"},
        {"a byte on the first half", 10, bytes("y"), "_y_\u4E2D_"},
        {"a run over both pairs' inner halves", 11, bytes("ab"), "__ab__"},
        {"a pair across two pairs", 11, wide(U'\u56FD'), "__\u56FD__"},
        {"a code point on the second half", 13, character(U'\u03A9'), "_\u4E2D_\u03A9_"},
        {"a bold byte on the first half", 12, rendition(kRenditionBold) + bytes("b"), "_\u4E2Db__"},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        print(rendition(0) + Bytes{kCtrlClearWindow});
        setCursor(10, 1);
        print(wide(kHan) + wide(kHan));
        setCursor(c.column, 1);
        print(c.codes);
        EXPECT_EQ(shown(1, 9, 14), c.expected);
        expectInStep();
    }
}

TEST_F(CellPlaneTest, CombiningMarksJoinTheCellBefore) {
    // At the first column there is nothing to join: dropped, the cursor stays.
    print(mark(kAcute));
    EXPECT_EQ(cursor(), std::make_pair(int64_t{1}, int64_t{1}));
    EXPECT_FALSE(w0().Cells.allocated());
    // After a two-cell character: its first cell; two marks are kept in
    // their order, a third is dropped.
    print(bytes("e") + mark(kAcute) + wide(kHan) + mark(U'\u0323') + mark(U'\u0308') + mark(kAcute));
    EXPECT_EQ(shown(1, 1, 4), "e\u0301\u4E2D\u0323\u0308_");
    EXPECT_EQ(word(1, 1), U'e' | kWordMark);
    EXPECT_EQ(word(2, 1), kHan | kWordWideLeft | kWordMark);
    EXPECT_EQ(cursor(), std::make_pair(int64_t{4}, int64_t{1}));
    // With a wrap waiting, the character just printed is the cursor's own cell.
    print(command(kEscWrapMode, kWrapDeferred));
    setCursor(80, 1);
    print(bytes("o") + mark(U'\u0308'));
    EXPECT_TRUE(w0().TextWrapPending);
    EXPECT_EQ(shown(1, 80, 80), "o\u0308");
    // The marks move with their cells.
    print(command(kEscGotoColumn, 1) + command(kEscInsertCells, 1));
    EXPECT_EQ(shown(1, 1, 5), "_e\u0301\u4E2D\u0323\u0308_");
    // A cell printed over starts without the marks of what it held.
    setCursor(2, 1);
    print(bytes("a") + mark(U'\u0308'));
    EXPECT_EQ(shown(1, 2, 2), "a\u0308");
    expectInStep();
}

}  // namespace
