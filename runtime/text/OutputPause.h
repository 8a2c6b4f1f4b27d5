// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Control-S holds text output. The queue of typed keys lives above the text
// runtime, so the events hand printing this hook when the queue comes to be;
// without it printing never pauses, as no key can ask it to.
#include <atomic>
#include <cstdint>

namespace zel::text {
// keyPending: set while a typed key is queued. pause(key, wait): holds output
// while the newest queued key is `key` (t_PauseOnKey).
void InstallOutputPause(const std::atomic<bool>* keyPending, void (*pause)(int64_t key, bool wait));
}  // namespace zel::text
