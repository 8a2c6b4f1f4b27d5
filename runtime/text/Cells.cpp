// SPDX-License-Identifier: GPL-3.0-or-later
// The cell plane's side of printing: the words of printed cells, characters
// the cell byte cannot hold (kEscCharLow), two-cell characters and combining
// marks.
#include "runtime/text/TextCore.h"

#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"

namespace zel::text {
namespace {

int64_t cellOf(const t_Window& w, int64_t column, int64_t line) { return (line - 1) * w.TextWidth + (column - 1); }

bool onScreen(const t_Window& w, int64_t column, int64_t line) {
    return column >= 1 && column <= w.TextWidth && line >= 1 && line <= w.TextHeight;
}

// Prints with the colour a cell already shows (stored colours are the displayed ones).
void printShown(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, uint32_t word) {
    const bool inverse = w.TextInverse;
    w.TextInverse = false;
    printSymbol(n, w, code, colour, column, line, word);
    w.TextInverse = inverse;
}

void blankCell(uint8_t n, t_Window& w, int64_t column, int64_t line) {
    printShown(n, w, ' ', Memory[w.colourPlaneStart() + cellOf(w, column, line)], column, line, 0);
}

// The cell a combining mark joins: the one before the cursor, the cursor's
// own when a wrap waits for the next character; the first cell of a two-cell
// character. False at the text window's first column: nothing to join.
bool markTarget(const t_Window& w, int64_t& column, int64_t& line) {
    column = w.TextWrapPending ? w.TextHpos : w.TextHpos - 1;
    line = w.TextVpos;
    if (column < w.TextFirstColumn || !onScreen(w, column, line)) return false;
    if ((w.Cells.word(cellOf(w, column, line)) & kWordWideRight) && column > 1) --column;
    return true;
}

// The first kMarksPerCell marks of a cell are kept, those nearest its base;
// later ones are dropped, so a far end's endless marks cost nothing.
void joinMark(uint8_t n, t_Window& w, char32_t mark) {
    int64_t column, line;
    if (!markTarget(w, column, line)) return;
    const int64_t cell = cellOf(w, column, line);
    uint32_t word = w.Cells.word(cell);
    const uint8_t byte = Memory[w.TextMemoryStart + cell];
    if (word == 0) word = kCellCodePoints[byte];
    if (word & kWordMark) {
        if (!w.Cells.addMark(cell, mark)) return;
    } else {
        storeWord(w, cell, word | kWordMark);
        w.Cells.setMarks(cell, windows::CellMarks{{mark}});
    }
    printShown(n, w, byte, Memory[w.colourPlaneStart() + cell], column, line, word | kWordMark);
}

}  // namespace

uint32_t byteWord(const t_Window& w, uint8_t code) {
    return w.TextRendition == 0 ? 0 : kCellCodePoints[code] | RenditionBits(w.TextRendition);
}

void storeByteWords(t_Window& w, int64_t cell, const uint8_t* codes, int64_t count) {
    if (w.TextRendition == 0) {
        w.Cells.fill(cell, count, 0);
        return;
    }
    w.Cells.allocate(w.TextWidth * w.TextHeight);
    if (w.TextRendition & kRenditionBlink) noteBlinking();
    const uint32_t bits = RenditionBits(w.TextRendition);
    if (uint32_t* words = w.Cells.span(cell, count))
        for (int64_t i = 0; i < count; ++i) words[i] = kCellCodePoints[codes[i]] | bits;
}

void mendPairs(uint8_t n, t_Window& w, int64_t c1, int64_t c2, int64_t line) {
    if (!w.Cells.allocated() || line < 1 || line > w.TextHeight) return;
    const auto at = [&](int64_t c) { return c >= 1 && c <= w.TextWidth ? w.Cells.word(cellOf(w, c, line)) : 0; };
    if ((at(c1 - 1) & kWordWideLeft) && !(at(c1) & kWordWideRight)) blankCell(n, w, c1 - 1, line);
    if ((at(c2 + 1) & kWordWideRight) && !(at(c2) & kWordWideLeft)) blankCell(n, w, c2 + 1, line);
}

void mendLine(uint8_t n, t_Window& w, int64_t line) {
    if (!w.Cells.allocated() || line < 1 || line > w.TextHeight) return;
    const auto at = [&](int64_t c) { return c >= 1 && c <= w.TextWidth ? w.Cells.word(cellOf(w, c, line)) : 0; };
    for (int64_t c = 1; c <= w.TextWidth; ++c) {
        const uint32_t word = at(c);
        const bool alone = (word & kWordWideLeft) ? !(at(c + 1) & kWordWideRight)
                                                  : (word & kWordWideRight) && !(at(c - 1) & kWordWideLeft);
        if (alone) blankCell(n, w, c, line);
    }
}

void copyCellTo(uint8_t n, t_Window& w, int64_t from, int64_t column, int64_t line) {
    const uint32_t word = w.Cells.word(from);
    // The marks first: a cell drawn at once draws the marks its place holds.
    if (word & kWordMark) w.Cells.setMarks(cellOf(w, column, line), w.Cells.marks(from));
    printSymbol(n, w, Memory[w.TextMemoryStart + from], Memory[w.colourPlaneStart() + from], column, line, word);
}

void printCodePoint(uint8_t n, t_Window& w, uint8_t low) {
    const uint8_t high = w.TextCharHigh;
    char32_t cp = char32_t{static_cast<uint8_t>(high & kCharHighPlane)} << 16 | char32_t{w.TextCharMid} << 8 | low;
    w.TextCharHigh = w.TextCharMid = 0;
    if (!zel::utf8::isScalar(cp)) cp = zel::utf8::kReplacement;
    if (w.TextRedirectOutput == 2) {
        writeToStdout(cp);
        return;
    }
    if (w.TextRedirectOutput != 1) return;
    if (high & kCharHighCombining) {
        joinMark(n, w, cp);
        return;
    }
    // A text window of one column cannot hold two cells: the character takes one.
    const bool wide = (high & kCharHighWide) && w.TextLastColumn > w.TextFirstColumn;
    wrapIfPending(n, w);
    if (wide && w.TextHpos >= w.TextLastColumn) {
        if (w.TextWrap == kWrapNever)
            w.TextHpos = w.TextLastColumn - 1;
        else
            cr(n, w);
    }
    const int64_t column = w.TextHpos, line = w.TextVpos;
    const uint8_t byte = CellCodeOf(cp);
    const uint32_t rendition = RenditionBits(w.TextRendition);
    if (wide) {
        // The second cell's byte is a blank, so that a reader of bytes alone
        // still counts two cells.
        printSymbol(n, w, byte, w.TextColor, column, line, cp | rendition | kWordWideLeft);
        printSymbol(n, w, ' ', w.TextColor, column + 1, line, cp | rendition | kWordWideRight);
        mendPairs(n, w, column, column + 1, line);
        w.TextHpos = column + 1;
    } else {
        printSymbol(n, w, byte, w.TextColor, column, line,
                    kCellCodePoints[byte] == cp && rendition == 0 ? 0 : cp | rendition);
        mendPairs(n, w, column, column, line);
    }
    advanceAfterPrint(n, w);
}

}  // namespace zel::text
