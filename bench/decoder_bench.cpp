// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal decoder on received text mixed with each emulation's control
// characters and sequences, in chunks of 1024 bytes as the port reads them,
// beside a plain copy of the same bytes.
#include "emulation/DecodeChunk.h"
#include "emulation/EmulationRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each benchmark builds its whole input text before the timed loop, so only the decoding or
// copying is measured. A text is grown piece by piece past kCorpusBytes and then cut to exactly
// that size, which makes one pass 262144 / 1024 = 256 full chunks. The decoding benchmarks all run
// through decodeCorpus and differ in text, emulation and row count; the copying one repeats its
// chunk loop without a decoder.
constexpr size_t kChunk = 1024;
constexpr size_t kCorpusBytes = 256 * 1024;

// Keeps the escape byte in a literal of its own: a hexadecimal escape takes in every hex digit
// that follows, so "\x1bE" or "\x1bbO" would be read as one larger number.
std::string esc(const std::string& rest) { return "\x1b" + rest; }

// What a screen program sends in each emulation: addressing, clearing, the
// emulation's control characters, between lines of text.
std::vector<std::string> sequencesOf(EmulationId emulation) {
    switch (emulation) {
    case EmulationId::TtyWithoutEscape: return {"\r\n", "\b", "\x07", "\x0c"};
    case EmulationId::Tty: return {"\r\n", "\b", "\x02", esc("*"), esc("z")};
    case EmulationId::VT52: return {"\r\n", esc("Y%*"), esc("H"), esc("J"), esc("K"), esc("A"), esc("I"), "\b"};
    case EmulationId::Soroc: return {"\r\n", esc("=%*"), esc("T"), esc("Y"), esc("("), esc(")"), "\x1e", "\x0b"};
    case EmulationId::Hazeltine:
        // The e and j after \x11 are written as \x65 and \x6a for the same reason: a plain e would
        // be read as a further digit of \x11.
        return {"\r\n", "\x1e%*", "\x1d", "\x0b", "\x0e", "\x0f", "\x1f", "~\x11\x65\x6a", "~\x0f", "~\x12", "\x10"};
    case EmulationId::ADM3A: return {"\r\n", esc("%*"), esc("=%*"), "\x1a", "\x1e", "\x0b", "\x0c"};
    case EmulationId::TeleVideo950:
        return {"\r\n", esc("=%*"), esc("T"), esc("y"), esc("G4"), "\t", "\x16", "\x1e", esc("j")};
    case EmulationId::ZelTerminal:
        return {"\r\n", esc("=%*"), esc("f2"), esc("bO"), esc("E"), esc("III"), "\t", "\x14", esc("<"), esc(">")};
    case EmulationId::Ansi:
        return {"\r\n", esc("[12;40H"), esc("[31m"), esc("[0m"), esc("[K"), esc("[2A"), esc("[1;24r"), "\t"};
    }
    return {};
}

// Needs a non-empty sequence list, since both picks take a remainder by its size. The same
// emulation gives the same text on every run.
std::string corpusOf(EmulationId emulation) {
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
    // The cut can fall inside a sequence, so the text may end with an unfinished one.
    corpus.resize(kCorpusBytes);
    return corpus;
}

// Gives the decoder a link whose calls do nothing, so replies and graphics requests add no work of
// their own to the measured time.
struct NoReplies : DecoderLink {
    void reply(const std::string&) override {}
    void setCursorDuringOutput(bool) override {}
    void openGraphicsWindow(int64_t, int64_t) override {}
    void clearGraphicsWindow() override {}
    void setDrawingColour(int64_t) override {}
    void plot(int64_t, int64_t) override {}
    void lineTo(int64_t, int64_t) override {}
};

// Decodes the corpus in the line's chunk size under one emulation, as the
// controller does, and counts its bytes.
void decodeCorpus(benchmark::State& state, const std::string& corpus, EmulationId emulation, int64_t rows) {
    NoReplies link;
    DecoderContext context;
    // The emulation is chosen by its title, not its id. Settings not assigned here, the character
    // set among them, keep their defaults.
    context.settings.terminalEmulation = std::string(TitleOf(emulation));
    context.connected = true;
    context.textColumns = 80;
    context.textRows = rows;
    context.link = &link;
    // Lives outside the timed loop, so the state left by the end of one pass carries into the
    // start of the next.
    zel::emulation::DecoderState decoderState;
    std::string data, printer;
    // Room for four times the input (1 MiB), so that output up to that size doesn't cause
    // reallocation within the measurement.
    data.reserve(4 * kCorpusBytes);
    for (auto _ : state) {
        data.clear();
        for (size_t at = 0; at < corpus.size(); at += kChunk)
            DecodeChunk(context, std::string_view(corpus).substr(at, kChunk), decoderState, data, printer);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    // Counts received bytes, not the decoded output, so the rate compares directly with the plain
    // copy.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.size()));
}

void BM_DecodeChunk(benchmark::State& state) {
    const EmulationId emulation = EmulationRegistry()[static_cast<size_t>(state.range(0))].id;
    decodeCorpus(state, corpusOf(emulation), emulation, 25);
}
// DenseRange includes both ends, hence the - 1; the argument is an index into the registry.
BENCHMARK(BM_DecodeChunk)->DenseRange(0, kEmulationCount - 1);

// What a board's serial console prints today: time-stamped log lines with
// coloured levels and names, progress lines rewritten in place (CR, erase
// line), now and then a bold warning and a UTF-8 character.
std::string colourfulLog() {
    static constexpr const char* kLevels[] = {"\x1b[32mINFO \x1b[0m", "\x1b[36mDEBUG\x1b[0m", "\x1b[1;33mWARN \x1b[0m",
                                              "\x1b[1;31mERROR\x1b[0m"};
    static constexpr const char* kNames[] = {"wifi", "sensor", "mqtt", "ota", "main"};
    // The degree sign's literal ends before the C, which is a hex digit and would otherwise extend
    // \xB0.
    static constexpr const char* kTexts[] = {"connected to access point, rssi -61 dBm",
                                             "temperature 21.4 \xC2\xB0"
                                             "C, humidity 48 %",
                                             "publish topic home/livingroom/state qos 1",
                                             "heap free 182344 bytes, largest block 110592",
                                             "task watchdog fed, uptime 3h 12m"};
    std::string log;
    for (unsigned line = 0; log.size() < kCorpusBytes; ++line) {
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "\x1b[2m[%02u:%02u:%02u.%03u]\x1b[0m ", line / 3600 % 24, line / 60 % 60,
                      line % 60, line * 7 % 1000);
        log += stamp;
        log += kLevels[line % 7 == 0 ? 2 + line % 2 : line % 2];
        log += " \x1b[35m";
        log += kNames[line % 5];
        log += "\x1b[0m: ";
        log += kTexts[line * 3 % 5];
        log += "\r\n";
        if (line % 10 == 0) {
            // Five rewrites of one screen line, with a reverse-video bar of 0, 2, 5, 7 and 10
            // spaces; the line end comes only after the last.
            for (int percent = 0; percent <= 100; percent += 25)
                log += "\r\x1b[Kdownload " + std::to_string(percent) + " % \x1b[7m" + std::string(percent / 10, ' ') +
                       "\x1b[27m";
            log += "\r\n";
        }
    }
    log.resize(kCorpusBytes);
    return log;
}

void BM_DecodeAnsi_ColourfulLog(benchmark::State& state) { decodeCorpus(state, colourfulLog(), EmulationId::Ansi, 24); }
BENCHMARK(BM_DecodeAnsi_ColourfulLog);

// A screen of today's text: wide CJK lines, Greek and Cyrillic, double
// frames, symbols and combining marks, each word with another attribute.
std::string wideAndAttributes() {
    static constexpr const char* kWords[] = {
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87\xe5\xad\x97",  // 日本語の文字
        "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1",                                  // Ωμέγα
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",                          // Привет
        "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97",                          // ╔══╗
        "\xe2\x9c\x93 \xe2\x97\x8f \xe2\x98\x85 \xe2\x80\xa6",                       // ✓ ● ★ …
        "Cafe\xcc\x81 na\xcc\x88ive",                                                // composed
        "\xe4\xb8\xad\xe6\x96\x87\xe6\xb5\x8b\xe8\xaf\x95",                          // 中文测试
    };
    static constexpr const char* kAttributes[] = {"\x1b[1m",   "\x1b[4m",      "\x1b[3;32m", "\x1b[2m",
                                                  "\x1b[9;7m", "\x1b[1;4;35m", "\x1b[21m"};
    std::string screen;
    for (unsigned word = 0; screen.size() < kCorpusBytes; ++word) {
        // Steps of 1 and 3 through seven entries each reach all of them, and tie each attribute to
        // one fixed word: word 1 is the underlined double frame.
        screen += kAttributes[word % 7];
        screen += kWords[word * 3 % 7];
        // The reset keeps attributes from adding up across words, and leaves the space between
        // them plain.
        screen += "\x1b[0m ";
        // Six words a line against a cycle of seven, so each line starts one entry earlier in the
        // cycle than the line before.
        if (word % 6 == 5) screen += "\r\n";
    }
    screen.resize(kCorpusBytes);
    return screen;
}

void BM_DecodeAnsi_WideAndAttributes(benchmark::State& state) {
    decodeCorpus(state, wideAndAttributes(), EmulationId::Ansi, 24);
}
BENCHMARK(BM_DecodeAnsi_WideAndAttributes);

// The floor: copying the received bytes into the buffer once.
void BM_DecodeChunkFloor_Copy(benchmark::State& state) {
    const std::string corpus = corpusOf(EmulationId::ZelTerminal);
    std::string data;
    // A copy is as long as its input, so one corpus size suffices here.
    data.reserve(kCorpusBytes);
    for (auto _ : state) {
        data.clear();
        // Copies in the decoder's chunk size rather than at once, so both loops make the same
        // number of steps.
        for (size_t at = 0; at < corpus.size(); at += kChunk) data.append(corpus, at, kChunk);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.size()));
}
BENCHMARK(BM_DecodeChunkFloor_Copy);

}  // namespace
