// SPDX-License-Identifier: GPL-3.0-or-later
// A text screen of another size: new blocks in the emulated memory, the
// cells that still fit kept at the top left and drawn again.
#include "runtime/text/TextCore.h"

#include "runtime/windows/InitWindow.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zel::text {
namespace {

ScreenSize fitting(uint8_t n, const t_Window& w, const t_Font& font, int64_t columns, int64_t lines) {
    if (!w.Initialized || !w.hasText() || !font.present() || font.Width <= 0 || font.Height <= 0) return {};
    constexpr int64_t kMostPixels = 8192;  // what a window's picture may be
    columns = std::clamp(columns, kScreenColumnsLeast, std::min(kScreenColumnsMost, kMostPixels / font.Width));
    lines = std::clamp(lines, kScreenLinesLeast, std::min(kScreenLinesMost, kMostPixels / font.Height));
    const int64_t room = windows::BlockBytesAvailable(n);
    auto fits = [&](int64_t c, int64_t l) {
        return windows::BlockBytesFor(w.BitDepth, c * font.Width, l * font.Height, c, l) <= room;
    };
    while (lines > kScreenLinesLeast && !fits(columns, lines)) --lines;
    while (columns > kScreenColumnsLeast && !fits(columns, lines)) --columns;
    if (!fits(columns, lines)) return {};
    return {columns, lines};
}

// A text window that was the whole screen stays the whole screen; one cut
// shorter keeps its end where the new screen still has it.
int64_t keptEnd(int64_t end, int64_t oldSize, int64_t newSize) {
    return end >= oldSize ? newSize : std::min(end, newSize);
}

// The window font for kEscScreenCell's argument: the one it has, or that of
// the other cell when one is there.
t_Font faceFor(const t_Window& w, int64_t cell) {
    struct CellSize {
        int64_t width, height;
    };
    static constexpr CellSize kLarge{16, 32}, kSmall{8, 16};
    if (cell != kScreenCellLarge && cell != kScreenCellSmall) return w.Font;
    const CellSize wanted = cell == kScreenCellLarge ? kLarge : kSmall;
    if (w.Font.Width == wanted.width && w.Font.Height == wanted.height) return w.Font;
    t_Font font = windows::LoadFace(wanted.width, wanted.height);
    return font.present() && font.Width == wanted.width && font.Height == wanted.height ? font : w.Font;
}

}  // namespace

void resizeScreen(uint8_t n, t_Window& w, int64_t columns, int64_t lines, int64_t cell, Deferred& later) {
    expectRuntimeLock();
    if (columns == 0) columns = w.TextWidth;
    if (lines == 0) lines = w.TextHeight;
    t_Font font = faceFor(w, cell);
    const bool newFace = font.Width != w.Font.Width || font.Height != w.Font.Height;
    // A record whose text block cannot hold its screen is left alone.
    if (w.TextWidth < 1 || w.TextHeight < 1 ||
        w.TextWidth * w.TextHeight > (w.TextMemoryEnd - w.TextMemoryStart + 1) / 2)
        return;
    const ScreenSize size = fitting(n, w, font, columns, lines);
    if (size.columns == 0 || (size.columns == w.TextWidth && size.lines == w.TextHeight && !newFace)) return;
    catchUpPixels(n);
    // The cursor is an inverted cell: taken off here, shown again at its new place.
    const bool cursorShown = w.TextCursorLevel >= 1;
    if (cursorShown) cursorDraw(n, w);

    const int64_t oldColumns = w.TextWidth, oldLines = w.TextHeight, oldHeight = w.Height;
    const auto cellCount = static_cast<size_t>(oldColumns * oldLines);
    const std::vector<uint8_t> chars(Memory + w.TextMemoryStart, Memory + w.TextMemoryStart + cellCount);
    const std::vector<uint8_t> colours(Memory + w.colourPlaneStart(), Memory + w.colourPlaneStart() + cellCount);
    windows::CellPlane cells = std::move(w.Cells);
    // As xterm: the cursor's line stays on the screen, the lines above it leave the top.
    const int64_t dropped = std::max<int64_t>(0, w.TextVpos - size.lines);

    std::swap(w.Font, font);  // `font` keeps the old one until the new blocks are there
    if (!windows::ResizeBlocks(n, size.columns * w.Font.Width, size.lines * w.Font.Height)) {
        std::swap(w.Font, font);
        w.Cells = std::move(cells);
        if (cursorShown) cursorDraw(n, w);
        return;
    }
    if (newFace && font.Width > 0 && font.Height > 0) {
        // The margin keeps its measure in cells, so that the small face's window fits where it must.
        w.BorderWidth = w.BorderWidth * w.Font.Width / font.Width;
        w.BorderHeight = w.BorderHeight * w.Font.Height / font.Height;
    }
    t_ClearWindowMemory(n);
    const int64_t keptColumns = std::min(oldColumns, size.columns);
    const int64_t keptLines = std::min(oldLines - dropped, size.lines);
    for (int64_t l = 0; l < keptLines; ++l) {
        const int64_t from = (l + dropped) * oldColumns, to = l * size.columns;
        std::copy_n(chars.begin() + from, keptColumns, Memory + w.TextMemoryStart + to);
        std::copy_n(colours.begin() + from, keptColumns, Memory + w.colourPlaneStart() + to);
        if (!cells.allocated()) continue;
        for (int64_t c = 0; c < keptColumns; ++c) {
            const uint32_t word = cells.word(from + c);
            if (word == 0) continue;
            storeWord(w, to + c, word);
            if (word & kWordMark) w.Cells.setMarks(to + c, cells.marks(from + c));
        }
    }

    w.TextLastColumn = keptEnd(w.TextLastColumn, oldColumns, size.columns);
    w.TextLastLine = keptEnd(w.TextLastLine, oldLines, size.lines);
    w.TextFirstColumn = std::min(w.TextFirstColumn, w.TextLastColumn);
    w.TextFirstLine = std::min(w.TextFirstLine, w.TextLastLine);
    w.TextRegionTop = w.TextRegionBottom = 0;
    w.TextWrapPending = false;
    w.TextHpos = std::clamp(w.TextHpos, w.TextFirstColumn, w.TextLastColumn);
    w.TextVpos = std::clamp(w.TextVpos - dropped, w.TextFirstLine, w.TextLastLine);
    reshapeKeptScreen(n, w);

    // Every cell drawn again from what it holds, in its stored colour.
    const bool inverse = std::exchange(w.TextInverse, false);
    for (int64_t l = 1; l <= size.lines; ++l) {
        for (int64_t c = 1; c <= size.columns; ++c) copyCellTo(n, w, (l - 1) * size.columns + (c - 1), c, l);
        if (size.columns < oldColumns) mendLine(n, w, l);  // a pair the right edge cut
    }
    w.TextInverse = inverse;
    if (cursorShown) cursorDraw(n, w);
    windows::MarkWindowChanged(n);
    later.resized = Deferred::Resize{n, w.TextLastLine - w.TextFirstLine + 1, w.TextLastColumn - w.TextFirstColumn + 1,
                                     static_cast<double>(w.Height - oldHeight)};
}

}  // namespace zel::text

zel::text::ScreenSize zel::text::FittingScreenSize(uint8_t n, int64_t columns, int64_t lines) {
    if (n > 7) return {};
    RuntimeGuard guard;
    if (!MemoryReady.load()) return {};
    return fitting(n, WindowTable[n], WindowTable[n].Font, columns, lines);
}

void zel::text::ResizeTextScreen(uint8_t n, int64_t columns, int64_t lines, int64_t cell) {
    Deferred later;
    {
        RuntimeGuard guard(kTextOperation);
        if (t_Window* w = textWindow(n, "t_ResizeTextScreen")) resizeScreen(n, *w, columns, lines, cell, later);
    }
    later.flush();
}
