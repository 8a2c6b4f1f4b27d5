#include "events/PauseOnKey.h"

// Placeholder until the event queues exist.
void t_PauseOnKey(int64_t, bool) {}
