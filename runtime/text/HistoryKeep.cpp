// SPDX-License-Identifier: GPL-3.0-or-later
// Lines leaving the top of the terminal window go into its history, as
// xterm keeps them: a scroll of the whole text window or of a region whose
// top is the window's first line. A full-screen program's screen over a kept
// one adds nothing, nor do lines deleted from the middle.
#include "runtime/text/TextCore.h"

#include "runtime/windows/WindowChanges.h"

#include <algorithm>

namespace zel::text {

using windows::History;
using windows::HistoryLine;
using windows::TerminalHistory;

bool keepsHistory(uint8_t n, const t_Window& w, int64_t first) {
    return n == windows::kHistoryWindow && first == w.TextFirstLine && !screenKept(n) &&
           TerminalHistory().capacity() > 0;
}

void keepLines(const t_Window& w, int64_t first, int64_t count) {
    History& history = TerminalHistory();
    const int64_t columns = w.TextLastColumn - w.TextFirstColumn + 1;
    const int64_t last = std::min(first + count - 1, w.TextLastLine);
    for (int64_t line = first; line <= last; ++line) {
        HistoryLine* kept = history.pushUnfilled(columns);
        if (!kept) return;
        const int64_t start = (line - 1) * w.TextWidth + (w.TextFirstColumn - 1), cells = kept->cells();
        std::copy_n(Memory + w.TextMemoryStart + start, cells, kept->chars.begin());
        std::copy_n(Memory + w.colourPlaneStart() + start, cells, kept->colours.begin());
        if (!w.Cells.allocated()) continue;
        int64_t count = cells;
        const uint32_t* row = w.Cells.span(start, count);
        kept->setWords(row, count);
        for (int64_t c = 0; row && c < count; ++c)
            if (row[c] & kWordMark) kept->marks.emplace_back(static_cast<uint32_t>(c), w.Cells.marks(start + c));
    }
}

HistoryLine* keepBlankLine(const t_Window& w) {
    // A blank comes in as blankLine prints it: a space in the shown colour.
    unsigned fg = w.TextColor >> 4, bg = w.TextColor & 15;
    if (w.TextInverse) std::swap(fg, bg);
    return TerminalHistory().push(w.TextLastColumn - w.TextFirstColumn + 1, ' ', static_cast<uint8_t>(fg << 4 | bg));
}

// The view over the history draws again (it may show lines now gone).
void SetHistoryLines(int64_t lines) {
    RuntimeGuard guard(kTextOperation);
    TerminalHistory().setCapacity(lines);
    windows::MarkWindowChanged(windows::kHistoryWindow);
}

void ClearHistory() {
    RuntimeGuard guard(kTextOperation);
    TerminalHistory().clear();
    windows::MarkWindowChanged(windows::kHistoryWindow);
}

}  // namespace zel::text
