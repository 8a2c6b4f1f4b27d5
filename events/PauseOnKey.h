// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

inline constexpr int64_t kPauseKeyValue = 19;  // control-S

// Holds output while the newest queued key is `value` (control-S): drops all
// queued keys and, with `wait`, sleeps until the next key (which is taken
// and discarded) or a change in the number of queued menu events.
// Program thread only. Waiting needs the main thread to deliver keys, so it
// must not be called while holding RuntimeGuard; it aborts if it would wait
// with a runtime lock held.
void t_PauseOnKey(int64_t value, bool wait);

// Whether output is held by control-S now, waiting for the key that ends it.
bool OutputHeldOnKey();
