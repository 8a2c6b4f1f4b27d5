// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program hook without arguments (mouse, menu, window action). It may be
// replaced on one thread while a worker runs it on another, so it is copied
// out under a lock and run outside it.
#include <functional>
#include <mutex>

class ProgramHandler {
public:
    ProgramHandler() = default;
    explicit ProgramHandler(std::function<void()> initial) : fn_(std::move(initial)) {}

    void set(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        fn_ = std::move(fn);
    }

    void operator()() const {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex_);
            fn = fn_;
        }
        if (fn) fn();
    }

private:
    mutable std::mutex mutex_;
    std::function<void()> fn_;
};
