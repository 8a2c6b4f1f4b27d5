// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mouse selection of text cells in a program window: the cells a drag
// covers, the word under a double click, the selected text, and the one
// selection each window shows. The view draws a selection over the picture;
// video memory never changes for it.
#include <cstdint>
#include <optional>
#include <string>

namespace zel::render {
// The text screen of a window as its picture shows it: Columns x Lines cells
// of CellWidth x CellHeight picture pixels from the picture's top left.
struct TextGrid {
    int64_t CellWidth = 0, CellHeight = 0;
    int64_t Columns = 0, Lines = 0;
    int64_t PictureWidth = 0, PictureHeight = 0;
};

// Window n's grid; nullopt when n has no text screen (above 7, runtime not
// ready, not initialised, no font or no text memory).
std::optional<TextGrid> TextGridOf(uint8_t n);

// Selected cells, 1-based and inclusive. A selection on one line runs from
// FirstColumn to LastColumn; one over several lines holds whole lines.
struct CellRange {
    int64_t FirstLine = 0, LastLine = 0, FirstColumn = 0, LastColumn = 0;
    bool operator==(const CellRange&) const = default;
};

// A point in picture pixels from the picture's top left; outside the grid
// it counts as its nearest edge.
struct PicturePoint {
    double X = 0, Y = 0;
};

// What a drag from `from` to `to` selects: on one line the cells between the
// cell edges nearest to the two points (nothing when that is the same edge),
// over several lines every line from the first to the last, whole.
std::optional<CellRange> DragRange(const TextGrid& grid, PicturePoint from, PicturePoint to);

// What a drag after a double click selects in window n: on one line the words
// under both points and everything between them, over several lines whole
// lines. A word is a run of letters, digits and marks such as . / - _ : @;
// a blank under the point takes the run of blanks, any other character only
// itself.
std::optional<CellRange> WordDragRange(uint8_t n, const TextGrid& grid, PicturePoint from, PicturePoint to);

// The text of the cells as UTF-8 (each cell read as runtime/windows/CellText.h
// has it; a line that starts on the second cell of a two-cell character
// takes the character): one line per selected line, each without its
// trailing blanks, joined by LF. Empty when n has no text screen.
std::string CellRangeText(uint8_t n, const CellRange& range);

// The selection window n shows; nullopt takes it away. Any thread.
void SelectCells(uint8_t n, std::optional<CellRange> range);
// Window n's selection while the cells under it still hold what they held when
// it was made; a selection whose text has changed since is taken away, so a
// selection never stands for other text than its own. Any thread.
std::optional<CellRange> CurrentSelection(uint8_t n);
}  // namespace zel::render
