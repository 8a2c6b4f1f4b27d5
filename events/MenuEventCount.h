// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number of queued menu events, as the pause on control-S needs it. The
// menu queue installs its counter here; until then the count is 0.
#include <cstddef>
#include <functional>

namespace zel::events {
void SetMenuEventCounter(std::function<size_t()> counter);  // empty restores 0
size_t MenuEventCount();
}  // namespace zel::events
