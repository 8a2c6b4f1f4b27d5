// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the text window by lines. A text window as wide as the screen is
// moved with three block moves (colour plane, character plane, pixels; the
// last one left to the catching-up picture when it may lag); a narrower one is
// re-printed cell by cell from text memory. A move by n lines is one move
// that leaves what n moves of one line would.
#include "runtime/text/TextCore.h"

#include <algorithm>

namespace zel::text {
namespace {

using Direction = ScrollDirection;

// The text window always lies inside the text screen, and a band of lines
// inside the text window; a record edited into another shape must not make the
// block moves reach outside the window's blocks.
bool insideScreen(const t_Window& w, int64_t fl, int64_t ll) {
    return w.TextFirstColumn >= 1 && w.TextFirstColumn <= w.TextLastColumn && w.TextLastColumn <= w.TextWidth &&
           w.TextFirstLine >= 1 && w.TextFirstLine <= w.TextLastLine && w.TextLastLine <= w.TextHeight &&
           fl >= w.TextFirstLine && fl <= ll && ll <= w.TextLastLine;
}

// Whether the window can scroll; logs for an unusable window unless locked.
bool canScroll(uint8_t n, const t_Window& w, const char* op, int64_t fl, int64_t ll) {
    if (!usable(w)) {
        if (!w.ScrollLock) logNotInitialized(op, n);
        return false;
    }
    return !w.ScrollLock && insideScreen(w, fl, ll);
}

bool wholeWidth(const t_Window& w) { return w.TextFirstColumn == 1 && w.TextLastColumn == w.TextWidth; }

// Re-prints line `from` at line `to` across the text window. The stored
// colours are the displayed ones, so printing them plainly copies the look.
// A two-cell character across the text window's edge loses its other half.
void copyLine(uint8_t n, t_Window& w, int64_t from, int64_t to) {
    for (int64_t c = w.TextFirstColumn; c <= w.TextLastColumn; ++c)
        copyCellTo(n, w, (from - 1) * w.TextWidth + (c - 1), c, to);
    mendPairs(n, w, w.TextFirstColumn, w.TextLastColumn, to);
}

void blankLine(uint8_t n, t_Window& w, int64_t line) {
    printSymbolRun(n, w, 32, w.TextColor, w.TextFirstColumn, w.TextLastColumn, line);
}

// Pixel bytes [from, last] moved by `k` times lineBytes towards the lower
// addresses (up) or the higher (down), as k moves of one line leave them: a
// byte the moves do not all reach ends with what the edge line (the block's
// last lineBytes going up, its first going down) held, copied in line by line.
void moveRows(int64_t from, int64_t last, int64_t lineBytes, int64_t k, Direction d) {
    const int64_t size = last - from + 1;
    const int64_t moved = size - (k - 1) * lineBytes;  // bytes that all k moves carry
    if (d == Direction::Up) {
        // The first move takes [from, last] to [from - lineBytes, last - lineBytes].
        const int64_t to = from - lineBytes;
        if (moved > 0) t_MoveMemory(to + k * lineBytes, to, moved);
        for (int64_t j = 1; j < k; ++j) {
            const int64_t at = last - lineBytes + 1 - j * lineBytes, start = std::max(at, to);
            if (start <= at + lineBytes - 1)
                t_MoveMemory(last - lineBytes + 1 + (start - at), start, at + lineBytes - start);
        }
    } else {
        // The first move takes [from, last] to [from + lineBytes, last + lineBytes].
        const int64_t end = last + lineBytes;
        if (moved > 0) t_MoveMemory(from, from + k * lineBytes, moved);
        for (int64_t j = 1; j < k; ++j) {
            const int64_t at = from + j * lineBytes, stop = std::min(at + lineBytes - 1, end);
            if (at <= stop) t_MoveMemory(from, at, stop - at + 1);
        }
    }
}

// Lines fl..ll (whole width) moved by k lines with three block moves (and
// one of the cell plane).
void moveWholeWidth(t_Window& w, Direction d, int64_t fl, int64_t ll, int64_t k) {
    const int64_t lc = w.TextLastColumn, W = w.TextWidth;
    const int64_t gw = w.Font.Width, gh = w.Font.Height, width = w.Width, depth = w.BitDepth;
    const int64_t M = w.MemoryStart, tms = w.TextMemoryStart, cps = w.colourPlaneStart();
    const int64_t lineBytes = (width * gh * depth) / 8;
    const int64_t cells = (ll - fl + 1 - k) * W;  // the lines that stay; the others are blanked after
    const int64_t upper = (fl - 1) * W, lower = (fl - 1 + k) * W;
    for (int64_t plane : {cps, tms}) {
        if (d == Direction::Up)
            t_MoveMemory(plane + lower, plane + upper, cells);
        else
            t_MoveMemory(plane + upper, plane + lower, cells);
    }
    if (d == Direction::Up)
        w.Cells.move(lower, upper, cells);
    else
        w.Cells.move(upper, lower, cells);
    // The block one move of one line takes: up, lines fl + 1..ll; down, fl..ll - 1.
    // Its end is the last text pixel of its last line: the margin right of
    // that row stays.
    const int64_t first = d == Direction::Up ? fl + 1 : fl, lastLine = d == Direction::Up ? ll : ll - 1;
    const int64_t from = M + ((first - 1) * gh * width * depth) / 8;
    const int64_t lastByte = M + (((lastLine * gh - 1) * width + lc * gw) * depth) / 8 - 1;
    moveRows(from, lastByte, lineBytes, k, d);
}

// Lines fl..ll of a narrower text window re-printed k lines up or down. The
// stored colours are the displayed ones, so printing them plainly copies the
// look.
void reprint(uint8_t n, t_Window& w, Direction d, int64_t fl, int64_t ll, int64_t k) {
    const bool inverse = w.TextInverse;
    w.TextInverse = false;
    if (d == Direction::Up)
        for (int64_t l = fl; l <= ll - k; ++l) copyLine(n, w, l + k, l);
    else
        for (int64_t l = ll; l >= fl + k; --l) copyLine(n, w, l - k, l);
    w.TextInverse = inverse;
}

// Whether the glyph of every code is drawn, or none: only then does a cell
// printed over look the same whatever was printed there on the way.
bool allOrNoGlyphsDrawn(const t_Window& w) {
    return (glyphDrawn(w, 0) && glyphDrawn(w, 255)) || !glyphDrawn(w, w.Font.Start);
}

// What leaves the top: kept in the history, or gone (deleted lines).
enum class Leaving : uint8_t { Kept, Gone };

void scroll(uint8_t n, t_Window& w, Direction d, int64_t fl, int64_t ll, int64_t lines,
            Leaving leaving = Leaving::Kept) {
    expectRuntimeLock();
    if (!canScroll(n, w, d == Direction::Up ? "t_ScrollUp" : "t_ScrollDown", fl, ll)) return;
    const int64_t k = std::clamp<int64_t>(lines, 1, ll - fl + 1);
    if (d == Direction::Up && leaving == Leaving::Kept && keepsHistory(n, w, fl)) keepLines(w, fl, k);
    if (fl < ll) {
        if (wholeWidth(w)) {
            if (!scrollLagging(n, w, fl, ll, k, d)) {
                catchUpPixels(n);
                moveWholeWidth(w, d, fl, ll, k);
            }
        } else if (k == 1 || allOrNoGlyphsDrawn(w)) {
            reprint(n, w, d, fl, ll, k);
        } else {
            // A cell whose code has no glyph keeps the pixels of what passed
            // through it, blanks included: one line at a time.
            for (int64_t i = 0; i < k; ++i) scroll(n, w, d, fl, ll, 1, Leaving::Gone);
            return;
        }
    }
    const int64_t cameIn = d == Direction::Up ? ll - k + 1 : fl;
    for (int64_t l = cameIn; l < cameIn + k; ++l) blankLine(n, w, l);
}

}  // namespace

void scrollUp(uint8_t n, t_Window& w) { scroll(n, w, Direction::Up, w.TextFirstLine, w.TextLastLine, 1); }
void scrollDown(uint8_t n, t_Window& w) { scroll(n, w, Direction::Down, w.TextFirstLine, w.TextLastLine, 1); }
void scrollLinesUp(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines) {
    scroll(n, w, Direction::Up, first, last, lines);
}
void deleteLines(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines) {
    scroll(n, w, Direction::Up, first, last, lines, Leaving::Gone);
}
void scrollLinesDown(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines) {
    scroll(n, w, Direction::Down, first, last, lines);
}

bool scrollUpLines(uint8_t n, t_Window& w, int64_t lines) {
    expectRuntimeLock();
    if (!usable(w) || w.ScrollLock || !insideScreen(w, w.TextFirstLine, w.TextLastLine) || !wholeWidth(w) ||
        !scrollMayLag(w, lines))
        return false;
    // The lines that leave, before they move; lines that pass through without
    // ever being on the screen are the caller's (printPlainLines).
    if (keepsHistory(n, w, w.TextFirstLine))
        keepLines(w, w.TextFirstLine, std::min(lines, w.TextLastLine - w.TextFirstLine + 1));
    scrollLagging(n, w, w.TextFirstLine, w.TextLastLine, lines, Direction::Up);
    for (int64_t l = std::max(w.TextFirstLine, w.TextLastLine - lines + 1); l <= w.TextLastLine; ++l)
        blankLine(n, w, l);
    return true;
}

}  // namespace zel::text

void t_ScrollUp(uint8_t n) {
    if (n > 7) {
        zel::text::logNotGraphic("t_ScrollUp");
        return;
    }
    RuntimeGuard guard(kTextOperation);
    zel::text::scrollUp(n, WindowTable[n]);
}

void t_ScrollDown(uint8_t n) {
    if (n > 7) {
        zel::text::logNotGraphic("t_ScrollDown");
        return;
    }
    RuntimeGuard guard(kTextOperation);
    zel::text::scrollDown(n, WindowTable[n]);
}
