// SPDX-License-Identifier: GPL-3.0-or-later
// Text output beside its floors: one glyph against the least work of any
// exact drawing (one table look-up per pixel), a scroll against one block
// move of the text area, and printing lines against both.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "runtime/text/Text.h"
#include "runtime/windows/CellWord.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"
#include "support/TestFonts.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphWidth = 16, kGlyphHeight = 32, kCellBytes = kGlyphWidth * kGlyphHeight;

// 16 x 32 grey cells with ink of every coverage value.
t_Font inkFont() {
    return zel::testfonts::greyFont(kGlyphWidth, kGlyphHeight, zel::testfonts::kAllCodes,
                                    [](size_t k) { return k / kCellBytes * 3 + k % kCellBytes; });
}

// Window 0 of the terminal: 80 x 25 cells at 24 bits. Set up afresh by each
// benchmark, since other benchmarks of this binary use window 0 too.
void openWindow0() {
    static zel::HeadlessPlatform desktop;
    static const t_Font font = inkFont();
    zel::installPlatform(&desktop);
    zel::LogCapture quiet(true);
    t_InitWindow(0, 24, true, 1280, 800, 16, 16, font, true);
}

void BM_Floor_GlyphLookup_1536(benchmark::State& state) {
    const t_Font font = inkFont();
    const uint8_t* coverage = font.Data.data() + 'A' * kCellBytes;
    uint8_t table[256 * 3];
    for (int a = 0; a < 256; ++a) {
        table[3 * a] = 0;
        table[3 * a + 1] = static_cast<uint8_t>(a);
        table[3 * a + 2] = static_cast<uint8_t>(255 - a);
    }
    std::vector<uint8_t> pixels(kCellBytes * 3);
    for (auto _ : state) {
        uint8_t* out = pixels.data();
        for (int i = 0; i < kCellBytes; ++i, out += 3) {
            const uint8_t* c = table + 3 * coverage[i];
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_GlyphLookup_1536);

void BM_PrintSymbol_Depth24(benchmark::State& state) {
    openWindow0();
    for (auto _ : state) {
        t_PrintSymbol(0, 'A', 0xC0, 10, 10);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrintSymbol_Depth24);

// The pixels of text lines 2..25 moved up by one line: 24 x 122,880 bytes.
constexpr size_t kLineBytes = 1280 * 32 * 3, kScrollBytes = 24 * kLineBytes;

void BM_Floor_Memmove_2949120(benchmark::State& state) {
    std::vector<uint8_t> picture(kScrollBytes + kLineBytes, 7);
    for (auto _ : state) {
        std::memmove(picture.data(), picture.data() + kLineBytes, kScrollBytes);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_Memmove_2949120)->Unit(benchmark::kMicrosecond);

void BM_ScrollUp_Window0(benchmark::State& state) {
    openWindow0();
    for (auto _ : state) {
        t_ScrollUp(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollUp_Window0)->Unit(benchmark::kMicrosecond);

// The same the other way (a reverse line feed at the top line): the picture
// lags as it does going up, so it should cost what a scroll up costs.
void BM_ScrollDown_Window0(benchmark::State& state) {
    openWindow0();
    for (auto _ : state) {
        t_ScrollDown(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollDown_Window0)->Unit(benchmark::kMicrosecond);

// A far end's "CSI 65535 S" and "CSI 65535 T": the whole window up and down
// by more than it holds, each as one move.
void BM_ScrollUpAndDownPastTheWindow_Window0(benchmark::State& state) {
    openWindow0();
    const std::vector<uint8_t> codes = {kCtrlEscape, kEscScrollRegionUp, 255, kCtrlEscape, kEscScrollRegionDown, 255};
    for (auto _ : state) {
        t_Print(0, std::span<const uint8_t>(codes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollUpAndDownPastTheWindow_Window0)->Unit(benchmark::kMicrosecond);

// The scrolls of full-screen programs beside the whole window's, each with
// its picture brought up to date (a look), so that the pixel move is counted:
// a scroll region of lines 1..24 up and down, and a line inserted and deleted
// at line 1 (the same move). Each should cost one block move like the floor.
void printCodes(std::initializer_list<uint8_t> codes) {
    const std::vector<uint8_t> bytes(codes);
    t_Print(0, std::span<const uint8_t>(bytes));
}

void lookAtPicture() { RuntimeGuard look; }

void regionOfLines1To24() { printCodes({kCtrlEscape, kEscRegionTop, 1, kCtrlEscape, kEscRegionBottom, 24, kCtrlHome}); }

void BM_ScrollUpSeen_Window0(benchmark::State& state) {
    openWindow0();
    for (auto _ : state) {
        t_ScrollUp(0);
        lookAtPicture();
    }
}
BENCHMARK(BM_ScrollUpSeen_Window0)->Unit(benchmark::kMicrosecond);

void BM_ScrollDownSeen_Window0(benchmark::State& state) {
    openWindow0();
    for (auto _ : state) {
        t_ScrollDown(0);
        lookAtPicture();
    }
}
BENCHMARK(BM_ScrollDownSeen_Window0)->Unit(benchmark::kMicrosecond);

void BM_RegionScrollUp_Window0(benchmark::State& state) {
    openWindow0();
    regionOfLines1To24();
    for (auto _ : state) {
        printCodes({kCtrlEscape, kEscScrollRegionUp, 1});
        lookAtPicture();
    }
}
BENCHMARK(BM_RegionScrollUp_Window0)->Unit(benchmark::kMicrosecond);

void BM_RegionScrollDown_Window0(benchmark::State& state) {
    openWindow0();
    regionOfLines1To24();
    for (auto _ : state) {
        printCodes({kCtrlEscape, kEscScrollRegionDown, 1});
        lookAtPicture();
    }
}
BENCHMARK(BM_RegionScrollDown_Window0)->Unit(benchmark::kMicrosecond);

void BM_RegionLineFeed_Window0(benchmark::State& state) {
    openWindow0();
    regionOfLines1To24();
    printCodes({kCtrlEscape, kEscGotoLine, 24});
    for (auto _ : state) {
        printCodes({kCtrlDown});
        lookAtPicture();
    }
}
BENCHMARK(BM_RegionLineFeed_Window0)->Unit(benchmark::kMicrosecond);

void BM_InsertLine_Window0(benchmark::State& state) {
    openWindow0();
    regionOfLines1To24();
    for (auto _ : state) {
        printCodes({kCtrlEscape, kEscInsertLines, 1});
        lookAtPicture();
    }
}
BENCHMARK(BM_InsertLine_Window0)->Unit(benchmark::kMicrosecond);

void BM_DeleteLine_Window0(benchmark::State& state) {
    openWindow0();
    regionOfLines1To24();
    for (auto _ : state) {
        printCodes({kCtrlEscape, kEscDeleteLines, 1});
        lookAtPicture();
    }
}
BENCHMARK(BM_DeleteLine_Window0)->Unit(benchmark::kMicrosecond);

// Lines that fill the 80 columns, each ended by a carriage return: 79
// characters and the return, so that every line scrolls once (an 80th
// character would already wrap and the return would scroll a second time).
// Printed in batches of 1,000 bytes, as the main program takes them.
void BM_Print_80ColumnLines(benchmark::State& state) {
    openWindow0();
    constexpr size_t kBatch = 1000;
    std::vector<uint8_t> text;
    for (int line = 0; text.size() < 4 * kBatch; ++line) {
        for (int c = 0; c < 79; ++c) text.push_back(static_cast<uint8_t>(33 + (line * 7 + c) % 94));
        text.push_back(13);
    }
    {
        RuntimeGuard guard;
        WindowTable[0].TextVpos = 25;  // scrolling from the first line on
    }
    size_t offset = 0;
    for (auto _ : state) {
        t_Print(0, std::span<const uint8_t>(text.data() + offset, kBatch));
        offset = (offset + kBatch) % (4 * kBatch);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}
BENCHMARK(BM_Print_80ColumnLines)->Unit(benchmark::kMicrosecond);

// The same lines of two-cell characters as the decoders send them (three
// screen commands each), bold and plain by turns every eight characters:
// every cell goes through the cell plane. Counted in characters printed.
std::vector<uint8_t> wideCharacterLines(uint8_t otherRendition) {
    std::vector<uint8_t> text;
    for (int line = 0; line < 16; ++line) {
        for (int c = 0; c < 39; ++c) {
            if (c % 8 == 0) text.insert(text.end(), {kCtrlEscape, kEscRendition, (c / 8 % 2 ? otherRendition : 0)});
            const char32_t cp = 0x4E00 + static_cast<char32_t>(line * 39 + c);
            text.insert(text.end(), {kCtrlEscape, kEscCharHigh, static_cast<uint8_t>(cp >> 16 | kCharHighWide),
                                     kCtrlEscape, kEscCharMid, static_cast<uint8_t>(cp >> 8), kCtrlEscape, kEscCharLow,
                                     static_cast<uint8_t>(cp)});
        }
        text.push_back(kCtrlReturn);
    }
    return text;
}

void BM_Print_WideCharacterLines(benchmark::State& state) {
    openWindow0();
    const std::vector<uint8_t> text = wideCharacterLines(kRenditionBold);
    {
        RuntimeGuard guard;
        WindowTable[0].TextVpos = 25;
    }
    for (auto _ : state) {
        t_Print(0, std::span<const uint8_t>(text));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 16 * 39));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Print_WideCharacterLines)->Unit(benchmark::kMicrosecond);

// The same lines, bold and underlined by turns, with every picture drawn:
// each print is looked at, so the lagging pixels are caught up each time.
void BM_Print_WideCharacterLinesDrawn(benchmark::State& state) {
    openWindow0();
    const std::vector<uint8_t> text = wideCharacterLines(kRenditionBold | kRenditionUnderline);
    {
        RuntimeGuard guard;
        WindowTable[0].TextVpos = 25;
    }
    for (auto _ : state) {
        t_Print(0, std::span<const uint8_t>(text));
        RuntimeGuard look;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 16 * 39));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Print_WideCharacterLinesDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
