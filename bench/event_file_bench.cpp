// SPDX-License-Identifier: GPL-3.0-or-later
// A drop of many files on the main thread: every path queued (the queue
// keeping the newest) and one worker owed a handler run each. Beside it the
// floor of the same number of stat calls, which every event needs for its kind.
#include "events/EventFiles.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> dropPaths(size_t count) {
    std::vector<std::string> paths;
    paths.reserve(count);
    for (size_t i = 0; i < count; ++i) paths.push_back("/tmp/zel-dropped-" + std::to_string(i) + ".zev");
    return paths;
}

void BM_DropOfManyFiles(benchmark::State& state) {
    static zel::HeadlessPlatform desktop;
    zel::installPlatform(&desktop);
    zel::LogCapture quiet(true);
    const std::vector<std::string> paths = dropPaths(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& path : paths) zel::events::OpenEventFile(path);
        state.PauseTiming();
        zel::events::ResetEventFilesForTests();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DropOfManyFiles)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DropFloor_Stat(benchmark::State& state) {
    const std::vector<std::string> paths = dropPaths(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& path : paths) {
            struct stat st {};
            benchmark::DoNotOptimize(::stat(path.c_str(), &st));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DropFloor_Stat)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
