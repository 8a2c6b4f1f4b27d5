// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for lagging pictures: the input drives a mix of text,
// graphics, memory and picture operations on window 0 (shape from its first
// bytes), run with the picture lagging and drawn at once; the memory must be
// the same at every look, or the run traps.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "tests/support/LazyPixelsScenario.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static zel::HeadlessPlatform desktop;  // this thread is the main thread
    zel::installPlatform(&desktop);
    // Output redirected to standard output would drown the fuzzer's own.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::LogCapture quiet(true);
    const std::span<const uint8_t> bytes(data, size);
    // A looking thread now and then: its pictures and snapshots must not disturb either run.
    const bool looker = size > 0 && data[size - 1] == 0xA5;
    const auto lagging = zel::lazytest::Scenario(true).run(bytes, looker);
    const auto immediate = zel::lazytest::Scenario(false).run(bytes, false);
    if (zel::lazytest::firstDifference(lagging, immediate) >= 0) __builtin_trap();
    return 0;
}
