// SPDX-License-Identifier: GPL-3.0-or-later
// The screen operations full-screen programs need: lines and cells inserted
// and deleted at the cursor, the scroll region, cursor moves that stop at the
// edges, tab stops, a kept cursor and a kept screen, the cursor report.
#include "runtime/text/TextCore.h"

#include "runtime/windows/InitWindow.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>
#include <vector>

namespace zel::text {
namespace {

constexpr int64_t kTabInterval = 8;
constexpr int64_t kTabColumns = 256;
constexpr int64_t kClearTabHere = 0;
constexpr int64_t kClearAllTabs = 3;

// State of a window's screen operations that the record does not hold.
struct ScreenState {
    bool customTabs = false;  // until the first change, stops every 8 columns
    std::bitset<kTabColumns> tabs;
    bool cursorSaved = false;
    int64_t savedHpos = 0, savedVpos = 0;
    uint8_t savedColour = 0, savedRendition = 0;
    bool savedInverse = false;
    // The kept screen: the picture, both planes of the text block, the cell
    // plane and the cursor, and the shape they belong to.
    bool screenKept = false;
    int64_t keptMemoryStart = 0, keptWidth = 0, keptHeight = 0, keptHpos = 0, keptVpos = 0;
    std::vector<uint8_t> keptPicture, keptChars, keptColours;
    zel::windows::CellPlane keptCells;
};

std::array<ScreenState, 8> states;
// A window set up anew starts without kept state; installed before main runs.
[[maybe_unused]] const bool resetInstalled = (windows::InstallScreenStateReset(forgetScreenState), true);

int64_t atLeastOne(int64_t count) { return std::max<int64_t>(1, count); }

void copyCell(uint8_t n, t_Window& w, int64_t from, int64_t to, int64_t line) {
    copyCellTo(n, w, (line - 1) * w.TextWidth + (from - 1), to, line);
}

// Whether the cursor stands on a cell of the text screen inside the text
// window, so that the cell operations touch only its line.
bool cursorOnScreen(const t_Window& w) {
    return w.TextFirstColumn >= 1 && w.TextLastColumn <= w.TextWidth && w.TextHpos >= w.TextFirstColumn &&
           w.TextHpos <= w.TextLastColumn && w.TextVpos >= 1 && w.TextVpos <= w.TextHeight;
}

// Cells of the cursor's line from the cursor on move `count` to the right
// (insert) or from `count` further right to the cursor (delete); blanks fill.
void shiftCells(uint8_t n, t_Window& w, int64_t count, bool insert) {
    if (!cursorOnScreen(w)) return;
    const int64_t h = w.TextHpos, lc = w.TextLastColumn, line = w.TextVpos;
    const int64_t k = std::min(atLeastOne(count), lc - h + 1);
    const bool inverse = w.TextInverse;
    w.TextInverse = false;  // the stored colours are the displayed ones
    if (insert)
        for (int64_t c = lc; c >= h + k; --c) copyCell(n, w, c - k, c, line);
    else
        for (int64_t c = h; c <= lc - k; ++c) copyCell(n, w, c + k, c, line);
    w.TextInverse = inverse;
    if (insert)
        printSymbolRun(n, w, 32, w.TextColor, h, h + k - 1, line);
    else
        printSymbolRun(n, w, 32, w.TextColor, lc - k + 1, lc, line);
    mendLine(n, w, line);  // a character split at the cursor, or pushed half off the end
}

void eraseCells(uint8_t n, t_Window& w, int64_t count) {
    if (!cursorOnScreen(w)) return;
    const int64_t last = w.TextHpos + std::min(atLeastOne(count), w.TextLastColumn - w.TextHpos + 1) - 1;
    printSymbolRun(n, w, 32, w.TextColor, w.TextHpos, last, w.TextVpos);
}

// Lines of the region from the cursor's line on move down (insert) or up
// (delete) by `count`; a cursor outside the region changes nothing.
void shiftLines(uint8_t n, t_Window& w, int64_t count, bool insert) {
    const int64_t top = regionTop(w), bottom = regionBottom(w), line = w.TextVpos;
    if (line < top || line > bottom) return;
    if (insert)
        scrollLinesDown(n, w, line, bottom, atLeastOne(count));
    else
        deleteLines(n, w, line, bottom, atLeastOne(count));
}

void scrollRegion(uint8_t n, t_Window& w, int64_t count, bool up) {
    const int64_t top = regionTop(w), bottom = regionBottom(w);
    if (up)
        scrollLinesUp(n, w, top, bottom, atLeastOne(count));
    else
        scrollLinesDown(n, w, top, bottom, atLeastOne(count));
}

// A line or column counted from the text window's first, held inside it.
int64_t windowLine(const t_Window& w, int64_t line) {
    return std::clamp(w.TextFirstLine + atLeastOne(line) - 1, w.TextFirstLine,
                      std::max(w.TextFirstLine, w.TextLastLine));
}
int64_t windowColumn(const t_Window& w, int64_t column) {
    return std::clamp(w.TextFirstColumn + atLeastOne(column) - 1, w.TextFirstColumn,
                      std::max(w.TextFirstColumn, w.TextLastColumn));
}

// Moves that stop at the region's edge when the cursor is inside it, else at
// the text window's.
void moveUp(t_Window& w, int64_t count) {
    const int64_t stop = w.TextVpos >= regionTop(w) ? regionTop(w) : w.TextFirstLine;
    if (w.TextVpos > stop) w.TextVpos = std::max(stop, w.TextVpos - atLeastOne(count));
}
void moveDown(t_Window& w, int64_t count) {
    const int64_t stop = w.TextVpos <= regionBottom(w) ? regionBottom(w) : w.TextLastLine;
    if (w.TextVpos < stop) w.TextVpos = std::min(stop, w.TextVpos + atLeastOne(count));
}
void moveRight(t_Window& w, int64_t count) {
    if (w.TextHpos < w.TextLastColumn) w.TextHpos = std::min(w.TextLastColumn, w.TextHpos + atLeastOne(count));
}
void moveLeft(t_Window& w, int64_t count) {
    if (w.TextHpos > w.TextFirstColumn) w.TextHpos = std::max(w.TextFirstColumn, w.TextHpos - atLeastOne(count));
}

bool tabAt(const ScreenState& s, int64_t column) {
    if (column < 1 || column >= kTabColumns) return false;
    return s.customTabs ? s.tabs.test(static_cast<size_t>(column)) : column > 1 && (column - 1) % kTabInterval == 0;
}

// The default stops written out, before the first change to them.
void makeTabsCustom(ScreenState& s) {
    if (s.customTabs) return;
    s.tabs.reset();
    for (int64_t c = 1 + kTabInterval; c < kTabColumns; c += kTabInterval) s.tabs.set(static_cast<size_t>(c));
    s.customTabs = true;
}

void tab(uint8_t n, t_Window& w, int64_t count, bool forward) {
    const ScreenState& s = states[n];
    const int64_t first = w.TextFirstColumn, last = w.TextLastColumn;
    int64_t column = w.TextHpos - first + 1;  // counted from the text window's first column
    const int64_t width = last - first + 1;
    for (int64_t k = std::min<int64_t>(atLeastOne(count), kTabColumns); k > 0; --k) {
        if (forward) {
            do ++column;
            while (column < width && !tabAt(s, column));
            column = std::min(column, width);
        } else {
            do --column;
            while (column > 1 && !tabAt(s, column));
            column = std::max<int64_t>(column, 1);
        }
    }
    if (w.TextHpos >= first && w.TextHpos <= last) w.TextHpos = first + column - 1;
}

void clearTabs(uint8_t n, const t_Window& w, int64_t how) {
    ScreenState& s = states[n];
    if (how == kClearAllTabs) {
        s.tabs.reset();
        s.customTabs = true;
    } else if (how == kClearTabHere) {
        makeTabsCustom(s);
        const int64_t column = w.TextHpos - w.TextFirstColumn + 1;
        if (column >= 1 && column < kTabColumns) s.tabs.reset(static_cast<size_t>(column));
    }
}

void setTab(uint8_t n, const t_Window& w) {
    ScreenState& s = states[n];
    makeTabsCustom(s);
    const int64_t column = w.TextHpos - w.TextFirstColumn + 1;
    if (column >= 1 && column < kTabColumns) s.tabs.set(static_cast<size_t>(column));
}

void saveCursor(uint8_t n, const t_Window& w) {
    ScreenState& s = states[n];
    s.cursorSaved = true;
    s.savedHpos = w.TextHpos;
    s.savedVpos = w.TextVpos;
    s.savedColour = w.TextColor;
    s.savedRendition = w.TextRendition;
    s.savedInverse = w.TextInverse;
}

void restoreCursor(uint8_t n, t_Window& w) {
    const ScreenState& s = states[n];
    if (!s.cursorSaved) {
        cursorHome(w);
        return;
    }
    w.TextHpos = std::clamp(s.savedHpos, w.TextFirstColumn, std::max(w.TextFirstColumn, w.TextLastColumn));
    w.TextVpos = std::clamp(s.savedVpos, w.TextFirstLine, std::max(w.TextFirstLine, w.TextLastLine));
    w.TextColor = s.savedColour;
    w.TextRendition = s.savedRendition;
    w.TextInverse = s.savedInverse;
}

void keepScreen(uint8_t n, const t_Window& w) {
    catchUpPixels(n);  // the picture as it stands
    ScreenState& s = states[n];
    const size_t cells = static_cast<size_t>(w.TextWidth * w.TextHeight);
    s.keptPicture.assign(Memory + w.MemoryStart, Memory + w.MemoryEnd + 1);
    s.keptChars.assign(Memory + w.TextMemoryStart, Memory + w.TextMemoryStart + cells);
    s.keptColours.assign(Memory + w.colourPlaneStart(), Memory + w.colourPlaneStart() + cells);
    s.keptCells = w.Cells;
    s.keptMemoryStart = w.MemoryStart;
    s.keptWidth = w.TextWidth;
    s.keptHeight = w.TextHeight;
    s.keptHpos = w.TextHpos;
    s.keptVpos = w.TextVpos;
    s.screenKept = true;
}

// The kept picture and cells put back as they were, and the cursor.
void restoreScreen(uint8_t n, t_Window& w) {
    ScreenState& s = states[n];
    // A screen kept before the window took another size has no picture: its
    // cells are drawn again.
    const bool redraw = s.keptPicture.empty();
    const bool sameShape = s.keptMemoryStart == w.MemoryStart && s.keptWidth == w.TextWidth &&
                           s.keptHeight == w.TextHeight &&
                           (redraw || static_cast<int64_t>(s.keptPicture.size()) == w.MemoryEnd - w.MemoryStart + 1);
    if (s.screenKept && sameShape) {
        catchUpPixels(n);  // nothing noted may be drawn over the kept picture later
        std::copy(s.keptPicture.begin(), s.keptPicture.end(), Memory + w.MemoryStart);
        std::copy(s.keptChars.begin(), s.keptChars.end(), Memory + w.TextMemoryStart);
        std::copy(s.keptColours.begin(), s.keptColours.end(), Memory + w.colourPlaneStart());
        w.Cells = std::move(s.keptCells);
        // Cells kept blinking blink again (the next flip finds out whether any do).
        if (w.Cells.allocated()) noteBlinking();
        if (redraw) {
            const bool inverse = std::exchange(w.TextInverse, false);
            for (int64_t l = 1; l <= w.TextHeight; ++l)
                for (int64_t c = 1; c <= w.TextWidth; ++c) copyCellTo(n, w, (l - 1) * w.TextWidth + (c - 1), c, l);
            w.TextInverse = inverse;
        }
        w.TextHpos = s.keptHpos;
        w.TextVpos = s.keptVpos;
        windows::MarkWindowChanged(n);
    }
    s = ScreenState{.customTabs = s.customTabs,
                    .tabs = s.tabs,
                    .cursorSaved = s.cursorSaved,
                    .savedHpos = s.savedHpos,
                    .savedVpos = s.savedVpos,
                    .savedColour = s.savedColour,
                    .savedRendition = s.savedRendition,
                    .savedInverse = s.savedInverse};
}

// Blanks from the start of the line (and the lines above it in the text
// window) up to and with the cursor's cell; the cursor stays.
void eraseBefore(uint8_t n, t_Window& w, int64_t how) {
    if (!cursorOnScreen(w) || (how != kEraseLineStart && how != kEraseWindowStart)) return;
    if (how == kEraseWindowStart)
        for (int64_t l = std::max<int64_t>(1, w.TextFirstLine); l < w.TextVpos; ++l)
            printSymbolRun(n, w, 32, w.TextColor, w.TextFirstColumn, w.TextLastColumn, l);
    printSymbolRun(n, w, 32, w.TextColor, w.TextFirstColumn, w.TextHpos, w.TextVpos);
}

// Every cell of the text window the character `code`, coloured as a blank;
// nothing for a text window edited outside the text screen.
void fillWindow(uint8_t n, t_Window& w, int64_t code) {
    if (w.TextFirstColumn < 1 || w.TextFirstColumn > w.TextLastColumn || w.TextLastColumn > w.TextWidth ||
        w.TextFirstLine < 1 || w.TextFirstLine > w.TextLastLine || w.TextLastLine > w.TextHeight)
        return;
    for (int64_t l = w.TextFirstLine; l <= w.TextLastLine; ++l)
        printSymbolRun(n, w, static_cast<uint8_t>(code), w.TextColor, w.TextFirstColumn, w.TextLastColumn, l);
}

// Where the cursor is, as the host counts: from the region's top in origin
// mode (never above line 1, should the cursor stand above the region).
Deferred::CursorReport cursorReport(uint8_t n, const t_Window& w, int64_t from) {
    const int64_t firstLine = from == kReportFromRegion ? regionTop(w) : w.TextFirstLine;
    return {n, std::max<int64_t>(1, w.TextVpos - firstLine + 1), w.TextHpos - w.TextFirstColumn + 1};
}

// Whether a command leaves a wrap waiting for the next character: those that
// only report, keep or set something, and the parts of a character.
bool keepsPendingWrap(int64_t command) {
    switch (command) {
    case kEscReportCursor:
    case kEscSaveCursor:
    case kEscSaveScreen:
    case kEscTabSet:
    case kEscTabClear:
    case kEscWrapMode:
    case kEscRendition:
    case kEscCharHigh:
    case kEscCharMid:
    case kEscCharLow: return true;
    default: return false;
    }
}

bool cellsUsable(const t_Window& w) {
    return w.TextWidth >= 1 && w.TextHeight >= 1 &&
           w.TextWidth * w.TextHeight <= (w.TextMemoryEnd - w.TextMemoryStart + 1) / 2;
}

}  // namespace

bool regionSet(const t_Window& w) {
    return w.TextRegionTop != 0 && w.TextRegionTop >= w.TextFirstLine && w.TextRegionTop < w.TextRegionBottom &&
           w.TextRegionBottom <= w.TextLastLine;
}

int64_t regionTop(const t_Window& w) { return regionSet(w) ? w.TextRegionTop : w.TextFirstLine; }
int64_t regionBottom(const t_Window& w) { return regionSet(w) ? w.TextRegionBottom : w.TextLastLine; }

bool takesArgument(int64_t c) {
    switch (c) {
    case kEscTabSet:
    case kEscSaveCursor:
    case kEscRestoreCursor:
    case kEscSaveScreen:
    case kEscRestoreScreen: return false;
    case kEscScreenColumns:
    case kEscScreenLines:
    case kEscScreenCell: return true;
    default: return c >= kEscFirstScreenCommand && c <= kEscLastScreenCommand;
    }
}

void screenCommand(uint8_t n, t_Window& w, int64_t command, int64_t argument, Deferred& later) {
    expectRuntimeLock();
    if (!usable(w) || !cellsUsable(w)) return;
    if (!keepsPendingWrap(command)) w.TextWrapPending = false;
    switch (command) {
    case kEscInsertLines: shiftLines(n, w, argument, true); break;
    case kEscDeleteLines: shiftLines(n, w, argument, false); break;
    case kEscInsertCells: shiftCells(n, w, argument, true); break;
    case kEscDeleteCells: shiftCells(n, w, argument, false); break;
    case kEscEraseCells: eraseCells(n, w, argument); break;
    case kEscScrollRegionUp: scrollRegion(n, w, argument, true); break;
    case kEscScrollRegionDown: scrollRegion(n, w, argument, false); break;
    case kEscRegionTop: w.TextRegionTop = argument == 0 ? 0 : w.TextFirstLine + argument - 1; break;
    case kEscRegionBottom: w.TextRegionBottom = argument == 0 ? 0 : w.TextFirstLine + argument - 1; break;
    case kEscGotoLine: w.TextVpos = windowLine(w, argument); break;
    case kEscGotoColumn: w.TextHpos = windowColumn(w, argument); break;
    case kEscUpBy: moveUp(w, argument); break;
    case kEscDownBy: moveDown(w, argument); break;
    case kEscRightBy: moveRight(w, argument); break;
    case kEscLeftBy: moveLeft(w, argument); break;
    case kEscTabForward: tab(n, w, argument, true); break;
    case kEscTabBackward: tab(n, w, argument, false); break;
    case kEscTabSet: setTab(n, w); break;
    case kEscTabClear: clearTabs(n, w, argument); break;
    case kEscSaveCursor: saveCursor(n, w); break;
    case kEscRestoreCursor: restoreCursor(n, w); break;
    case kEscSaveScreen: keepScreen(n, w); break;
    case kEscRestoreScreen: restoreScreen(n, w); break;
    case kEscWrapMode:
        if (argument == kWrapAtOnce || argument == kWrapNever || argument == kWrapDeferred) w.TextWrap = argument;
        if (w.TextWrap != kWrapDeferred) w.TextWrapPending = false;
        break;
    case kEscReportCursor:
        if (argument == kReportScreenSize)
            later.sizeReport =
                Deferred::Resize{n, w.TextLastLine - w.TextFirstLine + 1, w.TextLastColumn - w.TextFirstColumn + 1, 0};
        else
            later.report = cursorReport(n, w, argument);
        break;
    case kEscEraseBefore: eraseBefore(n, w, argument); break;
    case kEscFillWindow: fillWindow(n, w, argument); break;
    case kEscRendition: w.TextRendition = static_cast<uint8_t>(argument); break;
    case kEscCharHigh: w.TextCharHigh = static_cast<uint8_t>(argument); break;
    case kEscCharMid: w.TextCharMid = static_cast<uint8_t>(argument); break;
    case kEscCharLow: printCodePoint(n, w, static_cast<uint8_t>(argument)); break;
    case kEscScreenColumns: w.TextWantedColumns = argument; break;
    case kEscScreenCell: w.TextWantedCell = argument; break;
    case kEscScreenLines:
        resizeScreen(n, w, std::exchange(w.TextWantedColumns, 0), argument, std::exchange(w.TextWantedCell, 0), later);
        break;
    default: break;
    }
}

bool screenKept(uint8_t n) { return n < states.size() && states[n].screenKept; }

void forgetScreenState(uint8_t n) {
    if (n < states.size()) states[n] = ScreenState{};
}

void reshapeKeptScreen(uint8_t n, const t_Window& w) {
    if (n >= states.size() || !states[n].screenKept) return;
    ScreenState& s = states[n];
    const int64_t columns = w.TextWidth, lines = w.TextHeight;
    const auto cells = static_cast<size_t>(columns * lines);
    // As the screen shown: the lines above the kept cursor's leave the top.
    const int64_t dropped = std::max<int64_t>(0, s.keptVpos - lines);
    const int64_t keptColumns = std::min(s.keptWidth, columns);
    const int64_t keptLines = std::min(s.keptHeight - dropped, lines);
    std::vector<uint8_t> chars(cells, ' '), colours(cells, w.TextColor);
    windows::CellPlane plane;
    if (s.keptCells.allocated()) plane.allocate(columns * lines);
    for (int64_t l = 0; l < keptLines; ++l) {
        const int64_t from = (l + dropped) * s.keptWidth, to = l * columns;
        for (int64_t c = 0; c < keptColumns; ++c) {
            if (static_cast<size_t>(from + c) >= s.keptChars.size()) break;
            chars[static_cast<size_t>(to + c)] = s.keptChars[static_cast<size_t>(from + c)];
            colours[static_cast<size_t>(to + c)] = s.keptColours[static_cast<size_t>(from + c)];
            const uint32_t word = s.keptCells.word(from + c);
            plane.set(to + c, word);
            if (word & kWordMark) plane.setMarks(to + c, s.keptCells.marks(from + c));
        }
    }
    s.keptChars = std::move(chars);
    s.keptColours = std::move(colours);
    s.keptCells = std::move(plane);
    s.keptPicture = {};
    s.keptMemoryStart = w.MemoryStart;
    s.keptWidth = columns;
    s.keptHeight = lines;
    s.keptHpos = std::clamp<int64_t>(s.keptHpos, 1, columns);
    s.keptVpos = std::clamp<int64_t>(s.keptVpos - dropped, 1, lines);
}

}  // namespace zel::text
