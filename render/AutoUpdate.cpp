// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/AutoUpdate.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Threads.h"
#include "platform/Time.h"
#include "runtime/windows/Blink.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowChanges.h"
#include "runtime/windows/WindowSnapshot.h"

#include <algorithm>
#include <chrono>
#include <string>

using zel::render::AutoUpdatePacer;

std::atomic<bool> AutoUpdateRunning{false};

namespace {

std::atomic<bool> processAlive{false};
std::array<std::atomic<uint64_t>, 8> requestedCounts{};

// While window 0's view builds an image its request waits; the view does not
// signal the end, so look again this soon.
constexpr int64_t kBlankingRetryMs = 1;
// A sleep never lasts longer than the longest possible interval.
constexpr int64_t kLongestSleepMs = 1000;
// Blinking text is shown half a second and hidden half a second.
constexpr int64_t kBlinkHalfMs = 500;

}  // namespace

namespace zel::render {
bool AutoUpdatePacer::pass(const std::function<int64_t()>& nowMs) {
    bool redrawn = false;
    nextDue_ = kNothingDue;
    auto waitFor = [&](int64_t when) { nextDue_ = std::min(nextDue_, when); };
    for (uint8_t n = 0; n < 8; ++n) {
        const windows::WindowSnapshot p = windows::SnapshotWindow(n);
        // A rate of zero or below has no interval: such a window is not updated.
        if (!p.Initialized || !p.AutoUpdate || p.RefreshRate <= 0) continue;
        const uint64_t count = windows::WindowChangeCount(n);
        if (count == requested_[n]) continue;
        const int64_t now = nowMs();
        if (!p.VerticalBlank) {
            waitFor(now + kBlankingRetryMs);
            continue;
        }
        const int64_t interval = 1000 / p.RefreshRate;
        // A clock set back makes the window due at once instead of never.
        // Unsigned: the difference of any two times, without overflow.
        if (now >= p.UpdateStarted &&
            static_cast<uint64_t>(now) - static_cast<uint64_t>(p.UpdateStarted) < static_cast<uint64_t>(interval)) {
            waitFor(p.UpdateStarted + interval);
            continue;
        }
        if (now < retryAt_[n]) {
            waitFor(retryAt_[n]);
            continue;
        }
        zel::ViewRef view = t_ViewOf(n);
        if (!view) {
            zel::logLine("t_WindowAutoUpdateProcess: Window #" + std::to_string(n) +
                         " view is nil, resource undefined.");
            retryAt_[n] = now + std::max<int64_t>(interval, 1);
            waitFor(retryAt_[n]);
            continue;
        }
        {
            RuntimeGuard guard;
            WindowTable[n].UpdateStarted = nowMs();
        }
        requested_[n] = count;
        zel::onMain([view] { zel::platform().setNeedsDisplay(view); });
        requestedCounts[n].store(count);
        redrawn = true;
    }
    return redrawn;
}
}  // namespace zel::render

void t_WindowAutoUpdateProcess() {
    zel::logLine("t_WindowAutoUpdateProcess: Start.");
    if (zel::currentThreadNumber() > 2) zel::nameCurrentThread("t_WindowAutoUpdate");
    AutoUpdateRunning.store(true);
    AutoUpdatePacer pacer;
    int64_t nextBlink = 0;
    bool wasBlinking = false;
    while (MemoryReady.load()) {
        // Read before the pass: a change made during the pass ends the wait at once.
        const uint64_t seen = zel::windows::WindowChangeGeneration();
        const bool blinking = zel::windows::Blinking();
        // Text that starts blinking is shown its first half second.
        if (blinking && !wasBlinking) nextBlink = zel::absoluteMilliseconds() + kBlinkHalfMs;
        wasBlinking = blinking;
        if (blinking && zel::absoluteMilliseconds() >= nextBlink) {
            zel::windows::FlipBlinking();
            nextBlink = zel::absoluteMilliseconds() + kBlinkHalfMs;
        }
        const bool redrawn = pacer.pass(zel::absoluteMilliseconds);
        if (!MemoryReady.load() || !AutoUpdateRunning.load()) break;
        if (redrawn) continue;
        const auto after = [](int64_t when) {
            const int64_t ms = std::clamp<int64_t>(when - zel::absoluteMilliseconds(), 0, kLongestSleepMs);
            return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        };
        if (pacer.nextDue() == AutoUpdatePacer::kNothingDue) {
            if (blinking)
                zel::windows::WaitForWindowChangeUntil(seen, after(nextBlink), AutoUpdateRunning);
            else
                zel::windows::WaitForWindowChange(seen, AutoUpdateRunning);
        } else {
            // A window is waiting for its interval: further changes cannot make
            // it due sooner, so they do not wake this sleep.
            const int64_t due = blinking ? std::min(pacer.nextDue(), nextBlink) : pacer.nextDue();
            zel::windows::SleepUntil(after(due), AutoUpdateRunning);
        }
        if (!AutoUpdateRunning.load()) break;
    }
    AutoUpdateRunning.store(false);
    zel::logLine("t_WindowAutoUpdateProcess: End.");
}

namespace zel::render {
void StartAutoUpdate() {
    if (processAlive.exchange(true)) return;
    zel::startbackgroundprocess([] {
        t_WindowAutoUpdateProcess();
        processAlive.store(false);
    });
}

void StopAutoUpdate() {
    AutoUpdateRunning.store(false);
    windows::WakeChangeWaiters();
}

bool AutoUpdateProcessAlive() { return processAlive.load(); }

uint64_t AutoUpdateRequestedCount(uint8_t n) { return n > 7 ? 0 : requestedCounts[n].load(); }
}  // namespace zel::render
