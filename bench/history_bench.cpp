// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal window's history: drawing a view scrolled back over 43 lines
// of it (each line's cells drawn into the view's picture), searching 100,000
// lines for a word that is not there (every line looked at), and what
// 100,000 lines of 80 cells cost in resident memory.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "render/WindowImage.h"
#include "runtime/text/HistoryView.h"
#include "runtime/text/NativeCodes.h"
#include "runtime/text/Text.h"
#include "runtime/windows/CellWord.h"
#include "runtime/windows/History.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int64_t kColumns = 80, kRows = 43;

t_Font benchFont() {
    t_Font f;
    f.Format = kFontFormatGrey;
    f.End = 255;
    f.Width = 16;
    f.Height = 32;
    f.Data.resize(256 * 16 * 32);
    for (size_t k = 0; k < f.Data.size(); ++k) f.Data[k] = static_cast<uint8_t>(k * 37 + k / 512);
    return f;
}

// Window 0 of 80 x 43 cells of 16 x 32 at 24 bits, shown.
void openWindow(int64_t rows) {
    static zel::HeadlessPlatform desktop;
    static const t_Font font = benchFont();
    zel::installPlatform(&desktop);
    zel::LogCapture quiet(true);
    t_InitWindow(0, 24, true, kColumns * 16, rows * 32, 16, 16, font, true);
    RuntimeGuard guard;
    WindowTable[0].Visible = true;
}

// `lines` lines of 79 characters scrolled into the history, in changing
// colours; bold ones store a word per cell as well.
void fillHistory(int64_t lines, uint8_t rendition) {
    zel::text::SetHistoryLines(lines);
    zel::text::ClearHistory();
    const uint8_t setRendition[] = {kCtrlEscape, kEscRendition, rendition};
    t_Print(0, std::span<const uint8_t>(setRendition));
    std::string line(79, ' ');
    for (int64_t i = 0; i < lines + kRows; ++i) {
        for (size_t c = 0; c < line.size(); ++c) line[c] = static_cast<char>(33 + (i * 7 + c) % 94);
        t_Color(0, 1 + i % 15, 0);
        t_Print(0, line + "\r");
    }
}

void BM_HistoryViewDraw(benchmark::State& state) {
    openWindow(kRows);
    fillHistory(zel::windows::History::kDefaultLines, static_cast<uint8_t>(state.range(0)));
    const zel::render::ImageRef picture = t_WindowImage(0);
    for (auto _ : state) {
        const int64_t back = zel::text::DrawScrolledBack(0, 5000, picture->pixels(), picture->Width, picture->Height);
        benchmark::DoNotOptimize(back);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "bold" : "plain");
}
BENCHMARK(BM_HistoryViewDraw)->Arg(0)->Arg(kRenditionBold)->Unit(benchmark::kMillisecond);

void BM_HistorySearch(benchmark::State& state) {
    openWindow(25);
    fillHistory(zel::windows::History::kMostLines, 0);
    const std::u32string word = U"Zeitstempel";  // in no line: every line is looked at
    for (auto _ : state) {
        const zel::text::ViewMatch m = zel::text::FindInView(word, true, -1, 0, true);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_HistorySearch)->Unit(benchmark::kMillisecond);

int64_t residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return 0;
}

// Resident memory that 100,000 kept lines of 80 cells add (MiB), plain and
// bold (a word per cell).
void BM_HistoryMemory(benchmark::State& state) {
    openWindow(25);
    for (auto _ : state) {
        zel::text::SetHistoryLines(0);
        const int64_t before = residentKiB();
        fillHistory(zel::windows::History::kMostLines, static_cast<uint8_t>(state.range(0)));
        state.counters["MiB"] = static_cast<double>(residentKiB() - before) / 1024.0;
    }
    zel::text::SetHistoryLines(0);
    state.SetLabel(state.range(0) ? "bold" : "plain");
}
BENCHMARK(BM_HistoryMemory)->Arg(0)->Arg(kRenditionBold)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
