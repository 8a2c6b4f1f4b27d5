// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/TextSelection.h"

#include "runtime/windows/CellText.h"
#include "runtime/windows/VideoMemory.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>
#include <vector>

using zel::render::CellRange;
using zel::render::PicturePoint;
using zel::render::TextGrid;

namespace {

constexpr uint8_t kProgramWindows = 8;
constexpr char32_t kBlank = ' ';
constexpr char32_t kNoBreakSpace = 0xA0, kIdeographicSpace = 0x3000;
constexpr char32_t kTimes = 0xD7, kDivide = 0xF7;  // the two non-letters among Latin-1's letters
constexpr char32_t kFirstLatin1Letter = 0xC0;
// Beyond Latin-1, everything counts as a letter but the punctuation and
// symbol blocks (General Punctuation .. Miscellaneous Symbols and Arrows, CJK
// punctuation) and the replacement character.
constexpr char32_t kSymbolsFirst = 0x2000, kSymbolsLast = 0x2BFF;
constexpr char32_t kCjkPunctuationFirst = 0x3000, kCjkPunctuationLast = 0x303F;
constexpr char32_t kReplacement = 0xFFFD;
// Marks that belong to a word, so that a path, an address or a number with
// its unit is taken in one double click.
constexpr std::string_view kWordMarks = "./-_:@~+%";

enum class CellClass { Blank, Word, Other };

CellClass classOf(char32_t c) {
    if (c == kBlank || c == 0 || c == kNoBreakSpace || c == kIdeographicSpace) return CellClass::Blank;
    const bool asciiAlnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool latin1Letter = c >= kFirstLatin1Letter && c <= 0xFF && c != kTimes && c != kDivide;
    const bool otherLetter = c > 0xFF && !(c >= kSymbolsFirst && c <= kSymbolsLast) &&
                             !(c >= kCjkPunctuationFirst && c <= kCjkPunctuationLast) && c != kReplacement;
    const bool mark = c < 0x80 && kWordMarks.find(static_cast<char>(c)) != std::string_view::npos;
    if (asciiAlnum || latin1Letter || otherLetter || mark) return CellClass::Word;
    return CellClass::Other;
}

// 0 .. last for any value, NaN and infinities included.
int64_t clampedIndex(double value, int64_t last) {
    // Written as a negation because every comparison with NaN is false, which sends NaN to 0. Both
    // limits are tested before the cast, since converting a double that does not fit the integer
    // is undefined.
    if (!(value > 0)) return 0;
    if (value >= static_cast<double>(last)) return last;
    return static_cast<int64_t>(value);
}

bool usable(const TextGrid& g) { return g.CellWidth > 0 && g.CellHeight > 0 && g.Columns > 0 && g.Lines > 0; }

int64_t lineAt(const TextGrid& g, PicturePoint p) {
    return clampedIndex(p.Y / static_cast<double>(g.CellHeight), g.Lines - 1) + 1;
}
int64_t columnAt(const TextGrid& g, PicturePoint p) {
    return clampedIndex(p.X / static_cast<double>(g.CellWidth), g.Columns - 1) + 1;
}
// The cell edge nearest to p: 0 left of the first column .. Columns right of the last.
int64_t edgeAt(const TextGrid& g, PicturePoint p) {
    return clampedIndex(p.X / static_cast<double>(g.CellWidth) + 0.5, g.Columns);
}

CellRange wholeLines(const TextGrid& g, int64_t a, int64_t b) { return {std::min(a, b), std::max(a, b), 1, g.Columns}; }

using Cells = std::vector<zel::windows::CellContent>;

// The cells of the range exactly as text memory and the cell plane hold
// them, line after line; nullopt when window n has no text screen or the
// range does not fit it.
std::optional<Cells> rawCells(uint8_t n, const CellRange& r) {
    if (n >= kProgramWindows) return std::nullopt;
    RuntimeGuard guard;
    const t_Window& w = WindowTable[n];
    if (!MemoryReady.load() || !w.Initialized || !w.hasText()) return std::nullopt;
    if (r.FirstLine < 1 || r.LastLine < r.FirstLine || r.LastLine > w.TextHeight || r.FirstColumn < 1 ||
        r.LastColumn < r.FirstColumn || r.LastColumn > w.TextWidth)
        return std::nullopt;
    Cells raw;
    raw.reserve(static_cast<size_t>((r.LastLine - r.FirstLine + 1) * (r.LastColumn - r.FirstColumn + 1)));
    for (int64_t line = r.FirstLine; line <= r.LastLine; ++line)
        for (int64_t column = r.FirstColumn; column <= r.LastColumn; ++column)
            raw.push_back(zel::windows::CellContentAt(w, (line - 1) * w.TextWidth + column - 1));
    return raw;
}

// The run of cells of one class around `column` on `line`.
std::optional<CellRange> wordAt(uint8_t n, const TextGrid& g, int64_t line, int64_t column) {
    const auto row = rawCells(n, {line, line, 1, g.Columns});
    if (!row) return std::nullopt;
    auto at = [&](int64_t c) { return (*row)[static_cast<size_t>(c - 1)].codePoint(); };
    const CellClass cls = classOf(at(column));
    int64_t first = column, last = column;
    if (cls != CellClass::Other) {
        while (first > 1 && classOf(at(first - 1)) == cls) --first;
        while (last < g.Columns && classOf(at(last + 1)) == cls) ++last;
    }
    return CellRange{line, line, first, last};
}

struct Shown {
    std::optional<CellRange> range;
    Cells raw;                // the cells when the selection was made
    uint64_t generation = 0;  // tells a later selection from this one
};

// Guards shown. It is released before rawCells is called, or taken only afterwards, so it never
// encloses the runtime lock.
std::mutex shownMutex;
std::array<Shown, kProgramWindows> shown;

}  // namespace

namespace zel::render {
std::optional<TextGrid> TextGridOf(uint8_t n) {
    if (n >= kProgramWindows) return std::nullopt;
    RuntimeGuard guard;
    const t_Window& w = WindowTable[n];
    if (!MemoryReady.load() || !w.Initialized || !w.hasText() || !w.Font.present()) return std::nullopt;
    TextGrid g{w.Font.Width, w.Font.Height, w.TextWidth, w.TextHeight, w.Width, w.Height};
    if (!usable(g) || g.PictureWidth <= 0 || g.PictureHeight <= 0) return std::nullopt;
    return g;
}

std::optional<CellRange> DragRange(const TextGrid& grid, PicturePoint from, PicturePoint to) {
    if (!usable(grid)) return std::nullopt;
    const int64_t lineFrom = lineAt(grid, from), lineTo = lineAt(grid, to);
    if (lineFrom != lineTo) return wholeLines(grid, lineFrom, lineTo);
    const int64_t a = edgeAt(grid, from), b = edgeAt(grid, to);
    if (a == b) return std::nullopt;
    return CellRange{lineFrom, lineFrom, std::min(a, b) + 1, std::max(a, b)};
}

std::optional<CellRange> WordDragRange(uint8_t n, const TextGrid& grid, PicturePoint from, PicturePoint to) {
    if (!usable(grid)) return std::nullopt;
    const int64_t lineFrom = lineAt(grid, from), lineTo = lineAt(grid, to);
    if (lineFrom != lineTo) return wholeLines(grid, lineFrom, lineTo);
    const auto a = wordAt(n, grid, lineFrom, columnAt(grid, from));
    const auto b = wordAt(n, grid, lineFrom, columnAt(grid, to));
    if (!a || !b) return std::nullopt;
    return CellRange{lineFrom, lineFrom, std::min(a->FirstColumn, b->FirstColumn),
                     std::max(a->LastColumn, b->LastColumn)};
}

std::string CellRangeText(uint8_t n, const CellRange& range) {
    // With the cell left of the range: a line that starts on the second cell
    // of a two-cell character takes the character.
    if (range.LastColumn < range.FirstColumn) return {};
    CellRange wider = range;
    if (range.FirstColumn > 1) --wider.FirstColumn;
    const auto raw = rawCells(n, wider);
    if (!raw) return {};
    const size_t width = static_cast<size_t>(wider.LastColumn - wider.FirstColumn + 1);
    const size_t left = wider.FirstColumn < range.FirstColumn ? 1 : 0;
    std::string text;
    for (size_t start = 0; start < raw->size(); start += width) {
        std::string line;
        for (size_t i = start + left; i < start + width; ++i)
            windows::AppendCellText(line,
                                    i == start + left && left && (*raw)[i].wideRight() ? (*raw)[i - 1] : (*raw)[i]);
        while (!line.empty() && line.back() == static_cast<char>(kBlank)) line.pop_back();
        if (start) text += '\n';
        text += line;
    }
    return text;
}

void SelectCells(uint8_t n, std::optional<CellRange> range) {
    if (n >= kProgramWindows) return;
    std::optional<Cells> raw;
    if (range) raw = rawCells(n, *range);
    std::lock_guard lock(shownMutex);
    Shown& s = shown[n];
    s.range = raw ? range : std::nullopt;
    s.raw = raw ? std::move(*raw) : Cells();
    ++s.generation;
}

std::optional<CellRange> CurrentSelection(uint8_t n) {
    if (n >= kProgramWindows) return std::nullopt;
    Shown copy;
    {
        std::lock_guard lock(shownMutex);
        copy = shown[n];
    }
    if (!copy.range) return std::nullopt;
    // Read without the selection's lock: the runtime lock is never taken inside it.
    if (rawCells(n, *copy.range) == copy.raw) return copy.range;
    std::lock_guard lock(shownMutex);
    Shown& s = shown[n];
    if (s.generation == copy.generation) {
        s.range.reset();
        s.raw.clear();
        ++s.generation;
    }
    return std::nullopt;
}
}  // namespace zel::render
