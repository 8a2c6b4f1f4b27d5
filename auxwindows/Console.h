// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system console (window 10) shows the program's own log lines. Every
// log line is kept in ConsoleLines (the newest 10,000) and reaches the
// console's text view in batches, at most ten times a second. The lines
// still go to standard output.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

inline constexpr size_t kConsoleLineLimit = 10000;
inline constexpr int64_t kConsoleBatchGapMs = 100;

// Routes every log line to the console too, and limits the text view to the
// lines kept. Call once the desktop is installed.
void c_InstallConsoleLog();
void c_RemoveConsoleLog();

// Appends one line (any thread; this is the log sink, so it does not log).
void c_ConsoleAppend(std::string_view line);
// The lines kept, oldest first.
std::deque<std::string> ConsoleLines();
// The console's whole text: every line followed by a line break.
std::string c_ConsoleText();
// Empties ConsoleLines and the text view (menu action "clear console"); logs
// and beeps when the console has no text view.
void c_ClearConsole();
// Main thread: appends the lines that arrived since the last batch to the
// text view. Runs from the scheduled batch; tests call it directly.
void c_FlushConsole();

// Forgets every line and pending batch (tests only).
void c_ResetConsoleForTests();
