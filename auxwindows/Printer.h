// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual printer (window 9): a buffer that the terminal and the keyboard
// echo append to, and a worker that shows the whole buffer as text in the
// printer's text view at most about ten times a second.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

extern std::atomic<bool> PrinterDirty;
extern std::atomic<int64_t> PrinterLastUpdate;  // milliseconds of absolute time
extern std::atomic<bool> PrinterAutoUpdateRunning;

// The ruler above the printer's text. The desktop installs the widget that
// shows it; without one the text is only kept.
class PrinterRulerView {
public:
    virtual ~PrinterRulerView() = default;
    virtual void showRuler(const std::string& text) = 0;  // main thread
};

namespace zel::auxwindows {
void InstallRulerView(PrinterRulerView* view);  // not owned; nullptr removes it
}  // namespace zel::auxwindows

std::string PrinterRulerText();

// Resets the ruler, the text view and the buffer, and starts the worker
// unless it runs.
void p_InitPrinter();
void p_SetRuler(const std::string& text);
void p_SetPrinter(const std::string& text);
void p_PrinterAutoUpdateProcess();

namespace zel::auxwindows {
// Starts the worker when none runs (the flag is claimed before the start).
void StartPrinterWorker();
// Asks a running worker to end after its current refresh (tests; the
// application never does).
void StopPrinterWorker();

// Appends bytes (UTF-8) and marks the buffer changed.
void PrinterAppend(std::string_view bytes);
// Empties the buffer, then the text view (menu action "clear printer").
void ClearPrinter();
std::string PrinterContents();

// One pass of the worker at time nowMs: refreshes the view when the buffer
// changed and the last refresh lies 101 ms or more back. True when it refreshed
// (a refresh overtaken by a clearing leaves the view empty).
bool PrinterRefresh(int64_t nowMs);

// The ruler of a width: "L", dots, "!" at 5, the tens digit at 10, ..., "R".
std::string RulerText(int width);
}  // namespace zel::auxwindows

// The buffer's bytes as text: UTF-8 when valid, otherwise byte by byte
// (others Latin-1). In both, ESC h h h h 29 is one character by its
// hexadecimal code; in valid UTF-8 only when all four are hexadecimal digits.
std::string PrinterBufferText(std::string_view bytes);
std::string TextToString(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
