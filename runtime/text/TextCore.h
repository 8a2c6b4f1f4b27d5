// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared internals of the text runtime. The public operations check the
// window and take the runtime lock once; everything here runs with that lock
// already held and a window number of 0..7, so that one printed string costs
// one lock and not one per cell.
#include "platform/MainThread.h"
#include "runtime/text/Text.h"
#include "runtime/windows/History.h"
#include "runtime/windows/VideoMemory.h"

#include <cassert>
#include <optional>
#include <span>
#include <string_view>

namespace zel::text {

// Debug builds check that the caller holds the runtime lock, which every
// function below relies on.
inline void expectRuntimeLock() { assert(zel::runtimeLocksHeld() > 0 && "runtime lock not held"); }

// The runtime lock, releasable for the stretches that may wait (pausing on a
// key, handing the border colour to the main thread).
class RuntimeLockHold {
public:
    RuntimeLockHold() { guard_.emplace(kTextOperation); }
    void unlock() { guard_.reset(); }
    void lock() { guard_.emplace(kTextOperation); }

private:
    std::optional<RuntimeGuard> guard_;
};

// Platform work collected under the lock and done after it is released.
struct Deferred {
    std::optional<t_RGBColor> border;
    zel::WindowRef window = nullptr;
    // A cursor report asked for: window, line and column as the host counts them.
    struct CursorReport {
        uint8_t window;
        int64_t line, column;
    };
    std::optional<CursorReport> report;
    // The text screen took a new size: the platform window follows, keeping
    // its top left corner, and the resize hook hears it.
    struct Resize {
        uint8_t window;
        int64_t lines, columns;
        double topShift;  // the picture grew by this many points in height
    };
    std::optional<Resize> resized;
    std::optional<Resize> sizeReport;
    bool pending() const {
        return border.has_value() || report.has_value() || resized.has_value() || sizeReport.has_value();
    }
    // Sets the platform window's background and hands a cursor report to its
    // hook; call without the lock.
    void flush();
};

void logNotGraphic(std::string_view op);
void logNotInitialized(std::string_view op, uint8_t n);

// Ready runtime, initialised window with a text block.
bool usable(const t_Window& w);
// The record of window n when it passes the text (or record) checks; logs the
// refusal as `op` and gives nullptr otherwise. Lock held.
t_Window* textWindow(uint8_t n, std::string_view op);
t_Window* recordWindow(uint8_t n, std::string_view op);

// Writes the character of `code` (UTF-8) to the standard output.
void writeToStdout(uint32_t code);

// Glyphs and scrolling.
// One cell: its byte, colour and plane word (0: the byte says it all).
void printSymbol(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, uint32_t word);
// printSymbol at columns c1..c2 of one line, each with the word 0, drawn once
// and copied where that gives the same bytes.
void printSymbolRun(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t c1, int64_t c2, int64_t line);
enum class ScrollDirection : uint8_t { Up, Down };
void scrollUp(uint8_t n, t_Window& w);
// `lines` scrolls up of a whole-width text window whose picture may lag, as
// one move, each incoming line blank; false (nothing done) for any other.
bool scrollUpLines(uint8_t n, t_Window& w, int64_t lines);
void scrollDown(uint8_t n, t_Window& w);
// `lines` lines (held to 1..the band's height) up or down within lines
// first..last of the text window (a band inside it; anything else is
// refused), blanking the lines that come in: one move that leaves what as
// many moves of one line would.
void scrollLinesUp(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines = 1);
// scrollLinesUp for lines deleted: what leaves never enters the history.
void deleteLines(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines);
void scrollLinesDown(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines = 1);
void invertRect(uint8_t n, t_Window& w, int64_t c1, int64_t l1, int64_t c2, int64_t l2);
void cursorDraw(uint8_t n, t_Window& w);

// The glyph of `code` into the picture at a cell, blended from fg over bg.
void drawGlyph(const t_Window& w, uint8_t code, unsigned fg, unsigned bg, int64_t column, int64_t line);
// The picture of one cell from what text memory and the plane hold for it:
// every cell's pixels are drawn here, at once or when a lagging picture
// catches up.
void drawCell(const t_Window& w, uint8_t code, uint32_t word, unsigned fg, unsigned bg, int64_t column, int64_t line);
// A history line's cells drawn the same way into text line `line` of a
// 32-bit picture `width` pixels wide (t_WindowImage's layout), in the colours
// the window's depth shows; cells past the picture's width are left out.
void drawKeptLine(const t_Window& w, const zel::windows::HistoryLine& kept, uint32_t* picture, int64_t width,
                  int64_t line);

// The cell plane (Cells.cpp; runtime/windows/CellPlane.h).
// Blinking (Blink.cpp): whether blinking cells are in their hidden half, and
// a cell that blinks was stored (the auto-update then flips them).
bool blinkHidden();
void noteBlinking();
// Whether printing must keep the plane: one is there, or a rendition is in force.
inline bool planeInUse(const t_Window& w) { return w.TextRendition != 0 || w.Cells.allocated(); }
// Stores a cell's word; the first word that is not 0 brings the plane.
inline void storeWord(t_Window& w, int64_t cell, uint32_t word) {
    if (word != 0) {
        w.Cells.allocate(w.TextWidth * w.TextHeight);
        if (word & RenditionBits(kRenditionBlink)) noteBlinking();
    }
    w.Cells.set(cell, word);
}
// The word of a byte printed now: 0, or with a rendition in force its shape's
// code point and the rendition.
uint32_t byteWord(const t_Window& w, uint8_t code);
// The words of `count` bytes printed from cell `cell` on (a planeInUse window).
void storeByteWords(t_Window& w, int64_t cell, const uint8_t* codes, int64_t count);
// Cells c1..c2 of a line were written: the other half of each two-cell
// character they cut into is blanked (as xterm does). Nothing without a plane.
void mendPairs(uint8_t n, t_Window& w, int64_t c1, int64_t c2, int64_t line);
// The same for the halves left alone anywhere on the line (cells moved along it).
void mendLine(uint8_t n, t_Window& w, int64_t line);
// Prints cell `from` (0-based) again at a column and line: its byte, stored
// colour, word and mark. TextInverse must be off: the colour is the shown one.
void copyCellTo(uint8_t n, t_Window& w, int64_t from, int64_t column, int64_t line);
// kEscCharLow: the character of TextCharHigh, TextCharMid and `low`.
void printCodePoint(uint8_t n, t_Window& w, uint8_t low);

// Lagging pictures (LazyPixels.cpp).
// Whether printSymbol draws a glyph for `code` (else it only stores the cell).
bool glyphDrawn(const t_Window& w, uint8_t code);
// Whether the window's picture may lag behind its cells in this hold.
bool mayLag(const t_Window& w);
// Cells c1..c2 of a line (all inside the text screen) were printed; their
// pixels are drawn when the picture catches up.
void notePrinted(uint8_t n, const t_Window& w, int64_t c1, int64_t c2, int64_t line);
// Scrolls lines first..last of the whole-width text window up or down by
// `lines` (at least 1) in text memory and notes the move of the picture;
// false when it cannot lag (the caller moves it at once). The lines that come
// in are left for the caller to blank.
bool scrollLagging(uint8_t n, t_Window& w, int64_t first, int64_t last, int64_t lines, ScrollDirection direction);
// Whether scrollLagging takes a scroll by `lines` of this window.
bool scrollMayLag(const t_Window& w, int64_t lines);
// Brings window n's picture up to date before pixels are drawn at once.
void catchUpPixels(uint8_t n);

// Cursor and clearing.
void cr(uint8_t n, t_Window& w);
void cursorHome(t_Window& w);
void cursorEnd(t_Window& w);
void cursorUp(uint8_t n, t_Window& w);
void cursorDown(uint8_t n, t_Window& w);
void cursorLeft(uint8_t n, t_Window& w);
void cursorRight(uint8_t n, t_Window& w);
// The move after a printed character: cursorRight, or under kWrapDeferred at
// the last column a wrap left for the next character.
void advanceAfterPrint(uint8_t n, t_Window& w);
// Starts the next line when a wrap was left for this character.
void wrapIfPending(uint8_t n, t_Window& w);
void htab(t_Window& w, int64_t column);
void vtab(t_Window& w, int64_t line);
void clearEndOfLine(uint8_t n, t_Window& w);
void clearEndOfWindow(uint8_t n, t_Window& w);

// Screen operations (ScreenOperations.cpp).
// The scroll region's first and last line: the text window's when none is set.
int64_t regionTop(const t_Window& w);
int64_t regionBottom(const t_Window& w);
// Whether a region narrower than the text window is set.
bool regionSet(const t_Window& w);
// Whether c is a screen command that takes an argument byte.
bool takesArgument(int64_t c);
// Performs a screen command (kEscFirstScreenCommand..kEscLastScreenCommand)
// with its argument (0 when it takes none).
void screenCommand(uint8_t n, t_Window& w, int64_t command, int64_t argument, Deferred& later);
// Drops window n's tab stops and kept cursor and screen (a new window).
void forgetScreenState(uint8_t n);
// The kept screen in the shape the window took (w: its new size): its cells
// at the top left, drawn again when it comes back.
void reshapeKeptScreen(uint8_t n, const t_Window& w);
// kEscScreenLines: the text screen at `columns` x `lines`, in the cell of
// kEscScreenCell's argument `cell` (ScreenSize.cpp).
void resizeScreen(uint8_t n, t_Window& w, int64_t columns, int64_t lines, int64_t cell, Deferred& later);

// Whether window n shows a full-screen program's screen over a kept one.
bool screenKept(uint8_t n);

// The history of lines leaving the terminal window's top (HistoryKeep.cpp;
// runtime/windows/History.h).
// Whether lines scrolled up from line `first` of window n go into the history.
bool keepsHistory(uint8_t n, const t_Window& w, int64_t first);
// Lines first..first + count - 1 of the text window into the history, as text
// memory and the plane hold them.
void keepLines(const t_Window& w, int64_t first, int64_t count);
// A line that scrolls through without ever being on the screen: blank, as a
// line coming in is, for the caller to print into; nullptr when none is kept.
zel::windows::HistoryLine* keepBlankLine(const t_Window& w);

// Output.
DisplayResult applyDisplayMode(uint8_t n, t_Window& w, uint32_t code, Deferred& later);
void printChar(uint8_t n, t_Window& w, uint32_t code, Deferred& later);
void printTab(uint8_t n, t_Window& w, int64_t column, uint32_t code, Deferred& later);
// The control table; the caller has checked the window and redirection 1.
void performControl(uint8_t n, t_Window& w, uint32_t code);
void printControl(uint8_t n, t_Window& w, uint32_t code);
// From the start of `codes` (bytes of `limit` and above are no characters):
// a stretch of characters and line moves with the cursor on the last line,
// printed with one scroll when it moves down a line at least. Gives the codes
// taken, 0 when the normal path must print them.
size_t printPlainLines(uint8_t n, t_Window& w, std::span<const uint8_t> codes, unsigned limit);

// Attributes.
void setForeground(t_Window& w, int64_t foreground);
void colorBorder(t_Window& w, int64_t index, Deferred& later);

// The pause on control-S (runtime/text/OutputPause.h): whether a typed key is
// queued, and holding output while the newest is `key`. Neither needs the lock;
// the pause must be called without it.
bool outputKeyPending();
void pauseOutputOnKey(int64_t key);

}  // namespace zel::text
