// SPDX-License-Identifier: GPL-3.0-or-later
// Cursor movement with its wrap and scroll rules, clearing, and the visible
// cursor (one inverted cell).
#include "runtime/text/TextCore.h"

namespace zel::text {

namespace {

// One line down: at the bottom of the scroll region (the text window when
// none is set) the region scrolls up. With a region set, a cursor below it
// stops at the text window's last line.
void lineDown(uint8_t n, t_Window& w) {
    w.TextWrapPending = false;
    if (!regionSet(w)) {
        if (++w.TextVpos > w.TextLastLine) {
            scrollUp(n, w);
            --w.TextVpos;
        }
    } else if (w.TextVpos == w.TextRegionBottom) {
        scrollLinesUp(n, w, w.TextRegionTop, w.TextRegionBottom);
    } else if (w.TextVpos < w.TextLastLine) {
        ++w.TextVpos;
    }
}

// The mirror image: at the region's top line the region scrolls down.
void lineUp(uint8_t n, t_Window& w) {
    w.TextWrapPending = false;
    if (!regionSet(w)) {
        if (--w.TextVpos < w.TextFirstLine) {
            scrollDown(n, w);
            ++w.TextVpos;
        }
    } else if (w.TextVpos == w.TextRegionTop) {
        scrollLinesDown(n, w, w.TextRegionTop, w.TextRegionBottom);
    } else if (w.TextVpos > w.TextFirstLine) {
        --w.TextVpos;
    }
}

}  // namespace

void cr(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    w.TextHpos = w.TextFirstColumn;
    lineDown(n, w);
}

void cursorHome(t_Window& w) {
    expectRuntimeLock();
    w.TextWrapPending = false;
    w.TextHpos = w.TextFirstColumn;
    w.TextVpos = w.TextFirstLine;
}

void cursorEnd(t_Window& w) {
    expectRuntimeLock();
    w.TextWrapPending = false;
    w.TextHpos = w.TextLastColumn;
    w.TextVpos = w.TextLastLine;
}

void cursorDown(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    lineDown(n, w);
}

void cursorUp(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    lineUp(n, w);
}

void cursorRight(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    w.TextWrapPending = false;
    // Only the wrap at once goes on past the last column.
    if (w.TextWrap != kWrapAtOnce && w.TextHpos == w.TextLastColumn) return;
    if (++w.TextHpos > w.TextLastColumn) cr(n, w);
}

void advanceAfterPrint(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    if (w.TextWrap == kWrapDeferred && w.TextHpos == w.TextLastColumn)
        w.TextWrapPending = true;
    else
        cursorRight(n, w);
}

void wrapIfPending(uint8_t n, t_Window& w) {
    if (w.TextWrapPending) cr(n, w);
}

void cursorLeft(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    w.TextWrapPending = false;
    if (--w.TextHpos < w.TextFirstColumn) {
        w.TextHpos = w.TextLastColumn;
        cursorUp(n, w);
    }
}

void htab(t_Window& w, int64_t column) {
    expectRuntimeLock();
    w.TextWrapPending = false;
    // Compared as a count of columns, so that no column can overflow the sum.
    if (column >= 1 && column <= w.TextWidth - w.TextFirstColumn + 1) w.TextHpos = w.TextFirstColumn + column - 1;
}

void vtab(t_Window& w, int64_t line) {
    expectRuntimeLock();
    w.TextWrapPending = false;
    if (line >= 1 && line <= w.TextHeight) w.TextVpos = line;
}

void clearEndOfLine(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    printSymbolRun(n, w, 32, w.TextColor, w.TextHpos, w.TextLastColumn, w.TextVpos);
}

void clearEndOfWindow(uint8_t n, t_Window& w) {
    expectRuntimeLock();
    const int64_t h = w.TextHpos, v = w.TextVpos;
    clearEndOfLine(n, w);
    for (int64_t l = v + 1; l <= w.TextLastLine; ++l) {
        w.TextHpos = w.TextFirstColumn;
        w.TextVpos = l;
        clearEndOfLine(n, w);
    }
    w.TextHpos = h;
    w.TextVpos = v;
}

void invertRect(uint8_t n, t_Window& w, int64_t c1, int64_t l1, int64_t c2, int64_t l2) {
    expectRuntimeLock();
    if (!(0 < c1 && c1 <= c2 && c2 <= w.TextWidth && 0 < l1 && l1 <= l2 && l2 <= w.TextHeight)) return;
    const bool inverse = w.TextInverse;
    w.TextInverse = true;
    for (int64_t l = l1; l <= l2; ++l)
        for (int64_t c = c1; c <= c2; ++c) {
            const int64_t index = (l - 1) * w.TextWidth + (c - 1);
            printSymbol(n, w, Memory[w.TextMemoryStart + index], Memory[w.colourPlaneStart() + index], c, l,
                        w.Cells.word(index));
        }
    w.TextInverse = inverse;
}

void cursorDraw(uint8_t n, t_Window& w) { invertRect(n, w, w.TextHpos, w.TextVpos, w.TextHpos, w.TextVpos); }

}  // namespace zel::text

namespace {

using namespace zel::text;

// Runs `op` on window n under the lock when it passes the text checks.
template <class Op>
void withTextWindow(uint8_t n, const char* name, Op op) {
    RuntimeGuard guard(kTextOperation);
    if (t_Window* w = textWindow(n, name)) op(*w);
}

}  // namespace

void t_Cr(uint8_t n) {
    withTextWindow(n, "t_Cr", [n](t_Window& w) { cr(n, w); });
}
void t_CursorHome(uint8_t n) {
    withTextWindow(n, "t_CursorHome", [](t_Window& w) { cursorHome(w); });
}
void t_CursorEnd(uint8_t n) {
    withTextWindow(n, "t_CursorEnd", [](t_Window& w) { cursorEnd(w); });
}
void t_CursorUp(uint8_t n) {
    withTextWindow(n, "t_CursorUp", [n](t_Window& w) { cursorUp(n, w); });
}
void t_CursorDown(uint8_t n) {
    withTextWindow(n, "t_CursorDown", [n](t_Window& w) { cursorDown(n, w); });
}
void t_CursorLeft(uint8_t n) {
    withTextWindow(n, "t_CursorLeft", [n](t_Window& w) { cursorLeft(n, w); });
}
void t_CursorRight(uint8_t n) {
    withTextWindow(n, "t_CursorRight", [n](t_Window& w) { cursorRight(n, w); });
}
void t_Htab(uint8_t n, int64_t column) {
    withTextWindow(n, "t_Htab", [column](t_Window& w) { htab(w, column); });
}
void t_Vtab(uint8_t n, int64_t line) {
    withTextWindow(n, "t_Vtab", [line](t_Window& w) { vtab(w, line); });
}
void t_ClearEndOfLine(uint8_t n) {
    withTextWindow(n, "t_ClearEndOfLine", [n](t_Window& w) { clearEndOfLine(n, w); });
}
void t_ClearEndOfWindow(uint8_t n) {
    withTextWindow(n, "t_ClearEndOfWindow", [n](t_Window& w) { clearEndOfWindow(n, w); });
}

void t_CursorOn(uint8_t n) {
    withTextWindow(n, "t_CursorOn", [n](t_Window& w) {
        if (++w.TextCursorLevel == 1) cursorDraw(n, w);
    });
}

void t_CursorOff(uint8_t n) {
    withTextWindow(n, "t_CursorOff", [n](t_Window& w) {
        if (--w.TextCursorLevel == 0) cursorDraw(n, w);
    });
}

// Not a text operation of the lagging kind: the picture is up to date before
// it, and it draws at once.
void t_InvertRect(uint8_t n, int64_t c1, int64_t l1, int64_t c2, int64_t l2) {
    RuntimeGuard guard;
    if (t_Window* w = textWindow(n, "t_InvertRect")) invertRect(n, *w, c1, l1, c2, l2);
}

void t_CursorDraw(uint8_t n) {
    withTextWindow(n, "t_CursorDraw", [n](t_Window& w) { cursorDraw(n, w); });
}
