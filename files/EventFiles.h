#pragma once
// Files handed to the application (named on the command line, dropped on a
// window, passed on by a second instance) become event-file events: a queue
// for a program to read and a worker that runs the program's handler. The
// file itself is never read, and nothing is ever saved.
#include "events/Event.h"
#include "events/EventQueue.h"
#include "events/ProgramHandler.h"

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr int64_t kEventFileEvent = 4;
// The status of every refusal (an OS-status error with this code).
inline constexpr int64_t kDocumentRefused = -4;

extern std::atomic<bool> EventFilePending;
extern EventQueue<t_Event> EventFileQueue;
// Run by t_StartEventFile; does nothing in this system.
extern ProgramHandler ProgramEventFileHandler;

// The event for a path: kind 4, the path, its kind (-1 empty, 0 nothing
// there, 1 a file, 2 a folder) and the time.
t_Event t_EventFileEvent(const std::string& path);

// Main thread: queues the event for path and starts t_StartEventFile.
// Returns 0, or kDocumentRefused (nothing queued) for an empty path.
int64_t t_OpenEventFile(const std::string& path);

// Background worker: names its thread and runs ProgramEventFileHandler.
void t_StartEventFile();

// Saving and reading a document's data are refused: both log their line and
// return kDocumentRefused.
int64_t t_DocumentReadFromData(const std::string& type, int64_t length);
int64_t t_DocumentDataOfType(const std::string& type);

// Empties the queue and restores the handler (tests only).
void t_ResetEventFilesForTests();
