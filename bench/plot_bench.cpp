// SPDX-License-Identifier: GPL-3.0-or-later
// The plotter's side of a busy board: parsing lines of 8 values, plain and
// labelled (a board sends about 1,000 of them a second), adding them to the
// curves, and the recorder cutting a flood into lines, which it does for
// every received chunk.
#include "serial/monitor/LineRecorder.h"
#include "serial/monitor/PlotData.h"
#include "serial/monitor/PlotParser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using zel::serial::Direction;

namespace {

std::vector<std::string> eightValueLines(bool labelled) {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
        std::string line;
        for (int k = 0; k < 8; ++k) {
            if (k) line += labelled ? "," : " ";
            if (labelled) line += "sensor" + std::to_string(k) + ":";
            line += std::to_string((i * 37 + k * 101) % 4096) + "." + std::to_string(k);
        }
        lines.push_back(line);
    }
    return lines;
}

void parseLines(benchmark::State& state, bool labelled) {
    const std::vector<std::string> lines = eightValueLines(labelled);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zel::serial::ParsePlotLine(lines[i++ % lines.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlotParsePlainLine(benchmark::State& state) { parseLines(state, false); }
BENCHMARK(BM_PlotParsePlainLine);
void BM_PlotParseLabelledLine(benchmark::State& state) { parseLines(state, true); }
BENCHMARK(BM_PlotParseLabelledLine);

// Parsing and adding a second's worth of labelled lines.
void BM_PlotAddSecondOfLines(benchmark::State& state) {
    const std::vector<std::string> lines = eightValueLines(true);
    zel::serial::PlotData data;
    uint64_t row = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            ++row;
            data.add(static_cast<int64_t>(row), row, zel::serial::ParsePlotLine(line));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_PlotAddSecondOfLines);

// 1 KiB chunks of lines of the given width (CR LF included), as a flood
// brings them: 8 columns is the worst case, a line record for every 8 bytes.
void BM_LineRecorderChunk(benchmark::State& state) {
    const auto width = static_cast<size_t>(state.range(0));
    std::string chunk;
    for (int i = 0; chunk.size() < 1024; ++i) {
        std::string line = std::to_string(i * 7919);
        line.resize(width - 2, '0');
        chunk += line + "\r\n";
    }
    chunk.resize(1024);
    const std::span bytes(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    zel::serial::LineRecorder recorder;
    int64_t now = 0;
    for (auto _ : state) recorder.record(Direction::Received, bytes, ++now);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(chunk.size()));
}
BENCHMARK(BM_LineRecorderChunk)->Arg(8)->Arg(80);

}  // namespace
