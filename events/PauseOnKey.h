#pragma once
#include <cstdint>

// Holds output while the newest queued key is `value` (control-S), until the
// next key or a change in the number of queued menu events.
void t_PauseOnKey(int64_t value, bool wait);
