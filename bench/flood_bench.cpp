// SPDX-License-Identifier: GPL-3.0-or-later
// A device that prints lines as fast as it can, end to end without the
// desktop: 4 MiB of lines decoded and appended to the receive buffer on one
// thread, taken (at most 1000 bytes at a time) and printed into window 0 on
// another, while a third asks for the window's picture 30 times a second.
// Beside it in the same run: the decoder alone and a copy of the same bytes.
//
// BM_FloodPath goes through the program's own hand-off (ReceiveChunk
// and s_GetSerialBufferText);
// BM_FloodPath_BufferOnly takes and appends with the buffer's own functions,
// so that the cost of everything else shows apart from that waiting;
// BM_FloodPath_Bold prints everything bold, so that every cell also stores
// its word in the cell plane. All of them keep window 0's history at its
// default of 10,000 lines, full before the clock starts (the flood fills it
// anew in its first quarter); BM_FloodPath_NoHistory keeps none, as the
// terminal did before it had one, to compare with in the same run.
#include "emulation/DecodeChunk.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "render/WindowImage.h"
#include "runtime/text/Text.h"
#include "runtime/windows/CellWord.h"
#include "runtime/windows/History.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <span>
#include <string>
#include <thread>
#include <vector>

using zel::emulation::DecoderState;

namespace {

constexpr size_t kFloodBytes = 4 << 20;
constexpr size_t kReadChunk = 4096;  // one read of a flooded pseudo-terminal, handed over whole
constexpr auto kPictureInterval = std::chrono::microseconds(1'000'000 / 30);

// Lines of `printable` characters, each ended by CR LF, up to 4 MiB.
std::string floodText(int64_t printable) {
    std::string text;
    text.reserve(kFloodBytes + 128);
    for (int line = 0; text.size() < kFloodBytes; ++line) {
        for (int64_t c = 0; c < printable; ++c) text += static_cast<char>(33 + (line * 7 + c) % 94);
        text += "\r\n";
    }
    text.resize(kFloodBytes);
    return text;
}

// Lines of 79 characters for the 80-column case (an 80th would wrap), else
// as many as asked.
int64_t printableFor(int64_t columns) { return columns >= 80 ? 79 : columns; }

// Window 0 as the program starts it: 80 x 25 cells of 16 x 32 at 24 bits,
// border 16, the cursor on, shown.
void openTerminalWindow() {
    static zel::HeadlessPlatform desktop;
    static const t_Font font = [] {
        t_Font f;
        f.Format = kFontFormatGrey;
        f.End = 255;
        f.Width = 16;
        f.Height = 32;
        f.Data.resize(256 * 16 * 32);
        for (size_t k = 0; k < f.Data.size(); ++k) f.Data[k] = static_cast<uint8_t>(k * 37 + k / 512);
        return f;
    }();
    zel::installPlatform(&desktop);
    zel::LogCapture quiet(true);
    t_InitWindow(0, 24, true, 80 * 16, 25 * 32, 16, 16, font, true);
    t_CursorOn(0);
    RuntimeGuard guard;
    WindowTable[0].Visible = true;
}

// Asks for the window's picture 30 times a second until stopped.
class PictureRequests {
public:
    PictureRequests()
            : thread_([this] {
                  auto next = std::chrono::steady_clock::now();
                  while (running_.load()) {
                      const zel::render::ImageRef image = t_WindowImage(0);
                      benchmark::DoNotOptimize(image.get());
                      ++pictures_;
                      next += kPictureInterval;
                      std::this_thread::sleep_until(next);
                  }
              }) {}
    ~PictureRequests() {
        running_.store(false);
        thread_.join();
    }
    int64_t pictures() const { return pictures_.load(); }

private:
    std::atomic<bool> running_{true};
    std::atomic<int64_t> pictures_{0};
    std::thread thread_;
};

struct Handoff {
    // Appends one decoded chunk (producer thread).
    void (*append)(const DecoderContext&, std::string_view, DecoderState&);
    // At most 1000 bytes (consumer thread).
    std::vector<uint8_t> (*take)();
};

void decodeInto(const DecoderContext& context, std::string_view chunk, DecoderState& state) {
    std::string data, printer;
    DecodeChunk(context, chunk, state, data, printer);
    if (!data.empty()) SerialReceiveBuffer.append(data);
}

constexpr Handoff kProgramHandoff{
    [](const DecoderContext& context, std::string_view chunk, DecoderState& state) {
        zel::serial::ReceiveChunk(chunk, [&](std::string_view text) { decodeInto(context, text, state); });
    },
    [] { return s_GetSerialBufferText(); },
};

constexpr Handoff kBufferOnly{
    [](const DecoderContext& context, std::string_view chunk, DecoderState& state) {
        decodeInto(context, chunk, state);
        if (SerialReceiveBuffer.size() > kCompactAbove) SerialReceiveBuffer.compact();
    },
    [] { return SerialReceiveBuffer.take(kTakeAtMost); },
};

void runFlood(benchmark::State& state, const Handoff& handoff, uint8_t rendition = 0,
              int64_t historyLines = zel::windows::History::kDefaultLines) {
    const std::string text = floodText(printableFor(state.range(0)));
    openTerminalWindow();
    zel::text::SetHistoryLines(historyLines);
    zel::text::ClearHistory();
    for (int64_t i = 0; i < historyLines + 30; ++i) t_Print(0, "a line the history holds already\r");
    const uint8_t setRendition[] = {kCtrlEscape, kEscRendition, rendition};
    t_Print(0, std::span<const uint8_t>(setRendition));
    const DecoderContext context;  // the ZelTerminal emulation, CR LF as one line end
    int64_t pictures = 0;
    for (auto _ : state) {
        SerialReceiveBuffer.clear();
        DecoderState decoder;
        std::atomic<bool> produced{false};
        PictureRequests requests;
        std::thread producer([&] {
            for (size_t at = 0; at < text.size(); at += kReadChunk)
                handoff.append(context, std::string_view(text).substr(at, kReadChunk), decoder);
            produced.store(true);
        });
        for (;;) {
            const bool last = produced.load();
            const std::vector<uint8_t> bytes = handoff.take();
            if (!bytes.empty())
                t_Print(0, std::span<const uint8_t>(bytes));
            else if (last && SerialReceiveBuffer.readPosition() > static_cast<int64_t>(SerialReceiveBuffer.size()))
                break;
            else
                std::this_thread::yield();
        }
        producer.join();
        pictures += requests.pictures();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}

void BM_FloodPath(benchmark::State& state) { runFlood(state, kProgramHandoff); }
BENCHMARK(BM_FloodPath)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FloodPath_NoHistory(benchmark::State& state) { runFlood(state, kProgramHandoff, 0, 0); }
BENCHMARK(BM_FloodPath_NoHistory)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FloodPath_BufferOnly(benchmark::State& state) { runFlood(state, kBufferOnly); }
BENCHMARK(BM_FloodPath_BufferOnly)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_FloodPath_Bold(benchmark::State& state) { runFlood(state, kProgramHandoff, kRenditionBold); }
BENCHMARK(BM_FloodPath_Bold)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FloodFloor_DecoderOnly(benchmark::State& state) {
    const std::string text = floodText(printableFor(state.range(0)));
    const DecoderContext context;
    std::string data, printer;
    for (auto _ : state) {
        DecoderState decoder;
        for (size_t at = 0; at < text.size(); at += kReadChunk) {
            data.clear();
            DecodeChunk(context, std::string_view(text).substr(at, kReadChunk), decoder, data, printer);
            benchmark::DoNotOptimize(data.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FloodFloor_DecoderOnly)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_FloodFloor_Memcpy(benchmark::State& state) {
    const std::string text = floodText(79);
    std::vector<char> to(text.size());
    for (auto _ : state) {
        std::memcpy(to.data(), text.data(), text.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FloodFloor_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace
