// SPDX-License-Identifier: GPL-3.0-or-later
// The line monitor on a flood: recording 1024-byte chunks as the reader hands
// them over (beside a plain copy of the same bytes, its floor), and turning a
// view's worth of records into text in each mode.
#include "serial/monitor/LineMonitor.h"
#include "serial/monitor/MonitorText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

using zel::serial::Direction;
using zel::serial::LineMonitor;
using zel::serial::MonitorMode;

namespace {

constexpr size_t kChunk = 1024;

std::string floodChunk() {
    std::string chunk;
    for (int line = 0; chunk.size() < kChunk; ++line) chunk += std::to_string(line * 7919) + " Messwert ok\r\n";
    chunk.resize(kChunk);
    return chunk;
}

void BM_MonitorRecordChunk(benchmark::State& state) {
    const std::string chunk = floodChunk();
    const std::span bytes(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    LineMonitor monitor;
    int64_t now = 0;
    for (auto _ : state) {
        // One chunk a millisecond: one endless burst, the ring at its byte bound.
        monitor.record(Direction::Received, bytes, ++now);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunk));
}
BENCHMARK(BM_MonitorRecordChunk);

void BM_PlainCopyChunk(benchmark::State& state) {
    const std::string chunk = floodChunk();
    std::vector<char> ring(16u << 20);
    size_t at = 0;
    for (auto _ : state) {
        std::memcpy(ring.data() + at, chunk.data(), kChunk);
        at = (at + kChunk) % ring.size();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunk));
}
BENCHMARK(BM_PlainCopyChunk);

// What one refresh of the view renders at most: 8 KiB of records.
void BM_MonitorRenderRefresh(benchmark::State& state) {
    LineMonitor monitor;
    const std::string chunk = floodChunk();
    for (int i = 0; i < 8; ++i)
        monitor.record(i % 2 ? Direction::Sent : Direction::Received,
                       {reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()}, i);
    const auto records = monitor.all();
    zel::serial::MonitorRenderer renderer;
    renderer.mode = static_cast<MonitorMode>(state.range(0));
    for (auto _ : state) {
        renderer.reset();
        std::vector<zel::serial::MonitorRun> runs;
        for (const zel::serial::MonitorRecord& r : records) renderer.render(r, runs);
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(8 * kChunk));
}
BENCHMARK(BM_MonitorRenderRefresh)
    ->Arg(int(MonitorMode::Text))
    ->Arg(int(MonitorMode::Hex))
    ->Arg(int(MonitorMode::Both));

}  // namespace
