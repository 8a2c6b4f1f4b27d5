#include "platform/Threads.h"

#include "platform/Log.h"

#include <pthread.h>

#include <array>
#include <atomic>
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
} // namespace

void registerMainThread() { threadNumber = 1; }

int64_t currentThreadNumber() { return assignNumber(); }

void nameCurrentThread(const std::string& name) {
    threadName = name;
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

std::string currentThreadName() { return threadName; }

void startprocess(std::function<void()> entry, int64_t stackSize) {
    auto* request = new StartRequest{std::move(entry), nextNumber.fetch_add(1)};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize > 0) pthread_attr_setstacksize(&attr, static_cast<size_t>(stackSize));
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, threadMain, request);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete request;
        std::fprintf(stderr, "startprocess: cannot create thread (%d)\n", rc);
        std::abort();
    }
}

void startbackgroundprocess(std::function<void()> entry) {
    startprocess(std::move(entry), 8 * 1024 * 1024);
}

const char HexDigits[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                            '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

namespace {
constexpr std::array<int, 256> makeHexValues() {
    std::array<int, 256> values{};
    for (int& v : values) v = -1;
    for (int d = 0; d < 10; ++d) values['0' + d] = d;
    for (int d = 0; d < 6; ++d) values['A' + d] = values['a' + d] = 10 + d;
    return values;
}
} // namespace

const std::array<int, 256> HexValues = makeHexValues();

void initkvtools() {
    logLine("initkvtools: Start.");
    logLine("initkvtools: End.");
}

} // namespace zel
