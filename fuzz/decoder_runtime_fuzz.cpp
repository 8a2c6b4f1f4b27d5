// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the decoder driving the real runtime: the graphics
// commands draw into window 1 through the connection's link, and the native
// codes are printed into window 0 as the main program prints them. Any
// received bytes, under any emulation and settings, must leave the runtime
// sound (the sanitizers watch the emulated memory's bounds).
#include "fuzz/DecoderFuzzInput.h"

#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "runtime/text/Text.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"
#include "tests/support/TestFonts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace {

// Replies go nowhere: there is no line.
struct DrawingLink : SerialConnectionLink {
    void reply(const std::string&) override {}
};

t_Font terminalFont() { return zel::testfonts::evenFont(8, 16, 0x80); }

// The start-up windows on a fresh runtime: window 0 with 80 x 25 cells, window 1
// the 640 x 400 graphics window.
void freshRuntime() {
    static const std::unique_ptr<zel::HeadlessPlatform> desktop = [] {
        auto platform = std::make_unique<zel::HeadlessPlatform>();
        zel::installPlatform(platform.get());
        return platform;
    }();
    static const t_Font font = terminalFont();
    zel::windows::ResetRuntimeForTests();
    t_InitWindow(0, 8, false, 640, 400, 0, 0, font, true);
    t_InitWindow(1, 4, false, 640, 400, 0, 0, EmptyFont, true);
    desktop->processEvents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DecoderInput input;
    if (!fuzz::readDecoderInput(data, size, input)) return 0;
    zel::LogCapture quiet(true);
    freshRuntime();

    DrawingLink link;
    input.context.link = &link;
    input.context.textColumns = 80;
    input.context.textRows = input.context.settings.twentyFourLines ? 24 : 25;
    zel::emulation::DecoderState state;
    std::string native, printer;
    fuzz::ChunkSizes sizes(input.seed);
    for (size_t at = 0; at < input.text.size();) {
        const size_t n = sizes.next() * 64;
        DecodeChunk(input.context, input.text.substr(at, n), state, native, printer);
        at += n;
    }
    // The main program prints at most 1000 bytes per pass.
    const auto* bytes = reinterpret_cast<const uint8_t*>(native.data());
    for (size_t at = 0; at < native.size(); at += 1000)
        t_Print(0, std::span<const uint8_t>(bytes + at, std::min<size_t>(1000, native.size() - at)));
    return 0;
}
