// SPDX-License-Identifier: GPL-3.0-or-later
// Preconditions shared by every text operation, and the two ways output
// leaves the runtime: standard output and the platform window's border.
#include "runtime/text/TextCore.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Utf8.h"
#include "runtime/windows/Geometry.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace zel::text {

void logNotGraphic(std::string_view op) { zel::logLine(std::string(op) + ": Window is not a graphic window."); }

void logNotInitialized(std::string_view op, uint8_t n) {
    zel::logLine(std::string(op) + ": Window #" + std::to_string(n) + " not initialized.");
}

bool usable(const t_Window& w) { return MemoryReady.load() && w.Initialized && w.TextMemoryStart >= 0; }

t_Window* textWindow(uint8_t n, std::string_view op) {
    expectRuntimeLock();
    if (n > 7) {
        logNotGraphic(op);
        return nullptr;
    }
    t_Window& w = WindowTable[n];
    if (!usable(w)) {
        logNotInitialized(op, n);
        return nullptr;
    }
    return &w;
}

t_Window* recordWindow(uint8_t n, std::string_view op) {
    expectRuntimeLock();
    if (n > 7) {
        logNotGraphic(op);
        return nullptr;
    }
    t_Window& w = WindowTable[n];
    if (!MemoryReady.load() || !w.Initialized) {
        logNotInitialized(op, n);
        return nullptr;
    }
    return &w;
}

void writeToStdout(uint32_t code) {
    const std::string bytes = zel::utf8::encode(code);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);  // keeps the text in order with the log lines
}

namespace {
std::atomic<CursorReportHook> cursorReportHook{nullptr};
std::atomic<ScreenSizeHook> sizeReportHook{nullptr};
std::atomic<ScreenSizeHook> screenResizedHook{nullptr};

// The platform window of a text screen that took a new size: its picture's
// frame, the top left corner where it was. Without the runtime lock.
void followResize(const Deferred::Resize& r) {
    const int64_t y = t_WindowPos(r.window, zel::windows::kWindowPosOriginY);
    const int64_t shift = static_cast<int64_t>(r.topShift);
    t_WindowSize(r.window, -1, y - shift, -1, -1);
}
}  // namespace

void Deferred::flush() {
    if (resized) {
        const Resize r = *resized;
        resized.reset();
        // A caller holding the lock cannot wait for the main thread (see below).
        if (zel::runtimeLocksHeld() > 0 && !zel::isMainThread())
            zel::runOnMain([r] { followResize(r); });
        else
            followResize(r);
        if (const ScreenSizeHook hook = screenResizedHook.load()) hook(r.window, r.lines, r.columns);
    }
    if (sizeReport) {
        const Resize r = *sizeReport;
        sizeReport.reset();
        if (const ScreenSizeHook hook = sizeReportHook.load()) hook(r.window, r.lines, r.columns);
    }
    if (report) {
        const CursorReport r = *report;
        report.reset();
        if (const CursorReportHook hook = cursorReportHook.load()) hook(r.window, r.line, r.column);
    }
    if (!border) return;
    const t_RGBColor c = *border;
    zel::WindowRef target = window;
    border.reset();
    window = nullptr;
    if (!target) return;
    auto apply = [target, c] {
        zel::platform().setBackgroundColor(target, zel::RGBA{c.Alpha, c.Red, c.Green, c.Blue});
    };
    // A caller that holds the runtime lock itself cannot wait for the main
    // thread (it renders under that lock): hand the work over without waiting.
    if (zel::runtimeLocksHeld() > 0 && !zel::isMainThread())
        zel::runOnMain(apply);
    else
        zel::onMain(apply);
}

void SetCursorReportHook(CursorReportHook hook) { zel::text::cursorReportHook.store(hook); }
void SetSizeReportHook(ScreenSizeHook hook) { zel::text::sizeReportHook.store(hook); }
void SetScreenResizedHook(ScreenSizeHook hook) { zel::text::screenResizedHook.store(hook); }
}  // namespace zel::text
