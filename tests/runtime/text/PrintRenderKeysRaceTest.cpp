// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFixture.h"
#include "events/InputEvents.h"
#include "render/WindowImage.h"

#include <atomic>
#include <thread>

namespace {

class PrintRenderKeysRaceTest : public TextFixture {
protected:
    void TearDown() override {
        zel::events::ResetEventsForTests();
        TextFixture::TearDown();
    }
};

// The three sides of a running terminal at once: the program thread prints
// (and takes keys), the main thread renders the picture, and a third thread
// queues keys. Under ThreadSanitizer this shows they share state only
// through their locks.
TEST_F(PrintRenderKeysRaceTest, PrintingRenderingAndKeysTogether) {
    WindowTable[0].Visible = true;
    std::atomic<bool> printing{true}, typing{true};
    std::atomic<int64_t> keysTaken{0};
    std::thread program([&] {
        for (int i = 0; i < 120; ++i) {
            t_Print(0, "Zeile " + std::to_string(i) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\r");
            while (t_NextKeyEvent() != -1) ++keysTaken;
        }
        printing = false;
    });
    std::thread keys([&] {
        for (int i = 0; i < 300; ++i) t_KeyEventHandler(0, zel::events::KeyInput{0, "a", 0});
        typing = false;
    });
    int images = 0;
    const bool finished = desktop->pumpUntil(
        [&] {
            if (auto image = t_WindowImage(0)) {
                ++images;
                EXPECT_EQ(image->Width, 1280);
            }
            return !printing.load() && !typing.load();
        },
        std::chrono::minutes(2));
    EXPECT_TRUE(finished);
    program.join();
    keys.join();
    while (t_NextKeyEvent() != -1) ++keysTaken;
    EXPECT_GT(images, 0);
    EXPECT_EQ(keysTaken.load(), 300);
    RuntimeGuard guard;
    EXPECT_EQ(WindowTable[0].TextVpos, 25);
}

}  // namespace
