// SPDX-License-Identifier: GPL-3.0-or-later
// Plain lines printed with one scroll. When the cursor stands on the text
// window's last line, every line move scrolls; a stretch of plain characters
// and line moves then scrolls the window once by all its lines and prints
// only what stays on the screen. Line by line gives the same cells, cursor
// and (once caught up) picture; a flood of short lines no longer pays one
// move of the whole window per line.
#include "runtime/text/TextCore.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zel::text {
namespace {

// What a code does to the cursor within a stretch; Stop ends the stretch.
enum class Step : uint8_t { Stop, Glyph, NextLine, LineDown, ColumnOne };

constexpr std::array<Step, 32> kControlSteps = [] {
    std::array<Step, 32> a{};
    a[kCtrlReturn] = Step::NextLine;  // column one of the next line
    a[kCtrlDown] = Step::LineDown;    // the next line, same column
    a[kCtrlColumnOne] = Step::ColumnOne;
    return a;
}();

Step stepOf(uint8_t code, unsigned limit) {
    if (code >= 32) return code < limit ? Step::Glyph : Step::Stop;
    return kControlSteps[code];
}

struct Walk {
    size_t used = 0;     // codes of the stretch
    int64_t lines = 0;   // line moves, each one scroll
    int64_t column = 0;  // the cursor's column after it
};

// Follows the cursor over the stretch from its column on. Each run of glyphs
// on one line goes to place(lines moved before it, first column, offset,
// count); a glyph in the last column wraps, as cursorRight does.
template <class Place>
Walk walk(const t_Window& w, std::span<const uint8_t> codes, unsigned limit, Place place) {
    const int64_t fc = w.TextFirstColumn, lc = w.TextLastColumn;
    Walk at{0, 0, w.TextHpos};
    while (at.used < codes.size()) {
        const Step step = stepOf(codes[at.used], limit);
        if (step == Step::Stop) break;
        if (step == Step::Glyph) {
            const size_t most = std::min(codes.size() - at.used, static_cast<size_t>(lc - at.column + 1));
            size_t count = 1;
            while (count < most && stepOf(codes[at.used + count], limit) == Step::Glyph) ++count;
            place(at.lines, at.column, at.used, count);
            at.used += count;
            at.column += static_cast<int64_t>(count);
            if (at.column > lc) {
                at.column = fc;
                ++at.lines;
            }
            continue;
        }
        if (step != Step::LineDown) at.column = fc;
        if (step != Step::ColumnOne) ++at.lines;
        ++at.used;
    }
    return at;
}

// The window and cursor of a stretch: plain display mode on the window,
// every code 32..255 drawn, the cursor on the last line of a text window
// that lies on the picture, no scroll region, wrapping at once.
bool stretchFits(const t_Window& w) {
    const t_Font& f = w.Font;
    // A scroll region or another wrap rule moves the cursor differently: the
    // line-by-line path handles those.
    if (w.TextDisplayMode != kModePlain || w.TextRedirectOutput != 1 || !glyphDrawn(w, 255) || f.Start > 32 ||
        regionSet(w) || w.TextWrap != kWrapAtOnce || w.TextWrapPending || w.TextVpos != w.TextLastLine ||
        w.TextHpos < w.TextFirstColumn || w.TextHpos > w.TextLastColumn)
        return false;
    int64_t right, bottom;
    return !__builtin_mul_overflow(w.TextLastColumn, f.Width, &right) && right <= w.Width &&
           !__builtin_mul_overflow(w.TextLastLine, f.Height, &bottom) && bottom <= w.Height;
}

// Glyphs printed into a line that left the window before they were drawn:
// the history line `back` lines before the newest, if it is still held.
void keepPrinted(const t_Window& w, int64_t back, int64_t column, std::span<const uint8_t> glyphs, int colour) {
    windows::History& history = windows::TerminalHistory();
    if (back < 0 || back >= history.size()) return;
    windows::HistoryLine& kept = history.line(history.size() - 1 - back);
    const int64_t at = column - w.TextFirstColumn;
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(glyphs.size()), kept.cells() - at);
    if (at < 0 || count <= 0) return;
    std::memcpy(kept.chars.data() + at, glyphs.data(), static_cast<size_t>(count));
    std::memset(kept.colours.data() + at, colour, static_cast<size_t>(count));
    if (w.TextRendition == 0 && kept.words.empty() && kept.renditions.empty()) return;  // the bytes say it all
    if (kept.words.empty()) {
        // Each cell its byte's shape in the window's rendition: a byte each.
        if (kept.renditions.empty()) kept.renditions.assign(kept.chars.size(), 0);
        std::memset(kept.renditions.data() + at, w.TextRendition, static_cast<size_t>(count));
        return;
    }
    for (int64_t i = 0; i < count; ++i) kept.setWord(at + i, byteWord(w, glyphs[static_cast<size_t>(i)]));
}

}  // namespace

size_t printPlainLines(uint8_t n, t_Window& w, std::span<const uint8_t> codes, unsigned limit) {
    expectRuntimeLock();
    // A command first (colours, renditions, code points) starts no stretch: no checks for it.
    if (codes.empty() || stepOf(codes[0], limit) == Step::Stop || !stretchFits(w)) return 0;
    const Walk ahead = walk(w, codes, limit, [](int64_t, int64_t, size_t, size_t) {});
    const bool keep = keepsHistory(n, w, w.TextFirstLine);
    if (ahead.lines < 1 || !scrollUpLines(n, w, ahead.lines)) return 0;
    // Lines scrolled up past the whole window go into the history after the
    // screen's lines: the cursor's old line (printed into before it left,
    // kept last by scrollUpLines) is `passing` lines before the newest.
    const int64_t height = w.TextLastLine - w.TextFirstLine + 1, passing = std::max<int64_t>(0, ahead.lines - height);
    if (keep)
        for (int64_t i = 0; i < passing; ++i) keepBlankLine(w);
    unsigned fg = w.TextColor >> 4, bg = w.TextColor & 15;
    if (w.TextInverse) std::swap(fg, bg);
    const auto colour = static_cast<int>(fg << 4 | bg);
    // The cursor's line as it was, moved up by every scroll; above the text
    // window for the lines that scrolled away.
    const int64_t first = w.TextLastLine - ahead.lines;
    walk(w, codes.first(ahead.used), limit, [&](int64_t moved, int64_t column, size_t from, size_t count) {
        const int64_t line = first + moved;
        if (line < w.TextFirstLine) {
            if (keep) keepPrinted(w, passing - moved, column, codes.subspan(from, count), colour);
            return;
        }
        const int64_t index = (line - 1) * w.TextWidth + (column - 1);
        std::memcpy(Memory + w.TextMemoryStart + index, codes.data() + from, count);
        std::memset(Memory + w.colourPlaneStart() + index, colour, count);
        notePrinted(n, w, column, column + static_cast<int64_t>(count) - 1, line);
        if (planeInUse(w)) {
            storeByteWords(w, index, codes.data() + from, static_cast<int64_t>(count));
            mendPairs(n, w, column, column + static_cast<int64_t>(count) - 1, line);
        }
    });
    w.TextHpos = ahead.column;
    return ahead.used;
}

}  // namespace zel::text
