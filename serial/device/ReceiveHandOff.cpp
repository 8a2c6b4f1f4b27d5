// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/ReceiveHandOff.h"

#include "serial/device/ReceiveBacklog.h"

#include <algorithm>
#include <utility>

namespace zel::serial {
namespace {
// Blocks kept for reuse: enough for a reader and a pass in turn, without
// holding on to a whole flood's worth once it is over.
constexpr size_t kSpareBlocks = 4;
}  // namespace

ReceiveHandOff::~ReceiveHandOff() { receiveBacklog().removeInFlight(waiting_); }

std::vector<uint8_t> ReceiveHandOff::freshBlockLocked() {
    std::vector<uint8_t> block;
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    block.reserve(kBlockBytes);
    return block;
}

bool ReceiveHandOff::markQueuedLocked() { return !std::exchange(passQueued_, true); }

bool ReceiveHandOff::addBytes(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    receiveBacklog().addInFlight(bytes.size());
    std::lock_guard lock(mutex_);
    waiting_ += bytes.size();
    while (!bytes.empty()) {
        if (items_.empty() || items_.back().event || items_.back().bytes.size() >= kBlockBytes)
            items_.push_back({freshBlockLocked(), {}});
        std::vector<uint8_t>& block = items_.back().bytes;
        const size_t room = std::min(bytes.size(), kBlockBytes - block.size());
        block.insert(block.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(room));
        bytes = bytes.subspan(room);
    }
    return markQueuedLocked();
}

bool ReceiveHandOff::addEvent(std::function<void()> event) {
    if (!event) return false;
    std::lock_guard lock(mutex_);
    items_.push_back({{}, std::move(event)});
    return markQueuedLocked();
}

bool ReceiveHandOff::deliverPass(const Receiver& receive) {
    bool blockDelivered = false;
    for (;;) {
        Item item;
        {
            std::lock_guard lock(mutex_);
            const bool bytesNext = !items_.empty() && !items_.front().event;
            if (items_.empty() || (bytesNext && blockDelivered)) {
                passQueued_ = !items_.empty();
                return passQueued_;
            }
            item = std::move(items_.front());
            items_.pop_front();
            waiting_ -= item.bytes.size();
        }
        if (item.event) {
            item.event();
            continue;
        }
        // Taken off the list, so the reader cannot append to it meanwhile.
        // The bytes stay in flight until decoded: let go of before, they
        // would let the reader run a block ahead of the limit while the
        // decoder's output is not yet counted as buffered.
        if (receive) receive(item.bytes);
        receiveBacklog().removeInFlight(item.bytes.size());
        blockDelivered = true;
        std::lock_guard lock(mutex_);
        if (spare_.size() < kSpareBlocks) {
            item.bytes.clear();
            spare_.push_back(std::move(item.bytes));
        }
    }
}

size_t ReceiveHandOff::waitingBytes() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace zel::serial
