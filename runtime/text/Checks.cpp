// Preconditions shared by every text operation, and the two ways output
// leaves the runtime: standard output and the platform window's border.
#include "runtime/text/TextCore.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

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
    char buf[4];
    size_t len;
    if (code < 0x80) {
        buf[0] = static_cast<char>(code);
        len = 1;
    } else if (code < 0x800) {
        buf[0] = static_cast<char>(0xC0 | code >> 6);
        buf[1] = static_cast<char>(0x80 | (code & 0x3F));
        len = 2;
    } else if (code < 0x10000) {
        buf[0] = static_cast<char>(0xE0 | code >> 12);
        buf[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (code & 0x3F));
        len = 3;
    } else {
        buf[0] = static_cast<char>(0xF0 | (code >> 18 & 0x07));
        buf[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        buf[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        buf[3] = static_cast<char>(0x80 | (code & 0x3F));
        len = 4;
    }
    std::fwrite(buf, 1, len, stdout);
    std::fflush(stdout);  // keeps the text in order with the log lines
}

void Deferred::flush() {
    if (!border) return;
    const t_RGBColor c = *border;
    zel::WindowRef target = window;
    border.reset();
    window = nullptr;
    if (!target) return;
    auto apply = [target, c] { zel::platform().setBackgroundColor(target, zel::RGBA{c.Alpha, c.Red, c.Green, c.Blue}); };
    // A caller that holds the runtime lock itself cannot wait for the main
    // thread (it renders under that lock): hand the work over without waiting.
    if (zel::runtimeLocksHeld() > 0 && !zel::isMainThread())
        zel::runOnMain(apply);
    else
        zel::onMain(apply);
}

} // namespace zel::text
