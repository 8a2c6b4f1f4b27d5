// SPDX-License-Identifier: GPL-3.0-or-later
// The bookkeeping of lagging pictures: which cells were printed since the
// picture was last brought up to date, and how far the whole-width text
// window has scrolled meanwhile. Everything here runs under the runtime lock.
#include "runtime/windows/LazyPixels.h"

#include "runtime/text/TextCore.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zel::text {
namespace {

// What the noted cells and scrolls are relative to. A record edited into
// another shape behind the runtime's back cannot be caught up with; its notes
// are dropped rather than drawn into memory that is no longer the window's.
struct Shape {
    int64_t memoryStart, width, height, depth, textWidth, textHeight, textStart, textEnd;
    int64_t glyphWidth, glyphHeight, fontFormat;
    uint8_t fontStart, fontEnd;
    const uint8_t* fontData;
    size_t fontSize;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(const t_Window& w) {
    return {w.MemoryStart, w.Width,           w.Height,        w.BitDepth,         w.TextWidth,
            w.TextHeight,  w.TextMemoryStart, w.TextMemoryEnd, w.Font.Width,       w.Font.Height,
            w.Font.Format, w.Font.Start,      w.Font.End,      w.Font.Data.data(), w.Font.Data.size()};
}

struct Lag {
    bool active = false;
    Shape shape{};
    // Lines the region shiftFirst..shiftLast has scrolled up (or down); at
    // most its height. A scroll the other way catches up first.
    int64_t shift = 0, shiftFirst = 0, shiftLast = 0;
    bool down = false;
    int64_t columns = 0;
    // Printed cells, one row per text line; line l uses row slot[l - 1], so
    // that a scroll moves row numbers instead of rows.
    std::vector<uint8_t> printed;
    std::vector<uint8_t> rowPrinted;
    std::vector<int32_t> slot;
};

std::array<Lag, 8> lags;
bool anyLag = false;

bool knownDepth(int64_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

void clearRow(Lag& lag, int32_t row) {
    if (!lag.rowPrinted[row]) return;
    std::memset(lag.printed.data() + int64_t{row} * lag.columns, 0, static_cast<size_t>(lag.columns));
    lag.rowPrinted[row] = 0;
}

// Starts noting for window n: from here on its picture may lag, which counts
// as one change of the window for whoever waits for changes.
void begin(uint8_t n, const t_Window& w) {
    Lag& lag = lags[n];
    lag.active = true;
    lag.shape = shapeOf(w);
    lag.shift = 0;
    if (lag.columns != w.TextWidth || static_cast<int64_t>(lag.slot.size()) != w.TextHeight) {
        lag.columns = w.TextWidth;
        lag.printed.assign(static_cast<size_t>(w.TextWidth * w.TextHeight), 0);
        lag.rowPrinted.assign(static_cast<size_t>(w.TextHeight), 0);
        lag.slot.resize(static_cast<size_t>(w.TextHeight));
        for (size_t i = 0; i < lag.slot.size(); ++i) lag.slot[i] = static_cast<int32_t>(i);
    }
    anyLag = true;
    // Whoever takes the runtime lock from here on brings it up to date.
    windows::InstallPixelSync(windows::SyncAllPixels);
    windows::MarkWindowChanged(n);
}

// The scrolls as one move of whole pixel rows. Lines that came in (at the
// bottom going up, at the top going down) are printed in full, so only what
// no glyph covers (the alpha byte at 32 bits, the first byte at 16) needs the
// old edge line copied in, as scrolling one line at a time leaves it.
void applyShift(const t_Window& w, const Lag& lag) {
    const int64_t lineBytes = w.Width * w.BitDepth / 8 * w.Font.Height;
    const int64_t fl = lag.shiftFirst, ll = lag.shiftLast, height = ll - fl + 1;
    const int64_t k = std::min(lag.shift, height);
    uint8_t* base = Memory + w.MemoryStart;
    const auto line = [&](int64_t l) { return base + (l - 1) * lineBytes; };
    const int64_t kept = (height - k) * lineBytes;
    const bool uncovered = w.BitDepth == 16 || w.BitDepth == 32;
    if (lag.down) {
        if (k < height) std::memmove(line(fl + k), line(fl), static_cast<size_t>(kept));
        if (uncovered)
            for (int64_t l = fl + 1; l <= std::min(ll, fl + k - 1); ++l)
                std::memcpy(line(l), line(fl), static_cast<size_t>(lineBytes));
    } else {
        if (k < height) std::memmove(line(fl), line(fl + k), static_cast<size_t>(kept));
        if (uncovered)
            for (int64_t l = std::max(fl, ll - k + 1); l < ll; ++l)
                std::memcpy(line(l), line(ll), static_cast<size_t>(lineBytes));
    }
}

void drawPrinted(const t_Window& w, Lag& lag) {
    const uint8_t* chars = Memory + w.TextMemoryStart;
    const uint8_t* colours = Memory + w.colourPlaneStart();
    for (int64_t l = 1; l <= w.TextHeight; ++l) {
        const int32_t row = lag.slot[l - 1];
        if (!lag.rowPrinted[row]) continue;
        const uint8_t* marks = lag.printed.data() + int64_t{row} * lag.columns;
        for (int64_t c = 1; c <= w.TextWidth; ++c) {
            if (!marks[c - 1]) continue;
            const int64_t index = (l - 1) * w.TextWidth + (c - 1);
            const uint32_t word = w.Cells.word(index);
            // The second cell of a pair whose first was drawn just now: drawn with it.
            if ((word & kWordWideRight) && c > 1 && marks[c - 2] && (w.Cells.word(index - 1) & kWordWideLeft)) continue;
            drawCell(w, chars[index], word, colours[index] >> 4, colours[index] & 15, c, l);
        }
        clearRow(lag, row);
    }
}

void catchUp(uint8_t n) {
    Lag& lag = lags[n];
    if (!lag.active) return;
    lag.active = false;
    const t_Window& w = WindowTable[n];
    if (Memory && w.Initialized && lag.shape == shapeOf(w)) {
        if (lag.shift > 0) applyShift(w, lag);
        drawPrinted(w, lag);
    } else {
        for (size_t row = 0; row < lag.rowPrinted.size(); ++row) clearRow(lag, static_cast<int32_t>(row));
    }
    lag.shift = 0;
}

}  // namespace

bool glyphDrawn(const t_Window& w, uint8_t code) {
    const t_Font& f = w.Font;
    const int64_t cellBytes = f.Width * f.Height;
    return f.Format == kFontFormatGrey && f.Start <= code && code <= f.End && knownDepth(w.BitDepth) && cellBytes > 0 &&
           (int64_t{code} + 1) * cellBytes <= static_cast<int64_t>(f.Data.size());
}

bool mayLag(const t_Window& w) { return w.LazyPixels && windows::PixelsMayLagHere(); }

void notePrinted(uint8_t n, const t_Window& w, int64_t c1, int64_t c2, int64_t line) {
    Lag& lag = lags[n];
    if (!lag.active) begin(n, w);
    const int32_t row = lag.slot[line - 1];
    std::memset(lag.printed.data() + int64_t{row} * lag.columns + (c1 - 1), 1, static_cast<size_t>(c2 - c1 + 1));
    lag.rowPrinted[row] = 1;
}

bool scrollMayLag(const t_Window& w, int64_t lines) {
    const int64_t gw = w.Font.Width, gh = w.Font.Height;
    const int64_t W = w.TextWidth, cells = W * w.TextHeight;
    // Whole pixel rows that belong to the text lines alone, planes inside the
    // text block, and a blank line that is printed in full (applyShift relies on it).
    return lines >= 1 && mayLag(w) && w.TextRedirectOutput == 1 && glyphDrawn(w, 32) && knownDepth(w.BitDepth) &&
           gw > 0 && gh > 0 && w.Width == W * gw && (w.Width * w.BitDepth) % 8 == 0 && w.TextHeight * gh <= w.Height &&
           cells <= (w.TextMemoryEnd - w.TextMemoryStart + 1) / 2 &&
           w.MemoryStart + w.Width * w.BitDepth / 8 * w.Height <= w.MemoryEnd + 1;
}

bool scrollLagging(uint8_t n, t_Window& w, int64_t fl, int64_t ll, int64_t lines, ScrollDirection direction) {
    if (!scrollMayLag(w, lines)) return false;
    const int64_t W = w.TextWidth;
    Lag& lag = lags[n];
    const bool down = direction == ScrollDirection::Down;
    const int64_t height = ll - fl + 1, k = std::min(lines, height);
    // A band scrolled through since the picture was last brought up to date
    // holds only lines that came in, every cell to be drawn, over rows that
    // all hold what its edge line held: a scroll either way leaves that so.
    const bool sameBand = lag.shiftFirst == fl && lag.shiftLast == ll;
    const bool through = lag.active && sameBand && lag.shift >= height;
    if (lag.active && lag.shift > 0 && !(sameBand && (lag.down == down || through))) catchUp(n);
    if (!lag.active) begin(n, w);
    // Lines scrolled past the whole window leave it as one window's worth does.
    const auto moved = static_cast<size_t>((height - k) * W);
    // Lines fl..ll - k go to fl + k..ll going down, and back going up.
    const int64_t upper = (fl - 1) * W, lower = (fl - 1 + k) * W;
    for (uint8_t* plane : {Memory + w.colourPlaneStart(), Memory + w.TextMemoryStart}) {
        if (down)
            std::memmove(plane + lower, plane + upper, moved);
        else
            std::memmove(plane + upper, plane + lower, moved);
    }
    if (down)
        w.Cells.move(upper, lower, static_cast<int64_t>(moved));
    else
        w.Cells.move(lower, upper, static_cast<int64_t>(moved));
    const auto first = lag.slot.begin() + (fl - 1), last = lag.slot.begin() + ll;
    std::rotate(first, down ? last - k : first + k, last);
    const int64_t cameIn = down ? fl : ll - k + 1;
    for (int64_t l = cameIn; l < cameIn + k; ++l) clearRow(lag, lag.slot[l - 1]);
    lag.shiftFirst = fl;
    lag.shiftLast = ll;
    if (!through) lag.down = down;
    lag.shift = std::min(lag.shift + k, height);
    // Once per line, not per glyph: every scroll counts as a change.
    for (int64_t l = 0; l < k; ++l) windows::MarkWindowChanged(n);
    return true;
}

void catchUpPixels(uint8_t n) {
    if (n < lags.size() && lags[n].active) catchUp(n);
}

}  // namespace zel::text

namespace zel::windows {
void SyncAllPixels() {
    if (!zel::text::anyLag) return;
    for (uint8_t n = 0; n < 8; ++n) zel::text::catchUpPixels(n);
    zel::text::anyLag = false;
}

void SyncWindowPixels(uint8_t n) { zel::text::catchUpPixels(n); }
}  // namespace zel::windows
