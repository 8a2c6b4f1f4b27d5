// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/ReceiveBacklog.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace zel::serial {

ReceiveBacklog::ReceiveBacklog() {
    resumeFd_ = ::eventfd(1, EFD_NONBLOCK | EFD_CLOEXEC);
    // Without it a paused reader could not be woken: better never to pause.
    if (resumeFd_ < 0) std::abort();
}

ReceiveBacklog::~ReceiveBacklog() { ::close(resumeFd_); }

void ReceiveBacklog::addInFlight(size_t bytes) {
    std::lock_guard lock(mutex_);
    inFlight_ += bytes;
    updateLocked();
}

void ReceiveBacklog::removeInFlight(size_t bytes) {
    std::lock_guard lock(mutex_);
    // Never below zero: a wrong count must not pause the readers for good.
    inFlight_ -= std::min(bytes, inFlight_);
    updateLocked();
}

void ReceiveBacklog::setBuffered(size_t bytes) {
    std::lock_guard lock(mutex_);
    buffered_ = bytes;
    updateLocked();
}

size_t ReceiveBacklog::waiting() const {
    std::lock_guard lock(mutex_);
    return inFlight_ + buffered_;
}

size_t ReceiveBacklog::mostWaiting() const {
    std::lock_guard lock(mutex_);
    return most_;
}

void ReceiveBacklog::resetMostWaiting() {
    std::lock_guard lock(mutex_);
    most_ = inFlight_ + buffered_;
}

void ReceiveBacklog::updateLocked() {
    const size_t total = inFlight_ + buffered_;
    if (total > most_) most_ = total;
    // The descriptor is level-triggered: readable exactly while not paused.
    if (!paused_ && total > kBacklogPauseAbove) {
        paused_ = true;
        uint64_t drained = 0;
        [[maybe_unused]] ssize_t r = ::read(resumeFd_, &drained, sizeof drained);
    } else if (paused_ && total < kBacklogResumeBelow) {
        paused_ = false;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(resumeFd_, &one, sizeof one);
    }
}

ReceiveBacklog& receiveBacklog() {
    // Built on first use and never destroyed: readers may still run at exit.
    static ReceiveBacklog* backlog = new ReceiveBacklog;
    return *backlog;
}

}  // namespace zel::serial
