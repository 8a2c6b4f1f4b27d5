#include "serial/decoder/NativeProtocol.h"

#include "platform/Log.h"
#include "render/Graphics.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"

namespace {
constexpr uint8_t kGraphicsWindow = 1;
constexpr int64_t kWhite = 15;
} // namespace

std::pair<int64_t, int64_t> s_SerialDecode2x12bit(uint32_t bytes) {
    const int64_t a = (bytes >> 24) & 0xFF, b = (bytes >> 16) & 0xFF;
    const int64_t c = (bytes >> 8) & 0xFF, d = bytes & 0xFF;
    if (a < 32 || b < 32 || c < 32 || d < 32) {
        zel::logLine("s_SerialDecode2x12bit: Bit sequence is not valid.");
        return {0, 0};
    }
    // 0x21202521 gives (69, 1): 1 * 64 + 5 and 0 * 64 + 1.
    return {(d - 32) * 64 + (c - 32), (b - 32) * 64 + (a - 32)};
}

void NativeGraphicsWindow(int64_t width, int64_t height) {
    if (width != 0 && height != 0) {
        t_InitWindow(kGraphicsWindow, 4, true, width, height, 0, 0, EmptyFont, true);
        t_WindowTitle(kGraphicsWindow, "ZelTerminal Grafikfenster");
        t_WindowFront(kGraphicsWindow);
    } else {
        g_ClearScreen(kGraphicsWindow, 0, -1);
    }
    t_Color(kGraphicsWindow, kWhite);
}

void NativeDrawingColour(uint8_t colour) { t_Color(kGraphicsWindow, static_cast<int64_t>(colour % 16)); }

void NativePlot(int64_t x, int64_t y) { g_Plot(kGraphicsWindow, x, y); }

void NativeLineTo(int64_t x, int64_t y) { g_LineTo(kGraphicsWindow, x, y); }
