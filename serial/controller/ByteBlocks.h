// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A byte queue in blocks of fixed size: appending never moves what is
// stored, and dropping from the front frees whole blocks. A flood's backlog
// of megabytes in one string was copied each time the string grew, and for
// that moment held twice over.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

class ByteBlocks {
public:
    static constexpr size_t kBlockBytes = 64 * 1024;

    void append(std::string_view bytes);
    size_t size() const { return size_; }
    // `count` bytes from `from` on into `out`; the range must lie within size().
    void copyOut(size_t from, size_t count, uint8_t* out) const;
    // The first `count` bytes (at most size()) are gone; later ones keep their order.
    void dropFront(size_t count);
    void clear();

private:
    std::deque<std::unique_ptr<char[]>> blocks_;
    size_t head_ = 0;  // bytes of the first block already dropped
    size_t size_ = 0;  // bytes from head_ to the end of the last block's fill
};
