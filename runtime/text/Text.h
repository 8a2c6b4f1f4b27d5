// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text runtime of the program windows: printing with the native control
// codes, display modes, colours, the text cursor, glyph drawing and scrolling.
//
// Every operation takes the window number first. Refusals are log lines; no
// operation returns a status. All of them may be called from any thread: they
// take the runtime lock themselves (never call them while waiting for the main
// thread).
#include "runtime/text/NativeCodes.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zel::text {
// A whole text colour byte (foreground index in the high nibble, background in
// the low one). Its own type keeps t_Color (n, 9) from being ambiguous.
struct ColorByte {
    uint8_t Value;
};

// What t_ApplyDisplayMode makes of one character: the code to print (-1 print
// nothing, -2 the window could not be used) and the inverse flag and colour
// byte to restore after printing it.
struct DisplayResult {
    int64_t Code;
    bool Inverse;
    uint8_t Color;
};
}  // namespace zel::text

// --- Output ----------------------------------------------------------------
// Prints the code points of a UTF-8 string (an invalid byte counts as a code
// point above 255 and prints as "?").
void t_Print(uint8_t n, std::string_view text);
// Prints a byte-array text, one byte per character (a std::vector<uint8_t>
// converts to it).
void t_Print(uint8_t n, std::span<const uint8_t> text);
void t_PrintChar(uint8_t n, uint32_t code);
void t_PrintTab(uint8_t n, int64_t column, uint32_t code);
void t_PrintControl(uint8_t n, uint32_t code);
[[nodiscard]] zel::text::DisplayResult t_ApplyDisplayMode(uint8_t n, uint32_t code);

// --- Cursor and clearing ---------------------------------------------------
void t_Cr(uint8_t n);
void t_CursorHome(uint8_t n);
void t_CursorEnd(uint8_t n);
void t_CursorUp(uint8_t n);
void t_CursorDown(uint8_t n);
void t_CursorLeft(uint8_t n);
void t_CursorRight(uint8_t n);
void t_Htab(uint8_t n, int64_t column);
void t_Vtab(uint8_t n, int64_t line);
void t_ClearEndOfLine(uint8_t n);
void t_ClearEndOfWindow(uint8_t n);
void t_CursorOn(uint8_t n);
void t_CursorOff(uint8_t n);

namespace zel::text {
// Lets window n's text window end at line `wanted` (clipped to its text
// screen); lines that leave it are blanked and the cursor moves up into it.
// Gives the last line now in use, 0 when the window has no text screen.
int64_t SetTextLastLine(uint8_t n, int64_t wanted);

// Who hears where the cursor is when the native command kEscReportCursor is
// printed: window, line and column counted from the text window's first
// (1-based). Called on the printing thread without the runtime lock; nullptr
// (the default) drops the reports.
using CursorReportHook = void (*)(uint8_t n, int64_t line, int64_t column);
void SetCursorReportHook(CursorReportHook hook);

// Who hears the text window's size: after kEscReportCursor with
// kReportScreenSize (lines, columns), and after the text screen took a new
// size (kEscScreenLines, ResizeTextScreen). Called as the cursor report hook is.
using ScreenSizeHook = void (*)(uint8_t n, int64_t lines, int64_t columns);
void SetSizeReportHook(ScreenSizeHook hook);
void SetScreenResizedHook(ScreenSizeHook hook);

// The size window n's text screen would get for `columns` x `lines`: held
// to the bounds above and to what the emulated memory holds (fewer lines
// first). {0, 0} when the window has no text screen.
struct ScreenSize {
    int64_t columns = 0, lines = 0;
    bool operator==(const ScreenSize&) const = default;
};
ScreenSize FittingScreenSize(uint8_t n, int64_t columns, int64_t lines);
// kEscScreenCell, kEscScreenColumns and kEscScreenLines at once, outside the printed stream.
void ResizeTextScreen(uint8_t n, int64_t columns, int64_t lines, int64_t cell = kScreenCellKept);

// The terminal window's history (runtime/windows/History.h): at most `lines`
// lines (held to 0..100,000; the oldest beyond go), or none at all.
void SetHistoryLines(int64_t lines);
void ClearHistory();
}  // namespace zel::text

// --- Attributes ------------------------------------------------------------
void t_Inverse(uint8_t n);
void t_Normal(uint8_t n);
void t_Reverse(uint8_t n);
void t_Color(uint8_t n, int64_t foreground);
void t_Color(uint8_t n, int64_t foreground, int64_t background);
void t_Color(uint8_t n, zel::text::ColorByte colour);
[[nodiscard]] uint8_t t_GetColor(uint8_t n);
void t_ColorBorder(uint8_t n, int64_t index);
void t_DisplayMode(uint8_t n, int64_t mode);
void t_RedirectOutput(uint8_t n, int64_t mode);

// --- Glyphs and scrolling --------------------------------------------------
void t_PrintSymbol(uint8_t n, uint8_t code, uint8_t colour, int64_t column, int64_t line);
void t_ScrollUp(uint8_t n);
void t_ScrollDown(uint8_t n);
void t_InvertRect(uint8_t n, int64_t firstColumn, int64_t firstLine, int64_t lastColumn, int64_t lastLine);
void t_CursorDraw(uint8_t n);
