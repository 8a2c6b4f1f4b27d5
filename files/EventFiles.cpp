/*
 * Turns a path handed to the application into an event and starts a worker for the program's
 * handler. The path's kind is determined when the event is made, so it can be out of date when a
 * program reads it. Requests to read or write document data are logged and refused.
 */
#include "files/EventFiles.h"

#include "files/FileUtils.h"
#include "platform/Log.h"
#include "platform/Threads.h"
#include "platform/Time.h"

std::atomic<bool> EventFilePending{false};
EventQueue<t_Event> EventFileQueue{EventFilePending, EventQueue<t_Event>::Wakes::Program};
ProgramHandler ProgramEventFileHandler;

t_Event t_EventFileEvent(const std::string& path) {
    t_Event e;
    e.Kind = kEventFileEvent;
    e.Index = 0;
    e.Description = path;
    e.Value = f_PathKind(path);
    e.Time = zel::absoluteMilliseconds();
    return e;
}

int64_t t_OpenEventFile(const std::string& path) {
    // Refused before the queue is touched, so no event of kind -1 for an empty path comes from
    // here.
    if (path.empty()) return kDocumentRefused;
    // Queued before the worker starts, so the handler does not run ahead of its event.
    EventFileQueue.append(t_EventFileEvent(path));
    zel::startbackgroundprocess(t_StartEventFile);
    // No document stays open and there is no recent-documents list to clear.
    return 0;
}

void t_StartEventFile() {
    if (zel::currentThreadNumber() >= 3) zel::nameCurrentThread("t_StartEventFile");
    ProgramEventFileHandler();
}

int64_t t_DocumentReadFromData(const std::string& type, int64_t length) {
    zel::logLine("readFromData: Type = '" + type + "', Length = " + std::to_string(length));
    return kDocumentRefused;
}

int64_t t_DocumentDataOfType(const std::string& type) {
    zel::logLine("dataOfType: Type = '" + type + "'");
    return kDocumentRefused;
}

void t_ResetEventFilesForTests() {
    EventFileQueue.clear();
    ProgramEventFileHandler.set({});
}
