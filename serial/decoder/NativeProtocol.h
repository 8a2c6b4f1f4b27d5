#pragma once
// The native protocol's coordinate encoding and its graphics commands on
// window 1.
#include <cstdint>
#include <utility>

// Four argument bytes A B C D (D in the low byte) carry (first, second):
// first = (D - 32) * 64 + (C - 32), second = (B - 32) * 64 + (A - 32).
// Any byte below 32 is logged and gives (0, 0).
std::pair<int64_t, int64_t> s_SerialDecode2x12bit(uint32_t bytes);

// ESC Ctrl-G: a graphics window of that size, or clearing it when a size is 0.
void NativeGraphicsWindow(int64_t width, int64_t height);
// ESC Ctrl-C: the drawing colour.
void NativeDrawingColour(uint8_t colour);
// ESC Ctrl-P and ESC Ctrl-L.
void NativePlot(int64_t x, int64_t y);
void NativeLineTo(int64_t x, int64_t y);
