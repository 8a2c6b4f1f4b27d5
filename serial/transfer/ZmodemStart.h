#pragma once
// Notices a ZMODEM sender starting on the far end: its ZRQINIT hex header
// "**" ZDLE "B00" in the received bytes, also when a chunk boundary splits it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class ZmodemStart {
public:
    // The offset in `bytes` just past the header's start sequence when it
    // completes in this chunk.
    std::optional<size_t> feed(std::span<const uint8_t> bytes);
    void reset() { matched_ = 0; }

private:
    size_t matched_ = 0;
};
