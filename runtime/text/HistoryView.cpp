// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/text/HistoryView.h"

#include "runtime/text/TextCore.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/CellText.h"

#include <algorithm>
#include <cstring>

namespace zel::text {

using windows::TerminalHistory;

namespace {

// Whether window n has a text screen whose lines lie inside a picture of this size.
bool viewable(const t_Window& w, int64_t width, int64_t height) {
    const t_Font& f = w.Font;
    return MemoryReady.load() && w.Initialized && w.hasText() && f.Width > 0 && f.Height > 0 && w.TextHeight > 0 &&
           width == w.Width && height == w.Height && w.TextHeight <= height / f.Height;
}

}  // namespace

HistoryExtent TerminalHistoryExtent() {
    RuntimeGuard guard(kTextOperation);
    const auto& h = TerminalHistory();
    const t_Window& w = WindowTable[windows::kHistoryWindow];
    return {h.size(), h.added(), w.hasText() ? std::max<int64_t>(0, w.TextHeight) : 0};
}

int64_t DrawScrolledBack(uint8_t n, int64_t back, uint32_t* picture, int64_t width, int64_t height) {
    if (n != windows::kHistoryWindow || !picture || back <= 0) return 0;
    RuntimeGuard guard(kTextOperation);
    const t_Window& w = WindowTable[n];
    const auto& h = TerminalHistory();
    if (!viewable(w, width, height)) return 0;
    back = std::min(back, h.size());
    const int64_t gh = w.Font.Height, rows = w.TextHeight;
    // The screen's lines that stay in view move down, in rows of pixels.
    if (back < rows)
        std::memmove(picture + back * gh * width, picture,
                     static_cast<size_t>((rows - back) * gh * width) * sizeof(uint32_t));
    // Above them the history's lines, each over the background of its last
    // cell where it is narrower than the picture.
    const int64_t shown = std::min(back, rows), first = h.size() - back;
    const int64_t columns = width / w.Font.Width;
    windows::HistoryLine blank;
    for (int64_t r = 0; r < shown; ++r) {
        const windows::HistoryLine& kept = h.line(first + r);
        if (kept.cells() < columns) {
            blank.reset(columns, ' ', kept.cells() > 0 ? kept.colours.back() : w.TextColor);
            drawKeptLine(w, blank, picture, width, r + 1);
        }
        drawKeptLine(w, kept, picture, width, r + 1);
    }
    return back;
}

}  // namespace zel::text

namespace zel::text {
namespace {

// The cells of a line, kept or on the screen, under the lock: fills `out` and
// gives true, or false for a line given up or not yet there.
template <class Visit>
bool visitLine(int64_t line, Visit visit) {
    const auto& h = TerminalHistory();
    const t_Window& w = WindowTable[windows::kHistoryWindow];
    const int64_t firstKept = static_cast<int64_t>(h.added()) - h.size(), screenTop = static_cast<int64_t>(h.added());
    if (line < firstKept) return false;
    if (line < screenTop) {
        const windows::HistoryLine& kept = h.line(line - firstKept);
        for (int64_t c = 0; c < kept.cells(); ++c) {
            const uint32_t word = kept.word(c);
            const windows::CellMarks m = word & kWordMark ? kept.marksOf(c) : windows::CellMarks{};
            visit(windows::CellContent{kept.chars[static_cast<size_t>(c)], word, m.Mark[0], m.Mark[1]});
        }
        return true;
    }
    const int64_t row = line - screenTop;
    if (!MemoryReady.load() || !w.Initialized || !w.hasText() || row >= w.TextHeight) return false;
    for (int64_t c = 0; c < w.TextWidth; ++c) visit(windows::CellContentAt(w, row * w.TextWidth + c));
    return true;
}

// The line's code points into `v`, whose storage is reused.
void cellsInto(int64_t line, ViewLine& v) {
    v.text.clear();
    v.columns.clear();
    const auto& h = TerminalHistory();
    const int64_t firstKept = static_cast<int64_t>(h.added()) - h.size();
    // A kept line of bytes alone (most are): one look-up per cell.
    if (line >= firstKept && line < static_cast<int64_t>(h.added())) {
        const windows::HistoryLine& kept = h.line(line - firstKept);
        if (kept.words.empty()) {
            const auto cells = static_cast<size_t>(kept.cells());
            v.text.resize(cells);
            v.columns.resize(cells + 1);
            for (size_t c = 0; c < cells; ++c) {
                v.text[c] = CellCodePoint(kept.chars[c]);
                v.columns[c] = static_cast<int32_t>(c + 1);
            }
            v.columns[cells] = static_cast<int32_t>(cells + 1);
            return;
        }
    }
    int32_t column = 0;
    visitLine(line, [&](const windows::CellContent& cell) {
        ++column;
        if (cell.wideRight()) return;
        v.text.push_back(cell.codePoint());
        v.columns.push_back(column);
        if (cell.Mark != 0) {
            v.text.push_back(cell.Mark);
            v.columns.push_back(column);
        }
    });
    v.columns.push_back(column + 1);
}

ViewLine cellsOf(int64_t line) {
    ViewLine v;
    cellsInto(line, v);
    return v;
}

// Latin letters (ASCII and Latin-1) folded to lower case; others as they are.
constexpr char32_t fold(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    return c;
}

// Where needle starts in text at or after `from` (or the last start before
// `before` going back); npos when nowhere.
size_t findIn(const std::u32string& text, std::u32string_view needle, bool caseless, size_t from, bool backwards,
              size_t before) {
    if (needle.empty() || text.size() < needle.size()) return std::u32string::npos;
    const auto at = [&](size_t i) {
        for (size_t k = 0; k < needle.size(); ++k) {
            const char32_t a = text[i + k], b = needle[k];
            if (a != b && !(caseless && fold(a) == fold(b))) return false;
        }
        return true;
    };
    const size_t last = text.size() - needle.size();
    if (backwards) {
        for (size_t i = std::min(last + 1, before); i-- > 0;)
            if (at(i)) return i;
        return std::u32string::npos;
    }
    for (size_t i = from; i <= last; ++i)
        if (at(i)) return i;
    return std::u32string::npos;
}

// The end of lines first..first + count - 1, held to the integer range.
int64_t endOf(int64_t first, int64_t count) {
    int64_t end;
    return __builtin_add_overflow(first, std::max<int64_t>(0, count), &end) ? INT64_MAX : end;
}

ViewMatch matchAt(int64_t line, const ViewLine& v, size_t i, size_t length) {
    const int64_t column = v.columns[i], end = v.columns[std::min(i + length, v.columns.size() - 1)];
    return {line, column, std::max<int64_t>(1, end - column)};
}

// The index of the first code point at or after a cell.
size_t indexOfColumn(const ViewLine& v, int64_t column) {
    size_t i = 0;
    while (i + 1 < v.columns.size() && v.columns[i] < column) ++i;
    return i;
}

}  // namespace

ViewLine ViewLineCells(int64_t line) {
    RuntimeGuard guard(kTextOperation);
    return cellsOf(line);
}

std::string ViewText(int64_t first, int64_t count, const std::string& lineEnd) {
    RuntimeGuard guard(kTextOperation);
    std::string out;
    bool any = false;
    // Only the lines there are: a range of any size costs what they do.
    const auto& h = TerminalHistory();
    const t_Window& w = WindowTable[windows::kHistoryWindow];
    const int64_t oldest = static_cast<int64_t>(h.added()) - h.size();
    const int64_t newest = static_cast<int64_t>(h.added()) + (w.hasText() ? std::max<int64_t>(0, w.TextHeight) : 0);
    for (int64_t line = std::max(first, oldest), end = std::min(endOf(first, count), newest); line < end; ++line) {
        std::string text;
        if (!visitLine(line, [&](const windows::CellContent& cell) { windows::AppendCellText(text, cell); })) continue;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (any) out += lineEnd;
        out += text;
        any = true;
    }
    return out;
}

ViewMatch FindInView(std::u32string_view needle, bool caseless, int64_t line, int64_t column, bool backwards) {
    if (needle.empty()) return {};
    RuntimeGuard guard(kTextOperation);
    const auto& h = TerminalHistory();
    const t_Window& w = WindowTable[windows::kHistoryWindow];
    const int64_t firstKept = static_cast<int64_t>(h.added()) - h.size();
    const int64_t end = static_cast<int64_t>(h.added()) + (w.hasText() ? std::max<int64_t>(0, w.TextHeight) : 0);
    // From a start outside the lines: from the newest going back, the oldest going on.
    if (line < firstKept || line >= end) {
        line = backwards ? end - 1 : firstKept;
        column = backwards ? INT64_MAX : 0;
    }
    thread_local ViewLine v;
    for (int64_t l = line; backwards ? l >= firstKept : l < end; l += backwards ? -1 : 1) {
        cellsInto(l, v);
        size_t from = 0, before = v.text.size() + 1;
        if (l == line) {
            const size_t here = indexOfColumn(v, column);
            if (backwards)
                before = column == INT64_MAX ? v.text.size() + 1 : here;
            else
                from = column <= 0 ? 0 : here + 1;
        }
        const size_t i = findIn(v.text, needle, caseless, from, backwards, before);
        if (i != std::u32string::npos) return matchAt(l, v, i, needle.size());
    }
    return {};
}

std::vector<ViewMatch> MatchesInView(std::u32string_view needle, bool caseless, int64_t first, int64_t count) {
    std::vector<ViewMatch> out;
    if (needle.empty() || count <= 0) return out;
    RuntimeGuard guard(kTextOperation);
    for (int64_t l = first, end = endOf(first, std::min<int64_t>(count, 1024)); l < end; ++l) {
        const ViewLine v = cellsOf(l);
        for (size_t i = findIn(v.text, needle, caseless, 0, false, 0); i != std::u32string::npos;
             i = findIn(v.text, needle, caseless, i + needle.size(), false, 0))
            out.push_back(matchAt(l, v, i, needle.size()));
    }
    return out;
}

}  // namespace zel::text

#include <mutex>

namespace zel::text {
namespace {
std::mutex viewMutex;
TerminalViewState viewState;
}  // namespace

std::string ViewRangeText(const ViewRange& r, const std::string& lineEnd) {
    if (r.LastLine < r.FirstLine) return {};
    int64_t lines;
    if (r.FirstLine != r.LastLine)
        return __builtin_sub_overflow(r.LastLine, r.FirstLine, &lines)
                   ? std::string()
                   : ViewText(r.FirstLine, endOf(lines, 1), lineEnd);
    std::string text;
    RuntimeGuard guard(kTextOperation);
    int64_t column = 0;
    bool first = true;
    visitLine(r.FirstLine, [&](const windows::CellContent& cell) {
        ++column;
        if (column < r.FirstColumn || column > r.LastColumn) return;
        // A selection that starts on a two-cell character's second half takes the character.
        if (first && cell.wideRight()) {
            windows::CellContent whole = cell;
            whole.Word &= ~kWordWideRight;
            windows::AppendCellText(text, whole);
        } else {
            windows::AppendCellText(text, cell);
        }
        first = false;
    });
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void SetTerminalView(const TerminalViewState& state) {
    std::lock_guard lock(viewMutex);
    viewState = state;
}

TerminalViewState TerminalView() {
    std::lock_guard lock(viewMutex);
    return viewState;
}

}  // namespace zel::text
