// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/EventFiles.h"

#include "files/FileUtils.h"
#include "platform/Log.h"
#include "platform/ProgramWake.h"
#include "platform/Threads.h"
#include "platform/Time.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

std::atomic<bool> EventFilePending{false};
EventQueue<t_Event> EventFileQueue{EventFilePending, EventQueue<t_Event>::Wakes::Program};
ProgramHandler ProgramEventFileHandler;

namespace {

// Handler runs owed, and whether a worker is on them: one worker drains
// them all, however many files arrive at once. Never destroyed: a worker may
// still be on it while the process exits.
struct HandlerRuns {
    std::mutex mutex;
    zel::WakeSignal idle;  // the worker signals when it stops
    size_t due = 0;
    bool working = false;

    bool finished() {
        std::lock_guard lock(mutex);
        return !working && due == 0;
    }
};
HandlerRuns& handlerRuns() {
    static auto* runs = new HandlerRuns;
    return *runs;
}

// Said once each time the queue overflows, not once per dropped file.
std::atomic<bool> overflowLogged{false};

void owedOneRun() {
    bool start = false;
    {
        HandlerRuns& runs = handlerRuns();
        std::lock_guard lock(runs.mutex);
        // Runs owed for dropped events are not owed any more.
        runs.due = std::min(runs.due + 1, kEventFileQueueLimit);
        start = !std::exchange(runs.working, true);
    }
    if (start) zel::startbackgroundprocess(t_StartEventFile);
}

}  // namespace

namespace zel::events {
bool IsEventFilePath(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.size() <= kMaxEventFilePathBytes &&
           path.find('\0') == std::string_view::npos;
}

t_Event EventFileEvent(const std::string& path) {
    t_Event e;
    e.Kind = kEventFileEvent;
    e.Index = 0;
    e.Description = path;
    e.Value = f_PathKind(path);
    e.Time = zel::absoluteMilliseconds();
    return e;
}

int64_t OpenEventFile(const std::string& path) {
    if (!IsEventFilePath(path)) {
        zel::logLine("OpenEventFile: Refused a path that is empty, relative, too long or holds a NUL.");
        return kDocumentRefused;
    }
    t_Event event = EventFileEvent(path);
    const bool dropped = EventFileQueue.withEvents([&](std::deque<t_Event>& events) {
        events.push_back(std::move(event));
        if (events.size() <= kEventFileQueueLimit) return false;
        events.pop_front();
        return true;
    });
    zel::ProgramWake().signal();
    if (dropped && !overflowLogged.exchange(true))
        zel::logLine("OpenEventFile: Queue full (" + std::to_string(kEventFileQueueLimit) +
                     " files), the oldest are dropped.");
    owedOneRun();
    // No document stays open and there is no recent-documents list to clear.
    return 0;
}

t_Event NextEventFile() {
    std::optional<t_Event> event = EventFileQueue.takeOldest();
    if (!event) return {};
    overflowLogged = false;
    return *event;
}
}  // namespace zel::events

void t_StartEventFile() {
    if (zel::currentThreadNumber() >= 3) zel::nameCurrentThread("t_StartEventFile");
    HandlerRuns& runs = handlerRuns();
    for (;;) {
        {
            std::lock_guard lock(runs.mutex);
            if (runs.due == 0) {
                runs.working = false;
                break;
            }
            --runs.due;
        }
        ProgramEventFileHandler();
    }
    runs.idle.signal();
}

namespace zel::events {
void WaitForEventFileWorkerForTests() {
    handlerRuns().idle.waitFor([] { return handlerRuns().finished(); });
}

int64_t DocumentReadFromData(const std::string& type, int64_t length) {
    zel::logLine("readFromData: Type = '" + type + "', Length = " + std::to_string(length));
    return kDocumentRefused;
}

int64_t DocumentDataOfType(const std::string& type) {
    zel::logLine("dataOfType: Type = '" + type + "'");
    return kDocumentRefused;
}

void ResetEventFilesForTests() {
    WaitForEventFileWorkerForTests();
    EventFileQueue.clear();
    overflowLogged = false;
    ProgramEventFileHandler.set({});
}
}  // namespace zel::events
