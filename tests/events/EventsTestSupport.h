// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh runtime and empty event queues for every test.
#include "events/InputEvents.h"
#include "events/MenuEventCount.h"
#include "support/RuntimeFixture.h"

#include <optional>

// Runs a test on a fresh runtime with the event state reset before and after it, so that nothing
// queued carries over; the base goes up first and comes down last.
class EventsFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        zel::events::ResetEventsForTests();
        zel::events::SetMenuEventCounter({});
    }
    void TearDown() override {
        zel::events::ResetEventsForTests();
        zel::events::SetMenuEventCounter({});
        RuntimeFixture::TearDown();
    }

    // Reads a snapshot, so the event stays in the queue.
    static std::optional<t_Event> newestKey() {
        auto events = KeyEventQueue.snapshot();
        if (events.empty()) return std::nullopt;
        return events.back();
    }
};
