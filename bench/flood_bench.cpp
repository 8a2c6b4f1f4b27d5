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
// its word in the cell plane; BM_FloodPath_ColourUtf8 is today's screen: the
// ANSI emulation on UTF-8 lines of wide characters, box drawing, Greek and
// Cyrillic with colour and bold changes between them, in the real faces and
// glyph pages. All of them keep window 0's
// history at its default of 10,000 lines, full before the clock starts (the
// flood fills it anew in its first quarter); BM_FloodPath_NoHistory keeps
// none, as the terminal did before it had one, to compare with in the same run.
#include "emulation/DecodeChunk.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "render/FontLoader.h"
#include "render/GlyphPageLoader.h"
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
#include <iterator>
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

// A font of 16 x 32 cells with ink everywhere, the same for every run.
const t_Font& syntheticFont() {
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
    return font;
}

zel::HeadlessPlatform& benchPlatform() {
    static zel::HeadlessPlatform desktop([] {
        zel::HeadlessOptions options;
        options.resourceFolder = ZEL_BENCH_RESOURCE_DIR;
        return options;
    }());
    return desktop;
}

// The regular face of the build with its glyph pages, as the program draws.
const t_Font& buildFont() {
    static const t_Font font = [] {
        zel::installPlatform(&benchPlatform());
        zel::windows::InstallGlyphPageLoader(zel::render::LoadGlyphPage);
        return t_LoadFontResource("MenloRegular 16x32.font");
    }();
    return font;
}

// Window 0 as the program starts it: 80 x 25 cells of 16 x 32 at 24 bits,
// border 16, the cursor on, shown.
void openTerminalWindow(const t_Font& font = syntheticFont()) {
    zel::installPlatform(&benchPlatform());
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

void runFlood(benchmark::State& state, const Handoff& handoff, const std::string& text, const DecoderContext& context,
              const t_Font& font, uint8_t rendition = 0, int64_t historyLines = zel::windows::History::kDefaultLines) {
    openTerminalWindow(font);
    zel::text::SetHistoryLines(historyLines);
    zel::text::ClearHistory();
    for (int64_t i = 0; i < historyLines + 30; ++i) t_Print(0, "a line the history holds already\r");
    const uint8_t setRendition[] = {kCtrlEscape, kEscRendition, rendition};
    t_Print(0, std::span<const uint8_t>(setRendition));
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

// The ZelTerminal emulation, CR LF as one line end.
void runPlainFlood(benchmark::State& state, const Handoff& handoff, uint8_t rendition = 0) {
    runFlood(state, handoff, floodText(printableFor(state.range(0))), DecoderContext{}, syntheticFont(), rendition);
}

void BM_FloodPath(benchmark::State& state) { runPlainFlood(state, kProgramHandoff); }
BENCHMARK(BM_FloodPath)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FloodPath_NoHistory(benchmark::State& state) {
    runFlood(state, kProgramHandoff, floodText(printableFor(state.range(0))), DecoderContext{}, syntheticFont(), 0, 0);
}
BENCHMARK(BM_FloodPath_NoHistory)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FloodPath_BufferOnly(benchmark::State& state) { runPlainFlood(state, kBufferOnly); }
BENCHMARK(BM_FloodPath_BufferOnly)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_FloodPath_Bold(benchmark::State& state) { runPlainFlood(state, kProgramHandoff, kRenditionBold); }
BENCHMARK(BM_FloodPath_Bold)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Lines of today's screens, each within 79 columns: colour and bold changes
// between runs of wide characters, box drawing, Greek, Cyrillic and ASCII.
std::string colourUtf8Text() {
    struct Piece {
        const char* bytes;
        int columns;
    };
    static constexpr Piece kPieces[] = {
        {"\x1b[1;31m", 0},    {"\xe6\xbc\xa2\xe5\xad\x97\xe6\x96\x87\xe5\xad\x97", 8},   // 漢字文字
        {"\x1b[22;32m", 0},   {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97", 4},   // ╔══╗
        {"\x1b[1;33m", 0},    {"\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 ", 6},          // Ωμέγα
        {"\x1b[0;36m", 0},    {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 ", 7},  // Привет
        {"\x1b[1;34m", 0},    {"\xe4\xb8\xad\xe6\x96\x87\xe8\xa1\xa8", 6},               // 中文表
        {"\x1b[0m", 0},       {"ls -l ", 6},
        {"\x1b[35m", 0},      {"\xe2\x94\x82\xe2\x94\x80\xe2\x94\xbc\xe2\x95\x91", 4},  // │─┼║
        {"\x1b[1;37;44m", 0}, {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6},              // 日本語
        {"\x1b[0m", 0},
    };
    std::string text;
    text.reserve(kFloodBytes + 128);
    for (size_t at = 0; text.size() < kFloodBytes;) {
        // One line: pieces from where the last line stopped, while they fit.
        for (int columns = 0;; at = (at + 1) % std::size(kPieces)) {
            const Piece& p = kPieces[at];
            if (columns + p.columns > 79) break;
            text += p.bytes;
            columns += p.columns;
        }
        text += "\r\n";
    }
    text.resize(kFloodBytes);
    return text;
}

void BM_FloodPath_ColourUtf8(benchmark::State& state) {
    static const std::string text = colourUtf8Text();
    DecoderContext context;
    context.settings.terminalEmulation = "ANSI/VT100";
    context.settings.charset = zel::emulation::Charset::Utf8;
    context.textColumns = 80;
    context.textRows = 25;
    runFlood(state, kProgramHandoff, text, context, buildFont());
}
BENCHMARK(BM_FloodPath_ColourUtf8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One screen of the coloured UTF-8 lines (as the decoder turns them into
// screen commands), printed and then drawn at once by a look: the cost of
// drawing today's characters in the build's faces.
void BM_Print_ColourUtf8ScreenDrawn(benchmark::State& state) {
    DecoderContext context;
    context.settings.terminalEmulation = "ANSI/VT100";
    context.settings.charset = zel::emulation::Charset::Utf8;
    const std::string text = colourUtf8Text();
    std::string screen, printer;
    DecoderState decoder;
    // 25 lines: up to the 25th line end.
    size_t end = 0;
    for (int line = 0; line < 25; ++line) end = text.find("\r\n", end) + 2;
    DecodeChunk(context, std::string_view(text).substr(0, end), decoder, screen, printer);
    openTerminalWindow(buildFont());
    const std::vector<uint8_t> bytes(screen.begin(), screen.end());
    for (auto _ : state) {
        t_Print(0, std::span<const uint8_t>(bytes));
        RuntimeGuard look;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * end));
}
BENCHMARK(BM_Print_ColourUtf8ScreenDrawn)->Unit(benchmark::kMicrosecond);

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

// The ANSI decoder alone on the coloured UTF-8 lines: the floor of BM_FloodPath_ColourUtf8's producer.
void BM_FloodFloor_ColourUtf8DecoderOnly(benchmark::State& state) {
    const std::string text = colourUtf8Text();
    DecoderContext context;
    context.settings.terminalEmulation = "ANSI/VT100";
    context.settings.charset = zel::emulation::Charset::Utf8;
    context.textColumns = 80;
    context.textRows = 25;
    std::string data, printer;
    int64_t commands = 0;
    for (auto _ : state) {
        DecoderState decoder;
        for (size_t at = 0; at < text.size(); at += kReadChunk) {
            data.clear();
            DecodeChunk(context, std::string_view(text).substr(at, kReadChunk), decoder, data, printer);
            commands += static_cast<int64_t>(data.size());
            benchmark::DoNotOptimize(data.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["screen_bytes_per_byte"] =
        static_cast<double>(commands) / static_cast<double>(state.iterations() * text.size());
}
BENCHMARK(BM_FloodFloor_ColourUtf8DecoderOnly)->Unit(benchmark::kMillisecond);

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
