// SPDX-License-Identifier: GPL-3.0-or-later
// Window pictures and graphics primitives, beside the cost of copying the
// picture's bytes once.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "render/Graphics.h"
#include "render/WindowImage.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The start-up configuration: window 0 at 1280 x 800 x 24 bits with a
// 16 x 32 font, window 1 at 640 x 400 x 4 bits; window 0 visible.
void startRuntime() {
    // The initialiser of a local static runs once, so the benchmarks here share one set-up and
    // later calls cost next to nothing.
    static bool started = [] {
        // Static because installPlatform() is given its address, and the desktop must outlive this
        // initialiser.
        static zel::HeadlessPlatform desktop;
        zel::installPlatform(&desktop);
        zel::LogCapture quiet(true);
        t_Font font;
        font.Format = kFontFormatGrey;
        font.End = 255;
        font.Width = 16;
        font.Height = 32;
        // 256 glyphs of 16 x 32 pixels at one byte each, 131,072 bytes, all without ink.
        font.Data.assign(256 * 16 * 32, 0);
        t_InitWindow(0, 24, true, 1280, 800, 16, 16, font, true);
        t_InitWindow(1, 4, true, 640, 400, 16, 16, EmptyFont, true);
        RuntimeGuard guard;
        WindowTable[0].Visible = true;
        // MemoryEnd is itself part of the window, hence <=. The cast keeps the low byte, so
        // address 40 gets 280 - 256 = 24, and neighbouring bytes differ.
        for (int64_t a = WindowTable[0].MemoryStart; a <= WindowTable[0].MemoryEnd; ++a)
            Memory[a] = static_cast<uint8_t>(a * 7);
        WindowTable[1].TextColor = 0x9F;
        return true;
    }();
    (void)started;
}

// Counted at four bytes a pixel although the window is 24 bits deep; the picture and the memcpy
// floor both use this figure, so their rates compare directly.
constexpr int64_t kPictureBytes = 1280 * 800 * 4;  // 4,096,000

// The picture is requested anew in each pass and its reference dropped at the end of it, so the
// cost of obtaining it is part of the time.
void BM_WindowImage_Depth24(benchmark::State& state) {
    startRuntime();
    for (auto _ : state) {
        zel::render::ImageRef image = t_WindowImage(0);
        benchmark::DoNotOptimize(image->pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPictureBytes);
}
BENCHMARK(BM_WindowImage_Depth24)->Unit(benchmark::kMicrosecond);

// Filling both vectors beforehand touches their memory, which keeps first-use page faults out of
// the timed copies.
void BM_Floor_Memcpy_4096000(benchmark::State& state) {
    std::vector<uint8_t> from(kPictureBytes, 1), to(kPictureBytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPictureBytes);
}
BENCHMARK(BM_Floor_Memcpy_4096000)->Unit(benchmark::kMicrosecond);

// Walks window 1 row by row: after (639, 0) comes (0, 1), and after (639, 399) it starts again at
// (0, 0), so every point stays inside the 640 x 400 window.
void BM_Plot(benchmark::State& state) {
    startRuntime();
    int64_t x = 0, y = 0;
    for (auto _ : state) {
        g_Plot(1, x, y);
        if (++x == 640) {
            x = 0;
            if (++y == 400) y = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Plot);

void BM_Line(benchmark::State& state) {
    startRuntime();
    // A diagonal across window 1: 640 steps, 641 points.
    for (auto _ : state) g_Line(1, 0, 0, 639, 399);
    state.SetItemsProcessed(state.iterations() * 641);
}
BENCHMARK(BM_Line)->Unit(benchmark::kMicrosecond);

}  // namespace
