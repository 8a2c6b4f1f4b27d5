// SPDX-License-Identifier: GPL-3.0-or-later
// Preconditions shared by every text operation, and the two ways output
// leaves the runtime: standard output and the platform window's border.
#include "runtime/text/TextCore.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Utf8.h"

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
}  // namespace

void Deferred::flush() {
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
}  // namespace zel::text
