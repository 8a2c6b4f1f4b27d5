// The terminal decoder on received text mixed with each emulation's control
// characters and sequences, in chunks of 1024 bytes as the port reads them,
// beside a plain copy of the same bytes.
#include "serial/decoder/DecodeChunk.h"
#include "serial/decoder/Emulations.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunk = 1024;
constexpr size_t kCorpusBytes = 256 * 1024;

std::string esc(const std::string& rest) { return "\x1b" + rest; }

// What a screen program sends in each emulation: addressing, clearing, the
// emulation's control characters, between lines of text.
std::vector<std::string> sequencesOf(int emulation) {
    switch (emulation) {
    case 0: return {"\r\n", "\b", "\x07", "\x0c"};
    case 1: return {"\r\n", "\b", "\x02", esc("*"), esc("z")};
    case 2: return {"\r\n", esc("Y%*"), esc("H"), esc("J"), esc("K"), esc("A"), esc("I"), "\b"};
    case 3: return {"\r\n", esc("=%*"), esc("T"), esc("Y"), esc("("), esc(")"), "\x1e", "\x0b"};
    case 4: return {"\r\n", "\x1e%*", "\x1d", "\x0b", "\x0e", "\x0f", "\x1f", "~\x11\x65\x6a", "~\x0f", "~\x12", "\x10"};
    case 5: return {"\r\n", esc("%*"), esc("=%*"), "\x1a", "\x1e", "\x0b", "\x0c"};
    case 6: return {"\r\n", esc("=%*"), esc("T"), esc("y"), esc("G4"), "\t", "\x16", "\x1e", esc("j")};
    default: return {"\r\n", esc("=%*"), esc("f2"), esc("bO"), esc("E"), esc("III"), "\t", "\x14", esc("<"), esc(">")};
    }
}

std::string corpusOf(int emulation) {
    const std::vector<std::string> sequences = sequencesOf(emulation);
    const std::string words = "The quick brown fox jumps over the lazy dog 0123456789. ";
    std::string corpus;
    size_t line = 0;
    while (corpus.size() < kCorpusBytes) {
        corpus += words.substr(line % 17, 40 + line % 13);
        corpus += sequences[line % sequences.size()];
        corpus += words.substr(0, 10 + line % 7);
        corpus += sequences[(line * 7 + 3) % sequences.size()];
        ++line;
    }
    corpus.resize(kCorpusBytes);
    return corpus;
}

struct NoReplies : DecoderLink {
    void reply(const std::string&) override {}
    void setCursorDuringOutput(bool) override {}
    void openGraphicsWindow(int64_t, int64_t) override {}
    void clearGraphicsWindow() override {}
    void setDrawingColour(int64_t) override {}
    void plot(int64_t, int64_t) override {}
    void lineTo(int64_t, int64_t) override {}
};

void BM_DecodeChunk(benchmark::State& state) {
    const int emulation = static_cast<int>(state.range(0));
    const std::string corpus = corpusOf(emulation);
    NoReplies link;
    DecoderContext context;
    context.settings.terminalEmulation = std::string(TerminalNames[emulation]);
    context.connected = true;
    context.textColumns = 80;
    context.textRows = 25;
    context.link = &link;
    t_TerminalDecoderState decoderState;
    std::string data, printer;
    data.reserve(4 * kCorpusBytes);
    for (auto _ : state) {
        data.clear();
        for (size_t at = 0; at < corpus.size(); at += kChunk)
            DecodeChunk(context, std::string_view(corpus).substr(at, kChunk), decoderState, data, printer);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.size()));
}
BENCHMARK(BM_DecodeChunk)->DenseRange(0, kTerminalCount - 1);

// The floor: copying the received bytes into the buffer once.
void BM_DecodeChunkFloor_Copy(benchmark::State& state) {
    const std::string corpus = corpusOf(kNativeEmulation);
    std::string data;
    data.reserve(kCorpusBytes);
    for (auto _ : state) {
        data.clear();
        for (size_t at = 0; at < corpus.size(); at += kChunk) data.append(corpus, at, kChunk);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.size()));
}
BENCHMARK(BM_DecodeChunkFloor_Copy);

} // namespace
