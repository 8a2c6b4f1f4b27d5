// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI emulation on a real window 0, where one run of it must end as
// another does: what it decodes is printed and the windows compared.
#include "DecoderHarness.h"

#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

using enum zel::windows::WindowPosCode;

namespace {

using namespace conn;

class AnsiScreenTest : public RuntimeFixture {
protected:
    // A fresh start-up window 0 and an emulation that knows its size, with a
    // different text on every line.
    void freshScreen() {
        start();
        openStartupWindows();
        run_.emplace(EmulationId::Ansi);
        run_->context.textColumns = t_WindowPos(0, kWindowPosTextWidth);
        run_->context.textRows = t_WindowPos(0, kWindowPosTextHeight);
        for (int64_t l = 1; l <= run_->context.textRows; ++l)
            show("\x1b[" + std::to_string(l) + "H" + std::string(static_cast<size_t>(l * 3), 'a' + l % 26));
    }
    void show(std::string_view received) {
        run_->data.clear();
        run_->feed(received);
        t_Print(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(run_->data.data()), run_->data.size()));
    }
    // Every block of the windows, the record's cursor and its pending wrap.
    static std::vector<uint8_t> screen() {
        look();
        std::vector<uint8_t> all(Memory + HighMemory + 1, Memory + kTopOfMemory + 1);
        const t_Window& w = WindowTable[0];
        for (int64_t v : {w.TextHpos, w.TextVpos, int64_t{w.TextWrapPending}}) all.push_back(static_cast<uint8_t>(v));
        return all;
    }

    std::optional<DecodeRun> run_;
};

// A repeat cut to a few screenfuls ends exactly as the whole count printed
// one by one: wherever the cursor stands, with a region, wrap, insertion or
// line drawing.
TEST_F(AnsiScreenTest, AHugeRepeatEndsAsTheWholeCountWould) {
    const char* setUps[] = {
        "\x1b[3;7H",           "\x1b[25;80H",        "\x1b[25;80Hy",     "\x1b[5;12r\x1b[8;3H", "\x1b[5;12r\x1b[20;3H",
        "\x1b[5;12r\x1b[2;3H", "\x1b[?7l\x1b[4;70H", "\x1b[4h\x1b[6;9H", "\x1b(0\x1b[2;2H",
    };
    for (const char* setUp : setUps) {
        for (int count : {2300, 9998}) {
            SCOPED_TRACE(std::string(setUp + 1) + " and " + std::to_string(count));
            freshScreen();
            show(setUp);
            show("x\x1b[" + std::to_string(count) + "b");
            const std::vector<uint8_t> repeated = screen();
            freshScreen();
            show(setUp);
            show(std::string(static_cast<size_t>(count) + 1, 'x'));
            EXPECT_TRUE(screen() == repeated);
        }
    }
}

}  // namespace
