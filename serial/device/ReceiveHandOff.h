// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a port's reader hands to the main thread: the bytes it read and the
// port's events, in the order they happened. While a pass of the main thread
// is queued, new bytes join it instead of queueing another, so a flood costs
// one post per pass of the main thread, not one per read. A pass delivers at
// most one block of bytes, so keys and menus keep their turn between passes.
// Bytes count as the receive backlog's "in flight" from their arrival until
// the receiver is done with them or they are dropped.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace zel::serial {

class ReceiveHandOff {
public:
    // The most bytes one delivery carries.
    static constexpr size_t kBlockBytes = 64 * 1024;

    ReceiveHandOff() = default;
    ~ReceiveHandOff();
    ReceiveHandOff(const ReceiveHandOff&) = delete;
    ReceiveHandOff& operator=(const ReceiveHandOff&) = delete;

    // Any thread. True when the caller must queue a pass (`deliverPass`) to
    // the main thread; false when one is queued already.
    [[nodiscard]] bool addBytes(std::span<const uint8_t> bytes);
    [[nodiscard]] bool addEvent(std::function<void()> event);

    // Main thread: hands out what waits, in order, up to one block of bytes,
    // and runs the events among them. True when more waits: the caller
    // queues another pass.
    using Receiver = std::function<void(const std::vector<uint8_t>&)>;
    [[nodiscard]] bool deliverPass(const Receiver& receive);

    // Bytes waiting (tests).
    size_t waitingBytes() const;

private:
    struct Item {
        std::vector<uint8_t> bytes;
        std::function<void()> event;  // set: an event, else bytes
    };
    std::vector<uint8_t> freshBlockLocked();
    bool markQueuedLocked();

    mutable std::mutex mutex_;
    std::deque<Item> items_;
    std::vector<std::vector<uint8_t>> spare_;  // delivered blocks, kept for reuse
    size_t waiting_ = 0;
    bool passQueued_ = false;
};

}  // namespace zel::serial
