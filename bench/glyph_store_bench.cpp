// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a glyph beside drawing one (BM_PrintSymbol_Depth24 of
// text_bench.cpp): a cell of the window font, a cell of the bold face, a
// glyph of a page and a wide one, all pages already read.
#include "runtime/windows/GlyphStore.h"
#include "support/TestFonts.h"

#include <benchmark/benchmark.h>

using zel::windows::GlyphPage;

namespace {

using zel::windows::Face;
using zel::windows::GlyphStore;

constexpr int64_t kW = 16, kH = 32;

std::optional<GlyphPage> madePage(const std::string& name) {
    GlyphPage p;
    const bool wide = name.find(" wide") != std::string::npos;
    unsigned page = 0;
    std::sscanf(name.c_str(), "%*s %*s U+%x", &page);
    p.FirstCodePoint = page << 8;
    p.Cells = wide ? 2 : 1;
    p.Width = p.Cells * kW;
    p.Height = kH;
    p.Present.fill(0xFF);
    p.Data.assign(static_cast<size_t>(256 * p.Width * p.Height), 7);
    return p;
}

void BM_GlyphStore_Lookup(benchmark::State& state) {
    static const t_Font font = zel::testfonts::evenFont(kW, kH, 9);
    GlyphStore store(madePage);
    struct Ask {
        Face face;
        char32_t cp;
        bool wide;
    };
    constexpr Ask kAsks[] = {{Face::Regular, U'A', false},
                             {Face::Bold, U'A', false},
                             {Face::Regular, U'\u03A9', false},
                             {Face::Regular, U'\u4E2D', true}};
    const Ask ask = kAsks[state.range(0)];
    for (auto _ : state) {
        const zel::windows::Glyph g = store.glyph(font, ask.face, ask.cp, ask.wide);
        benchmark::DoNotOptimize(g.coverage);
    }
}
BENCHMARK(BM_GlyphStore_Lookup)->DenseRange(0, 3);

}  // namespace
