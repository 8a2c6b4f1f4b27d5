// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/text/OutputPause.h"

#include "runtime/text/TextCore.h"

namespace {
// Links printing to the key queue through two atomics: printing polls one between characters and
// calls the other, with the runtime lock released, to wait.
std::atomic<const std::atomic<bool>*> keyPendingFlag{nullptr};
std::atomic<void (*)(int64_t, bool)> pauseAction{nullptr};
}  // namespace

namespace zel::text {
void InstallOutputPause(const std::atomic<bool>* keyPending, void (*pause)(int64_t, bool)) {
    // Stored before the flag, so a thread that sees the flag also finds the action.
    pauseAction.store(pause);
    keyPendingFlag.store(keyPending);
}

bool outputKeyPending() {
    const std::atomic<bool>* flag = keyPendingFlag.load(std::memory_order_acquire);
    return flag && flag->load();
}

void pauseOutputOnKey(int64_t key) {
    if (void (*pause)(int64_t, bool) = pauseAction.load()) pause(key, true);
}

}  // namespace zel::text
