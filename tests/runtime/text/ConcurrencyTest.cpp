// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFixture.h"

#include <atomic>
#include <thread>

namespace {

class TextConcurrencyTest : public TextFixture {};

// Printing, colours and the cursor from two threads while the main thread
// reads the picture as the renderer does and serves the border hand-over.
// Run under ThreadSanitizer this shows the text runtime keeps to the lock.
TEST_F(TextConcurrencyTest, PrintingWhileTheMainThreadReads) {
    std::atomic<int> running{2};
    std::thread printer([&] {
        for (int i = 0; i < 60; ++i) {
            t_Print(0, "Zeile " + std::to_string(i) +
                           "\x1b"
                           "A bunt\x1b"
                           "L\x1bi|\r");
            if (i % 20 == 0) t_Print(0, "\x1bq");  // border colour through the main thread
        }
        --running;
    });
    std::thread attributes([&] {
        for (int i = 0; i < 200; ++i) {
            t_CursorOff(0);
            t_Color(0, i % 16, 0);
            t_Reverse(0);
            (void)t_GetColor(0);
            t_CursorOn(0);
        }
        --running;
    });
    uint64_t sum = 0;
    const bool finished = desktop->pumpUntil(
        [&] {
            RuntimeGuard guard;
            const t_Window& w = w0();
            for (int64_t a = w.TextMemoryStart; a <= w.MemoryEnd; a += 4099) sum += Memory[a];
            sum += static_cast<uint64_t>(w.TextHpos + w.TextVpos + w.TextColor);
            return running.load() == 0;
        },
        std::chrono::minutes(2));
    EXPECT_TRUE(finished);
    printer.join();
    attributes.join();
    RuntimeGuard guard;
    EXPECT_GE(w0().TextVpos, 1);
    EXPECT_LE(w0().TextVpos, 25);
    EXPECT_EQ(w0().RGBColorBorder, t_PaletteColor(3));
    (void)sum;
}

}  // namespace
