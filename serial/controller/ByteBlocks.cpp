// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/ByteBlocks.h"

#include <algorithm>
#include <cstring>

// Keeps bytes in fixed blocks addressed by position: head_ plus an offset, divided by the block
// size, gives the block and the remainder the place in it. Appending fills the last block before
// adding another, and dropping advances head_.
void ByteBlocks::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t filled = (head_ + size_) % kBlockBytes;
        // A fill of 0 can also mean an emptied block kept for reuse, hence the second test.
        if (filled == 0 && (head_ + size_) / kBlockBytes == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
        const size_t n = std::min(kBlockBytes - filled, bytes.size());
        std::memcpy(blocks_.back().get() + filled, bytes.data(), n);
        size_ += n;
        bytes.remove_prefix(n);
    }
}

void ByteBlocks::copyOut(size_t from, size_t count, uint8_t* out) const {
    size_t at = head_ + std::min(from, size_);
    count = std::min(count, size_ - std::min(from, size_));
    while (count > 0) {
        const size_t offset = at % kBlockBytes;
        const size_t n = std::min(kBlockBytes - offset, count);
        std::memcpy(out, blocks_[at / kBlockBytes].get() + offset, n);
        out += n;
        at += n;
        count -= n;
    }
}

void ByteBlocks::dropFront(size_t count) {
    count = std::min(count, size_);
    head_ += count;
    size_ -= count;
    // With head_ at 70000, one block of 65536 is freed and head_ becomes 4464.
    while (head_ >= kBlockBytes) {
        blocks_.pop_front();
        head_ -= kBlockBytes;
    }
    // Nothing left: start the last block over instead of keeping a tail.
    if (size_ == 0 && blocks_.size() == 1) head_ = 0;
}

void ByteBlocks::clear() {
    blocks_.clear();
    head_ = size_ = 0;
}
