// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Graphics.h"

#include "platform/Log.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using zel::windows::MarkWindowChanged;

namespace {

constexpr t_RGBColor kOpaqueBlack{255, 0, 0, 0};

// The first of the common checks, made before taking the lock.
bool graphicWindow(const char* op, uint8_t n) {
    if (n <= 7) return true;
    zel::logLine(std::string(op) + ": Window is not a graphic window.");
    return false;
}

// The second common check; call with the runtime lock held.
bool initialized(const char* op, uint8_t n) {
    // MemoryReady comes first, so the window table is not consulted until the runtime memory is
    // up.
    if (MemoryReady.load(std::memory_order_relaxed) && WindowTable[n].Initialized) return true;
    zel::logLine(std::string(op) + ": Graphic window #" + std::to_string(n) + " not initialized.");
    return false;
}

// The sum is formed as int, so three full channels do not wrap at 255; the division cuts, so pure
// red (255, 0, 0) gives 85.
uint8_t grey(const t_RGBColor& c) { return static_cast<uint8_t>((c.Red + c.Green + c.Blue) / 3); }

// One point of a checked window, with the lock held. Points outside the
// picture are dropped and leave the graphics position alone.
inline void plot(t_Window& w, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= w.Width || y >= w.Height) return;
    uint8_t* m = Memory + w.MemoryStart;
    const t_RGBColor& c = w.RGBColor;
    switch (w.BitDepth) {
    case 1: {
        uint8_t* p = m + y * (w.Width / 8) + x / 8;
        // The leftmost pixel is the highest bit: x = 10 lies in byte 1 with mask 0x80 >> 2 = 0x20.
        // The text colour decides here, not RGBColor: 144 and above (high nibble 9 to 15) sets the
        // bit, anything lower clears it.
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        *p = w.TextColor >= 144 ? *p | bit : *p & ~bit;
        break;
    }
    case 4: {
        uint8_t* p = m + y * (w.Width / 2) + x / 2;
        // Two pixels share a byte, the even x in the high nibble, and the neighbour's nibble must
        // survive. With TextColor 0xA3, fg is 0xA0: an even x stores it as it is, an odd x stores
        // 0x0A in the low nibble.
        const uint8_t fg = w.TextColor & 0xF0;
        *p = (x & 1) ? (*p & 0xF0) | fg >> 4 : (*p & 0x0F) | fg;
        break;
    }
    case 8: m[y * w.Width + x] = grey(c); break;
    case 16: {
        uint8_t* p = m + 2 * (y * w.Width + x);
        p[0] = c.Alpha;
        p[1] = grey(c);
        break;
    }
    case 24: {
        uint8_t* p = m + 3 * (y * w.Width + x);
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
        break;
    }
    case 32: {
        uint8_t* p = m + 4 * (y * w.Width + x);
        p[0] = c.Alpha;
        p[1] = c.Red;
        p[2] = c.Green;
        p[3] = c.Blue;
        break;
    }
    default: zel::logLine("g_Plot: Illegal bit depth (" + std::to_string(w.BitDepth) + ")."); break;
    }
    // A line that leaves the picture therefore ends with the position at its last point inside,
    // and the next g_LineTo continues from there.
    w.PositionX = x;
    w.PositionY = y;
}

// Adds 0.5 and cuts toward zero, the rounding of the line's points. A value
// that no picture could hold gives -1, which is dropped like any point outside.
template <class Float>
inline int64_t roundedPoint(Float v) {
    v += Float(0.5);
    return v > Float(-1) && v < Float(1e15) ? static_cast<int64_t>(v) : -1;
}

// Lines of up to this many steps are walked point by point as drawn by hand;
// a longer one can only be one that reaches far outside the picture.
constexpr int64_t kStepsWalked = int64_t{1} << 20;

// The points 0..steps-1 of a line too long to walk: only the stretch that can
// round into the picture is computed, each point straight from its index, so
// the work is bounded by the picture's size however far the ends lie.
void farLine(t_Window& w, int64_t x1, int64_t y1, __int128 dx, __int128 dy, __int128 steps) {
    using Float = long double;
    const Float n = static_cast<Float>(steps);
    const Float sx = static_cast<Float>(dx) / n, sy = static_cast<Float>(dy) / n;
    Float lo = 0, hi = n - 1;
    // Keeps the indices k whose start + k * step rounds into 0..size-1, with a
    // margin of two points for the rounding of the bounds themselves.
    auto keep = [&](Float start, Float step, int64_t size) {
        if (step == 0) {
            if (!(start + Float(0.5) > -1 && start + Float(0.5) < Float(size))) hi = -1;
            return;
        }
        Float a = (Float(-1.5) - start) / step, b = (Float(size) - Float(0.5) - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, std::floor(a) - 2);
        hi = std::min(hi, std::ceil(b) + 2);
    };
    keep(static_cast<Float>(x1), sx, w.Width);
    keep(static_cast<Float>(y1), sy, w.Height);
    if (!(lo <= hi)) return;
    // One of the two steps is a whole pixel, so the stretch is no longer than the picture.
    const int64_t count = static_cast<int64_t>(std::min(hi - lo, Float(w.Width + w.Height + 8)));
    for (int64_t i = 0; i <= count; ++i) {
        const Float k = lo + Float(i);
        plot(w, roundedPoint(x1 + k * sx), roundedPoint(y1 + k * sy));
    }
}

// n interpolated points from (x1, y1), rounded by adding 0.5 and cutting
// toward zero, then the exact end point: n + 1 points in all.
void line(t_Window& w, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const __int128 dx = __int128{x2} - x1, dy = __int128{y2} - y1;
    const __int128 steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    if (steps < 1) {
        plot(w, x2, y2);
        return;
    }
    if (steps > kStepsWalked) {
        farLine(w, x1, y1, dx, dy, steps);
        plot(w, x2, y2);
        return;
    }
    const int64_t n = static_cast<int64_t>(steps);
    const double sx = static_cast<double>(dx) / static_cast<double>(n);
    const double sy = static_cast<double>(dy) / static_cast<double>(n);
    double fx = static_cast<double>(x1), fy = static_cast<double>(y1);
    for (int64_t i = 1; i < n; ++i) {
        plot(w, roundedPoint(fx), roundedPoint(fy));
        fx += sx;
        fy += sy;
    }
    plot(w, roundedPoint(fx), roundedPoint(fy));
    plot(w, x2, y2);
}

// Fills `count` bytes with a repeated pixel of `size` bytes.
void fillPattern(uint8_t* p, int64_t count, const uint8_t* pixel, int64_t size) {
    if (count <= 0) return;
    int64_t done = std::min(size, count);
    std::memcpy(p, pixel, static_cast<size_t>(done));
    while (done < count) {
        // The filled part is copied onto the space behind it and so doubles each time: 12 bytes of
        // a 3-byte pixel grow 3, 6, 12. A chunk is never longer than what is already filled, so
        // source and target do not overlap, as memcpy requires.
        const int64_t chunk = std::min(done, count - done);
        std::memcpy(p + done, p, static_cast<size_t>(chunk));
        done += chunk;
    }
}

}  // namespace

void g_Plot(uint8_t n, int64_t x, int64_t y) {
    if (!graphicWindow("g_Plot", n)) return;
    RuntimeGuard guard;
    if (!initialized("g_Plot", n)) return;
    plot(WindowTable[n], x, y);
    MarkWindowChanged(n);
}

void g_Line(uint8_t n, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (!graphicWindow("g_Line", n)) return;
    RuntimeGuard guard;
    if (!initialized("g_Line", n)) return;
    line(WindowTable[n], x1, y1, x2, y2);
    MarkWindowChanged(n);
}

void g_LineTo(uint8_t n, int64_t x, int64_t y) {
    if (!graphicWindow("g_LineTo", n)) return;
    RuntimeGuard guard;
    if (!initialized("g_LineTo", n)) return;
    t_Window& w = WindowTable[n];
    line(w, w.PositionX, w.PositionY, x, y);
    MarkWindowChanged(n);
}

void g_ClearScreen(uint8_t n, int64_t colour, int64_t rows) {
    if (!graphicWindow("g_ClearScreen", n)) return;
    RuntimeGuard guard;
    if (!initialized("g_ClearScreen", n)) return;
    const t_Window& w = WindowTable[n];
    if (w.Width <= 0 || w.Height <= 0) return;
    const int64_t r = rows >= 1 && rows <= w.Height ? rows : w.Height;
    const t_RGBColor c = t_PaletteColor(colour);
    uint8_t* m = Memory + w.MemoryStart;
    switch (w.BitDepth) {
    case 1: std::memset(m, colour != 0 ? 0xFF : 0x00, static_cast<size_t>(r * (w.Width / 8))); break;
    case 4: std::memset(m, static_cast<int>((colour & 15) * 17), static_cast<size_t>(r * (w.Width / 2))); break;
    case 8: std::memset(m, grey(c), static_cast<size_t>(r * w.Width)); break;
    case 16: {
        const uint8_t pixel[] = {255, grey(c)};
        fillPattern(m, r * w.Width * 2, pixel, 2);
        break;
    }
    case 24: {
        const uint8_t pixel[] = {c.Red, c.Green, c.Blue};
        fillPattern(m, r * w.Width * 3, pixel, 3);
        break;
    }
    case 32: {
        const uint8_t pixel[] = {255, c.Red, c.Green, c.Blue};
        fillPattern(m, r * w.Width * 4, pixel, 4);
        break;
    }
    default: break;
    }
    MarkWindowChanged(n);
}

// Depths 1 and 4 go back through the palette, where a set single bit reads as colour 15. Depths 8
// and 24 store no alpha and report 0, whereas a refused read or a point outside the picture
// returns black with alpha 255.
t_RGBColor g_Scrn(uint8_t n, int64_t x, int64_t y) {
    if (!graphicWindow("g_Scrn", n)) return kOpaqueBlack;
    RuntimeGuard guard;
    if (!initialized("g_Scrn", n)) return kOpaqueBlack;
    const t_Window& w = WindowTable[n];
    if (x < 0 || y < 0 || x >= w.Width || y >= w.Height) return kOpaqueBlack;
    const uint8_t* m = Memory + w.MemoryStart;
    switch (w.BitDepth) {
    case 1: return t_PaletteColor(m[y * (w.Width / 8) + x / 8] & (0x80 >> (x & 7)) ? 15 : 0);
    case 4: {
        const uint8_t b = m[y * (w.Width / 2) + x / 2];
        return t_PaletteColor((x & 1) ? b & 15 : b >> 4);
    }
    case 8: {
        const uint8_t v = m[y * w.Width + x];
        return {0, v, v, v};
    }
    case 16: {
        const uint8_t* p = m + 2 * (y * w.Width + x);
        return {p[0], p[1], p[1], p[1]};
    }
    case 24: {
        const uint8_t* p = m + 3 * (y * w.Width + x);
        return {0, p[0], p[1], p[2]};
    }
    case 32: {
        const uint8_t* p = m + 4 * (y * w.Width + x);
        return {p[0], p[1], p[2], p[3]};
    }
    default: return kOpaqueBlack;
    }
}
