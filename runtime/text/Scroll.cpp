// Moving the text window by one line. A text window as wide as the screen is
// moved with three block copies (colour plane, character plane, pixels; the
// last one left to the catching-up picture when it may lag); a narrower one is
// re-printed cell by cell from text memory.
#include "runtime/text/TextCore.h"

#include <algorithm>

namespace zel::text {
namespace {

enum class Direction { Up, Down };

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

uint8_t charAt(const t_Window& w, int64_t column, int64_t line) {
    return Memory[w.TextMemoryStart + (line - 1) * w.TextWidth + (column - 1)];
}
uint8_t colourAt(const t_Window& w, int64_t column, int64_t line) {
    return Memory[w.colourPlaneStart() + (line - 1) * w.TextWidth + (column - 1)];
}

// Re-prints line `from` at line `to` across the text window. The stored
// colours are the displayed ones, so printing them plainly copies the look.
void copyLine(uint8_t n, t_Window& w, int64_t from, int64_t to) {
    for (int64_t c = w.TextFirstColumn; c <= w.TextLastColumn; ++c)
        printSymbol(n, w, charAt(w, c, from), colourAt(w, c, from), c, to);
}

void blankLine(uint8_t n, t_Window& w, int64_t line) {
    printSymbolRun(n, w, 32, w.TextColor, w.TextFirstColumn, w.TextLastColumn, line);
}

// Lines fl..ll (whole width) moved by one line with three block moves.
void moveWholeWidth(const t_Window& w, Direction d, int64_t fl, int64_t ll) {
    const int64_t lc = w.TextLastColumn, W = w.TextWidth;
    const int64_t gw = w.Font.Width, gh = w.Font.Height, width = w.Width, depth = w.BitDepth;
    const int64_t M = w.MemoryStart, tms = w.TextMemoryStart, cps = w.colourPlaneStart();
    const int64_t lineBytes = (width * gh * depth) / 8;
    if (d == Direction::Up) {
        const int64_t cells = (ll - fl) * W;
        t_MoveMemory(cps + fl * W, cps + (fl - 1) * W, cells);
        t_MoveMemory(tms + fl * W, tms + (fl - 1) * W, cells);
        const int64_t from = M + (fl * gh * width * depth) / 8;
        const int64_t lastByte = M + (((ll * gh - 1) * width + lc * gw) * depth) / 8 - 1;
        t_MoveMemory(from, from - lineBytes, lastByte - from + 1);
    } else {
        const int64_t cells = (ll - 1) * W - (fl - 1) * W;
        t_MoveMemory(cps + (fl - 1) * W, cps + fl * W, cells);
        t_MoveMemory(tms + (fl - 1) * W, tms + fl * W, cells);
        const int64_t from = M + ((fl - 1) * gh * width * depth) / 8;
        const int64_t lastByte = M + ((((ll - 1) * gh - 1) * width + lc * gw) * depth) / 8 - 1;
        t_MoveMemory(from, from + lineBytes, lastByte - from + 1);
    }
}

void scroll(uint8_t n, t_Window& w, Direction d, int64_t fl, int64_t ll) {
    expectRuntimeLock();
    if (!canScroll(n, w, d == Direction::Up ? "t_ScrollUp" : "t_ScrollDown", fl, ll)) return;
    if (fl < ll) {
        if (wholeWidth(w)) {
            if (d == Direction::Down || !scrollUpLagging(n, w, fl, ll)) {
                catchUpPixels(n);
                moveWholeWidth(w, d, fl, ll);
            }
        } else {
            const bool inverse = w.TextInverse;
            w.TextInverse = false;
            if (d == Direction::Up)
                for (int64_t l = fl; l <= ll - 1; ++l) copyLine(n, w, l + 1, l);
            else
                for (int64_t l = ll; l >= fl + 1; --l) copyLine(n, w, l - 1, l);
            w.TextInverse = inverse;
        }
    }
    blankLine(n, w, d == Direction::Up ? ll : fl);
}

}  // namespace

void scrollUp(uint8_t n, t_Window& w) { scroll(n, w, Direction::Up, w.TextFirstLine, w.TextLastLine); }
void scrollDown(uint8_t n, t_Window& w) { scroll(n, w, Direction::Down, w.TextFirstLine, w.TextLastLine); }
void scrollLinesUp(uint8_t n, t_Window& w, int64_t first, int64_t last) { scroll(n, w, Direction::Up, first, last); }
void scrollLinesDown(uint8_t n, t_Window& w, int64_t first, int64_t last) {
    scroll(n, w, Direction::Down, first, last);
}

bool scrollUpLines(uint8_t n, t_Window& w, int64_t lines) {
    expectRuntimeLock();
    if (!usable(w) || w.ScrollLock || !insideScreen(w, w.TextFirstLine, w.TextLastLine) || !wholeWidth(w) ||
        !scrollUpLagging(n, w, w.TextFirstLine, w.TextLastLine, lines))
        return false;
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
