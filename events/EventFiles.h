// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files handed to the application (named on the command line, dropped on a
// window, passed on by a second instance) become event-file events: a queue
// for a program to read and a worker that runs the program's handler. The
// file itself is never read, and nothing is ever saved. The queue holds the
// newest kEventFileQueueLimit events; one worker at a time runs the handler,
// once per opened file.
#include "events/Event.h"
#include "events/EventQueue.h"
#include "events/ProgramHandler.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int64_t kEventFileEvent = 4;
// The status of every refusal (an OS-status error with this code).
inline constexpr int64_t kDocumentRefused = -4;

// The most events the queue holds; an opening beyond it drops the oldest.
inline constexpr size_t kEventFileQueueLimit = 1024;
// The longest path taken (PATH_MAX).
inline constexpr size_t kMaxEventFilePathBytes = 4096;

namespace zel::events {
// The one rule for a path to become an event file, however it arrives:
// absolute, without NUL, at most kMaxEventFilePathBytes.
bool IsEventFilePath(std::string_view path);
}  // namespace zel::events

extern std::atomic<bool> EventFilePending;
extern EventQueue<t_Event> EventFileQueue;
// Run by t_StartEventFile; does nothing in this system.
extern ProgramHandler ProgramEventFileHandler;

namespace zel::events {
// The event for a path: kind 4, the path, its kind (-1 empty, 0 nothing
// there, 1 a file, 2 a folder) and the time.
t_Event EventFileEvent(const std::string& path);

// Main thread: queues the event for path and has t_StartEventFile run.
// Returns 0, or kDocumentRefused (nothing queued, a log line) for a path
// that IsEventFilePath refuses.
int64_t OpenEventFile(const std::string& path);

// Takes the oldest event-file event for a program: its Kind is 0 when none
// is queued.
t_Event NextEventFile();
}  // namespace zel::events

// Background worker: names its thread and runs ProgramEventFileHandler, once
// for every opening since it started.
void t_StartEventFile();

namespace zel::events {
// Waits until no handler run is due or running (tests only).
void WaitForEventFileWorkerForTests();

// Saving and reading a document's data are refused: both log their line and
// return kDocumentRefused.
int64_t DocumentReadFromData(const std::string& type, int64_t length);
int64_t DocumentDataOfType(const std::string& type);

// Empties the queue and restores the handler (tests only).
void ResetEventFilesForTests();
}  // namespace zel::events
