// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace zel {
namespace {
// Passes each line, under one lock, to the newest capture, to standard output unless that capture
// is quiet, and to the sink. Captures form a stack through previous_: each constructor puts its
// capture on top and the destructor restores the one before, so they must end in reverse order of
// creation.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogCapture* activeCapture = nullptr;
std::function<void(std::string_view)> sink;
}  // namespace

void setLogSink(std::function<void(std::string_view)> newSink) {
    std::lock_guard lock(logMutex());
    sink = std::move(newSink);
}

void logLine(std::string_view line) {
    std::lock_guard lock(logMutex());
    bool print = true;
    if (activeCapture) {
        // Only the innermost capture gets the line; outer ones miss it.
        activeCapture->add(line);
        print = !activeCapture->quiet_;
    }
    if (print) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (sink) sink(line);
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(logMutex());
    previous_ = activeCapture;
    activeCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex());
    activeCapture = previous_;
}

// Called by logLine with the lock already held; locking again here would deadlock.
void LogCapture::add(std::string_view line) { lines_.emplace_back(line); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(logMutex());
    return lines_;
}

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

size_t LogCapture::count(std::string_view line) const {
    std::lock_guard lock(logMutex());
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void LogCapture::clear() {
    std::lock_guard lock(logMutex());
    lines_.clear();
}

}  // namespace zel
