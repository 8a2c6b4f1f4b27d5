// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for t_Print: any byte stream printed into a text window of
// any depth, size and font cell must stay inside the window's blocks (every
// block it had: a new screen size takes new ones). The
// first four bytes choose the window, the rest is printed, as a string
// (UTF-8) or as bytes.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "runtime/text/Text.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"
#include "tests/support/TestFonts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr int64_t kDepths[] = {1, 4, 8, 16, 24, 32};
constexpr size_t kSetupBytes = 4;
constexpr int64_t kGuardBytes = 65536;  // free memory below the window, checked untouched
constexpr uint8_t kFreeMemory = 0xFF;   // what t_InitMemory fills memory with

t_Font greyFont(int64_t width, int64_t height, bool printableOnly) {
    using namespace zel::testfonts;
    return zel::testfonts::greyFont(width, height, printableOnly ? kPrintable : kAllCodes,
                                    [](size_t i) { return i * 37; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static zel::HeadlessPlatform desktop;  // this thread is the main thread
    zel::installPlatform(&desktop);
    // Output redirected to standard output would drown the fuzzer's own.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSetupBytes) return 0;
    zel::LogCapture quiet(true);
    const int64_t depth = kDepths[data[0] % std::size(kDepths)];
    const bool printableOnly = data[0] & 0x80;
    const int64_t fontWidth = 1 + data[1] % 16, fontHeight = 1 + data[1] / 16;
    const int64_t columns = 1 + data[2] % 16, lines = 1 + data[2] / 16;
    const bool asBytes = data[3] & 1;
    const int64_t border = data[3] >> 1 & 3;
    const int64_t spareX = (data[3] >> 3 & 3) % fontWidth, spareY = (data[3] >> 5 & 3) % fontHeight;

    zel::windows::ResetRuntimeForTests();
    t_InitMemory();
    t_InitWindow(0, depth, false, columns * fontWidth + spareX, lines * fontHeight + spareY, border, border,
                 greyFont(fontWidth, fontHeight, printableOnly), true);

    const auto* text = data + kSetupBytes;
    const size_t length = size - kSetupBytes;
    if (asBytes)
        t_Print(0, std::span<const uint8_t>(text, length));
    else
        t_Print(0, std::string_view(reinterpret_cast<const char*>(text), length));

    // Below every block the window has had: a new size of the text screen
    // takes new blocks, and the space of the old ones keeps what they held.
    const int64_t low = LowestHighMemory;
    static const std::vector<uint8_t> freeBytes(kGuardBytes, kFreeMemory);
    const int64_t from = std::max<int64_t>(0, low - kGuardBytes + 1);
    if (std::memcmp(Memory + from, freeBytes.data(), static_cast<size_t>(low - from + 1)) != 0) __builtin_trap();
    return 0;
}
