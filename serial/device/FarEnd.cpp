// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/FarEnd.h"

#include <map>
#include <mutex>

namespace {

// Keeps one process-wide table of far-end factories by port path, guarded by its mutex.
// Registering a path again replaces its factory, and a lookup returns a copy, so the caller can
// run it without holding the lock.
struct Factories {
    std::mutex mutex;
    std::map<std::string, TamFarEndFactory> byPath;
};
Factories& factories() {
    static auto* f = new Factories;  // outlives ports closing at exit
    return *f;
}

}  // namespace

void TamRegisterFarEnd(const std::string& path, TamFarEndFactory factory) {
    Factories& f = factories();
    std::lock_guard lock(f.mutex);
    f.byPath[path] = std::move(factory);
}

TamFarEndFactory TamFarEndFor(const std::string& path) {
    Factories& f = factories();
    std::lock_guard lock(f.mutex);
    auto it = f.byPath.find(path);
    return it == f.byPath.end() ? TamFarEndFactory{} : it->second;
}
