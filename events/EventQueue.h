// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A queue appended on the main thread and drained on the program thread.
// Every change happens under the queue's own mutex and rewrites the queue's
// pending flag in the same critical section, so the flag never disagrees
// with the queue for a reader that takes the lock. The mutex is never held
// while waiting for anything. A queue of work for the main program wakes its
// loop on every append.
#include "platform/ProgramWake.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

template <class T>
class EventQueue {
public:
    enum class Wakes { Nobody, Program };
    explicit EventQueue(std::atomic<bool>& pending, Wakes wakes = Wakes::Nobody) : pending_(pending), wakes_(wakes) {}
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    void append(T event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            pending_.store(true);
        }
        if (wakes_ == Wakes::Program) zel::ProgramWake().signal();
    }

    // The oldest event, removed from the queue; nothing when empty.
    std::optional<T> takeOldest() {
        std::lock_guard lock(mutex_);
        if (events_.empty()) return std::nullopt;
        T event = std::move(events_.front());
        events_.pop_front();
        refresh();
        return event;
    }

    // Runs fn on the events under the lock (fn may change them) and
    // refreshes the pending flag afterwards.
    template <class F>
    auto withEvents(F&& fn) {
        std::lock_guard lock(mutex_);
        struct Refresh {
            EventQueue& q;
            ~Refresh() { q.refresh(); }
        } refresh{*this};
        return fn(events_);
    }

    void clear() {
        withEvents([](std::deque<T>& events) { events.clear(); });
    }

    size_t size() const {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

    std::deque<T> snapshot() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void refresh() { pending_.store(!events_.empty()); }

    mutable std::mutex mutex_;
    std::deque<T> events_;
    std::atomic<bool>& pending_;
    const Wakes wakes_;
};
