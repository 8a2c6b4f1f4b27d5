// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace zel {
namespace {
std::atomic<int64_t> nextNumber{2};
thread_local int64_t threadNumber = 0;
thread_local std::string threadName;

int64_t assignNumber() {
    if (threadNumber == 0) threadNumber = nextNumber.fetch_add(1);
    return threadNumber;
}

struct StartRequest {
    std::function<void()> entry;
    int64_t number;
};

void* threadMain(void* arg) {
    std::unique_ptr<StartRequest> request(static_cast<StartRequest*>(arg));
    threadNumber = request->number;
    request->entry();
    return nullptr;
}
}  // namespace

void registerMainThread() { threadNumber = 1; }

int64_t currentThreadNumber() { return assignNumber(); }

void nameCurrentThread(const std::string& name) {
    threadName = name;
    // The main thread's OS name is the process name that ps, top, pgrep and
    // kill dialogs show: it keeps the executable's name.
    if (threadNumber == 1) return;
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

std::string currentThreadName() { return threadName; }

namespace {
// The start-request slot: one request at a time. It is never destroyed, so
// that a late starter cannot meet its destruction at process exit.
struct StartSlot {
    std::atomic<bool> pending{false};
    std::function<void()> entry;
    int64_t stackSize = 0;
};
StartSlot& startSlot() {
    static auto* slot = new StartSlot;
    return *slot;
}

void createThread(std::function<void()> entry, int64_t stackSize) {
    auto* request = new StartRequest{std::move(entry), nextNumber.fetch_add(1)};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize > 0) {
        // Below the system minimum the attribute is refused; round up to it.
        size_t size = std::max<size_t>(static_cast<size_t>(stackSize), PTHREAD_STACK_MIN);
        pthread_attr_setstacksize(&attr, size);
    }
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, threadMain, request);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete request;
        std::fprintf(stderr, "startprocess: cannot create thread (%d)\n", rc);
        std::abort();
    }
}
}  // namespace

void startprocess(std::function<void()> entry, int64_t stackSize) {
    StartSlot& slot = startSlot();
    bool expected = false;
    while (!slot.pending.compare_exchange_weak(expected, true)) {
        expected = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    slot.entry = std::move(entry);
    slot.stackSize = stackSize;
    runOnMainAndWait([&slot] {
        // The request leaves the slot before the thread exists: once it runs,
        // it lets the next request in, which must not lose its entry to us.
        std::function<void()> mine = std::move(slot.entry);
        slot.entry = nullptr;
        const int64_t stackSize = slot.stackSize;
        createThread(
            [&slot, mine = std::move(mine)] {
                slot.pending.store(false);
                mine();
            },
            stackSize);
    });
}

void startbackgroundprocess(std::function<void()> entry) { createThread(std::move(entry), kBackgroundStackSize); }

void initkvtools() {
    logLine("initkvtools: Start.");
    logLine("initkvtools: End.");
}

}  // namespace zel
