// The line monitor on a flood: recording 1024-byte chunks as the reader hands
// them over (beside a plain copy of the same bytes, its floor), and turning a
// view's worth of records into text in each mode.
#include "serial/monitor/LineMonitor.h"
#include "serial/monitor/MonitorText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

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
    t_LineMonitor monitor;
    int64_t now = 0;
    for (auto _ : state) {
        // One chunk a millisecond: one endless burst, the ring at its byte bound.
        monitor.record(t_Direction::Received, bytes, ++now);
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
    t_LineMonitor monitor;
    const std::string chunk = floodChunk();
    for (int i = 0; i < 8; ++i)
        monitor.record(i % 2 ? t_Direction::Sent : t_Direction::Received,
                       {reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()}, i);
    const auto records = monitor.all();
    t_MonitorRenderer renderer;
    renderer.mode = static_cast<t_MonitorMode>(state.range(0));
    for (auto _ : state) {
        renderer.reset();
        std::vector<t_MonitorRun> runs;
        for (const t_MonitorRecord& r : records) renderer.render(r, runs);
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(8 * kChunk));
}
BENCHMARK(BM_MonitorRenderRefresh)
    ->Arg(int(t_MonitorMode::Text))
    ->Arg(int(t_MonitorMode::Hex))
    ->Arg(int(t_MonitorMode::Both));

}  // namespace
