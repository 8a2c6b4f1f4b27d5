// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window auto-update worker. It asks the desktop to redraw the view of
// every program window that wants automatic updating, at most once per
// 1000 / RefreshRate ms per window, never window 0 while its view builds an
// image, and only when the window's picture changed since the last request.
// Between passes it sleeps until the next window falls due or a window
// changes, so an idle terminal costs nothing.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

extern std::atomic<bool> AutoUpdateRunning;

void t_WindowAutoUpdateProcess();

namespace zel::render {
// Starts the process on a background worker unless one runs.
void StartAutoUpdate();
// Ends a running process after its current pass. The application never
// does; tests do, and wait with AutoUpdateProcessAlive.
void StopAutoUpdate();
bool AutoUpdateProcessAlive();
// The change count of window n that the last finished redraw request covered.
uint64_t AutoUpdateRequestedCount(uint8_t n);

// The pacing of one process, apart from its thread, so that it can run on any
// clock. Used by one thread at a time.
class AutoUpdatePacer {
public:
    static constexpr int64_t kNothingDue = INT64_MAX;

    // One pass over windows 0 to 7 at the clock's times (absolute
    // milliseconds). True when a redraw was requested.
    bool pass(const std::function<int64_t()>& nowMs);
    // When the next changed window falls due (absolute milliseconds), after
    // the last pass; kNothingDue when no window waits.
    int64_t nextDue() const { return nextDue_; }

private:
    std::array<uint64_t, 8> requested_{};  // change count at the last request
    std::array<int64_t, 8> retryAt_{};     // after a missing view
    int64_t nextDue_ = kNothingDue;
};
}  // namespace zel::render
