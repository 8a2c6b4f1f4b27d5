// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal window's view scrolled back over its history: the picture
// the view shows, made from t_WindowImage's picture of the screen and the
// history's cells, never written into video memory, so the program, the
// decoder and the far end see nothing of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::text {

// How much history there is to look at, read under one hold of the lock.
struct HistoryExtent {
    int64_t lines = 0;   // lines held
    uint64_t added = 0;  // lines ever added (History::added)
    int64_t rows = 0;    // the text screen's lines
};
[[nodiscard]] HistoryExtent TerminalHistoryExtent();

// Turns `picture` (window n's picture as t_WindowImage gives it, width x
// height pixels) into the view `back` lines above the screen: the screen's
// text lines move down by `back`, and the history's lines fill the text lines
// above them. `back` is held to 0..the lines held; gives the `back` used.
int64_t DrawScrolledBack(uint8_t n, int64_t back, uint32_t* picture, int64_t width, int64_t height);

// The lines a view can show are numbered for good: the first line ever kept
// is 0, each kept line the next number, and the text screen's lines follow
// the newest (the screen's first line is HistoryExtent::added). A number
// stays with its line while lines are added; a line given up reads as none.
struct ViewLine {
    std::u32string text;           // a code point per character, marks after their base
    std::vector<int32_t> columns;  // the first cell (1-based) of each code point; one more: past the end
};
[[nodiscard]] ViewLine ViewLineCells(int64_t line);
// Lines first..first + count - 1 as UTF-8, trailing blanks cut, each followed
// by `lineEnd` but the last; lines given up are left out.
[[nodiscard]] std::string ViewText(int64_t first, int64_t count, const std::string& lineEnd);

// A match: `cells` cells from `column` (1-based) of `line`.
struct ViewMatch {
    int64_t line = -1, column = 0, cells = 0;
    bool found() const { return line >= 0; }
    bool operator==(const ViewMatch&) const = default;
};
// The next match of `needle` after the one starting at (line, column) (or
// the previous before it), across the history and the screen; case-folded
// (Latin letters) when asked. Not found: line -1.
[[nodiscard]] ViewMatch FindInView(std::u32string_view needle, bool caseless, int64_t line, int64_t column,
                                   bool backwards);
// Every match in lines first..first + count - 1, for marking them.
[[nodiscard]] std::vector<ViewMatch> MatchesInView(std::u32string_view needle, bool caseless, int64_t first,
                                                   int64_t count);

// Cells selected in the view, in line numbers as above: on one line from
// FirstColumn to LastColumn, over several lines whole lines (as a selection
// of the screen is).
struct ViewRange {
    int64_t FirstLine = 0, LastLine = 0, FirstColumn = 0, LastColumn = 0;
    bool operator==(const ViewRange&) const = default;
};
[[nodiscard]] std::string ViewRangeText(const ViewRange& range, const std::string& lineEnd);

// Where the terminal window's view stands, for copying: scrolled back by
// `Back` lines (0: it shows the screen), its top line and its lines, and
// what it has selected meanwhile. The view sets it; any thread.
struct TerminalViewState {
    int64_t Back = 0, TopLine = 0, Rows = 0;
    std::optional<ViewRange> Selection;
};
void SetTerminalView(const TerminalViewState& state);
[[nodiscard]] TerminalViewState TerminalView();

}  // namespace zel::text
