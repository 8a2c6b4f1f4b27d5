// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window's text screen ends: a connection may shorten it to the
// height of the terminal it stands for.
#include "runtime/text/Text.h"
#include "runtime/windows/VideoMemory.h"

#include <algorithm>

namespace zel::text {
// Lets window n's text window end at line `wanted` (clipped to its text
// screen). Lines that leave the text window are blanked, so that they stay
// blank, and the cursor moves up into it when it stood below. Gives the last
// line now in use, 0 when the window has no text screen.
int64_t SetTextLastLine(uint8_t n, int64_t wanted) {
    RuntimeGuard guard;
    if (!MemoryReady || n >= WindowTable.size()) return 0;
    t_Window& w = WindowTable[n];
    if (!w.Initialized || !w.hasText() || w.TextFirstLine < 1 || w.TextFirstLine > w.TextHeight) return 0;
    const int64_t last = std::clamp(wanted, w.TextFirstLine, w.TextHeight);
    if (last == w.TextLastLine) return last;
    // The cursor is an inverted cell: take it off while it may move.
    const bool cursorShown = w.TextCursorLevel >= 1;
    if (cursorShown) t_CursorDraw(n);
    const int64_t column = w.TextHpos, line = w.TextVpos;
    for (int64_t l = last + 1; l <= w.TextLastLine; ++l) {
        w.TextHpos = w.TextFirstColumn;
        w.TextVpos = l;
        t_ClearEndOfLine(n);
    }
    w.TextLastLine = last;
    w.TextHpos = column;
    w.TextVpos = std::min(line, last);
    if (cursorShown) t_CursorDraw(n);
    return last;
}
}  // namespace zel::text
