// SPDX-License-Identifier: GPL-3.0-or-later
// The main program's loop sleeps until there is work: a queued key, a queued
// menu event, received text or a queued event file wakes it, and a stop
// request ends its wait.
#include "ProgramFixture.h"

#include "events/EventFiles.h"
#include "events/InputEvents.h"
#include "events/MenuEvents.h"
#include "platform/ProgramWake.h"
#include "program/MainProgram.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class ProgramLoopWakeTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        startProgram();
        loop = std::thread([this] { RunProgramLoop(&stop); });
    }
    void TearDown() override {
        EXPECT_TRUE(stopLoopAndJoin(stop, {&loop}));
        ProgramFixture::TearDown();
    }
    // The loop has found nothing to do and waits for its wake-up.
    bool loopIdle() {
        return pumpUntil([] { return zel::ProgramWake().waiters() == 1; });
    }

    std::atomic<bool> stop{false};
    std::thread loop;
};

t_Event keyOfValueMinusOne() {
    t_Event e;
    e.Kind = kKeyboardEvent;
    e.Value = -1;
    return e;
}

TEST_F(ProgramLoopWakeTest, EachKindOfWorkWakesAnIdleLoop) {
    struct Case {
        const char* name;
        std::function<void()> queue;
        std::function<bool()> done;
    };
    const std::string file = std::string(ZEL_TEST_SOURCE_DIR) + "/program/ProgramLoopWakeTest.cpp";
    const Case cases[] = {
        {"a key", [] { KeyEventQueue.append(keyOfValueMinusOne()); }, [] { return KeyEventQueue.size() == 0; }},
        {"a menu event",
         [] {
             t_MenuEvent e;
             e.Kind = kMenuEvent;
             e.MenuTitle = "Fenster";
             MenuEventQueue.append(e);
         },
         [this] { return MenuEventQueue.size() == 0 && log.contains("Titel = 'Fenster'"); }},
        {"received text", [] { SerialReceiveBuffer.append("woken"); },
         [this] { return screen().find("woken") != std::string::npos; }},
        // Nothing in the loop reads event files; it only passes once more.
        {"an event file", [file] { zel::events::OpenEventFile(file); }, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loopIdle());
        const uint64_t idle = ProgramIdlePasses();
        c.queue();
        EXPECT_TRUE(pumpUntil([&] { return c.done() && ProgramIdlePasses() > idle; }));
    }
    EXPECT_TRUE(loopIdle());
}

// Work queued between the loop's look and its wait is not slept through.
TEST_F(ProgramLoopWakeTest, WorkQueuedInQuickSuccessionIsAllDone) {
    constexpr int kBursts = 200;
    for (int i = 0; i < kBursts; ++i) {
        const std::string piece = std::to_string(i % 10);
        SerialReceiveBuffer.append(piece);
        KeyEventQueue.append(keyOfValueMinusOne());
        if (i % 7 == 0) std::this_thread::yield();
    }
    EXPECT_TRUE(pumpUntil([] { return SerialReceiveBuffer.unprinted() == 0 && KeyEventQueue.size() == 0; }));
    EXPECT_TRUE(loopIdle());
}

}  // namespace
