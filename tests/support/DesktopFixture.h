// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh runtime, menu state, console and menu bar on the headless desktop
// for every test; the test's thread is the main thread.
#include "RuntimeFixture.h"
#include "auxwindows/Console.h"
#include "auxwindows/Printer.h"
#include "events/MenuBar.h"
#include "events/MenuEventCount.h"
#include "events/MenuEvents.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

class DesktopFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        resetDesktopState();
        desktop->setMenuBar(zel::events::ApplicationMenuBar());
    }
    void TearDown() override {
        resetDesktopState();
        RuntimeFixture::TearDown();
    }
    static void resetDesktopState() {
        zel::events::ResetMenusForTests();
        c_RemoveConsoleLog();
        c_ResetConsoleForTests();
        zel::events::SetMenuEventCounter({});
        zel::auxwindows::ClearPrinter();
    }

    // The item with a tag in the application's menu bar, as the desktop reports a choice of it.
    zel::MenuSelection selectionOf(int64_t tag) {
        for (const zel::Menu& menu : desktop->menuBar().Menus)
            for (const zel::MenuItem& item : menu.Items)
                if (item.Tag == tag && !item.Title.empty()) return {true, menu.Title, item};
        ADD_FAILURE() << "no item with tag " << tag;
        return {};
    }
    // Chooses the item and runs the main-thread work it queued (the beep).
    void choose(int64_t tag) { chooseSelection(selectionOf(tag)); }
    void chooseSelection(const zel::MenuSelection& s) {
        t_MenuEventHandler(s);
        desktop->processEvents();
    }
    void makeFront(int n) {
        zel::WindowRef w = n <= 7 ? desktop->windowOfView(desktop->programView(n)) : desktop->auxWindow(n);
        desktop->orderFront(w);
        desktop->makeKey(w);
    }
    std::optional<t_MenuEvent> newestMenuEvent() const {
        auto events = MenuEventQueue.snapshot();
        if (events.empty()) return std::nullopt;
        return events.back();
    }
};

// Counts runs of a program hook on any thread and waits for them.
class RunCounter {
public:
    void operator()() {
        std::lock_guard lock(mutex_);
        ++runs_;
        cv_.notify_all();
    }
    bool waitFor(int runs, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [&] { return runs_ >= runs; });
    }
    int runs() {
        std::lock_guard lock(mutex_);
        return runs_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int runs_ = 0;
};
