#include "render/TextSelection.h"

#include "platform/Utf8.h"
#include "runtime/windows/VideoMemory.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

using zel::render::CellRange;
using zel::render::PicturePoint;
using zel::render::TextGrid;

namespace {

constexpr uint8_t kProgramWindows = 8;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNoBreakSpace = 0xA0;
constexpr uint8_t kTimes = 0xD7, kDivide = 0xF7;  // the two non-letters among Latin-1's letters
constexpr uint8_t kFirstLatin1Letter = 0xC0;
// Marks that belong to a word, so that a path, an address or a number with
// its unit is taken in one double click.
constexpr std::string_view kWordMarks = "./-_:@~+%";

enum class CellClass { Blank, Word, Other };

CellClass classOf(uint8_t c) {
    if (c == kBlank || c == 0 || c == kNoBreakSpace) return CellClass::Blank;
    const bool asciiAlnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool latin1Letter = c >= kFirstLatin1Letter && c != kTimes && c != kDivide;
    if (asciiAlnum || latin1Letter || kWordMarks.find(static_cast<char>(c)) != std::string_view::npos)
        return CellClass::Word;
    return CellClass::Other;
}

// 0 .. last for any value, NaN and infinities included.
int64_t clampedIndex(double value, int64_t last) {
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

// The cells of the range exactly as text memory holds them, line after line;
// nullopt when window n has no text screen or the range does not fit it.
std::optional<std::string> rawCells(uint8_t n, const CellRange& r) {
    if (n >= kProgramWindows) return std::nullopt;
    RuntimeGuard guard;
    const t_Window& w = WindowTable[n];
    if (!MemoryReady.load() || !w.Initialized || !w.hasText()) return std::nullopt;
    if (r.FirstLine < 1 || r.LastLine < r.FirstLine || r.LastLine > w.TextHeight || r.FirstColumn < 1 ||
        r.LastColumn < r.FirstColumn || r.LastColumn > w.TextWidth)
        return std::nullopt;
    const uint8_t* cells = Memory + w.TextMemoryStart;
    std::string raw;
    for (int64_t line = r.FirstLine; line <= r.LastLine; ++line) {
        const uint8_t* row = cells + (line - 1) * w.TextWidth;
        raw.append(row + r.FirstColumn - 1, row + r.LastColumn);
    }
    return raw;
}

// The run of cells of one class around `column` on `line`.
std::optional<CellRange> wordAt(uint8_t n, const TextGrid& g, int64_t line, int64_t column) {
    const auto row = rawCells(n, {line, line, 1, g.Columns});
    if (!row) return std::nullopt;
    auto at = [&](int64_t c) { return static_cast<uint8_t>((*row)[static_cast<size_t>(c - 1)]); };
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
    std::string raw;          // the cells' bytes when the selection was made
    uint64_t generation = 0;  // tells a later selection from this one
};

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
    const auto raw = rawCells(n, range);
    if (!raw) return {};
    const size_t width = static_cast<size_t>(range.LastColumn - range.FirstColumn + 1);
    std::string text;
    for (size_t start = 0; start < raw->size(); start += width) {
        std::string_view line = std::string_view(*raw).substr(start, width);
        while (!line.empty() && line.back() == static_cast<char>(kBlank)) line.remove_suffix(1);
        if (start) text += '\n';
        for (char c : line) zel::utf8::appendLatin1(text, static_cast<uint8_t>(c));
    }
    return text;
}

void SelectCells(uint8_t n, std::optional<CellRange> range) {
    if (n >= kProgramWindows) return;
    std::optional<std::string> raw;
    if (range) raw = rawCells(n, *range);
    std::lock_guard lock(shownMutex);
    Shown& s = shown[n];
    s.range = raw ? range : std::nullopt;
    s.raw = raw ? std::move(*raw) : std::string();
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
