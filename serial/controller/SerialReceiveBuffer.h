// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buffer of native codes between the decoder (main thread) and the main
// program (program thread). Appending, taking and compaction each run under
// the buffer's mutex, so neither side ever waits for the other for longer than
// one of them, and neither sleeps. Every append wakes the main program, and
// the unprinted amount is reported to the receive backlog that pauses the
// port readers.
#include "serial/controller/ByteBlocks.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

inline constexpr size_t kCompactAbove = 10000;  // bytes in the buffer before compaction
inline constexpr size_t kTakeAtMost = 1000;     // bytes per pass of the main program

namespace zel::serial {
class ReceiveBuffer {
public:
    std::atomic<bool> Running{false};    // a chunk is being decoded
    std::atomic<int64_t> LastLength{0};  // characters of the last chunk
    std::atomic<bool> Enabled{true};     // false: chunks are discarded

    void append(std::string_view bytes);
    // Up to `most` bytes from ReadPosition on; ReadPosition moves past them.
    std::vector<uint8_t> take(size_t most);
    // Above 10000 bytes: drops the bytes before ReadPosition, and ReadPosition
    // becomes 1, once the unprinted rest is at most 10000 bytes or no larger
    // than what is dropped. True when compacted.
    bool compact();
    // Empty, ReadPosition 1.
    void clear();

    size_t size() const;
    int64_t readPosition() const;  // 1-based: the first byte not yet taken
    size_t unprinted() const;
    std::vector<uint8_t> contents() const;

private:
    void reportLocked() const;

    mutable std::mutex mutex_;
    ByteBlocks data_;
    int64_t readPosition_ = 1;
};
}  // namespace zel::serial

extern zel::serial::ReceiveBuffer SerialReceiveBuffer;

namespace zel::serial {
// The receive path around one chunk (main thread): the Running flag, the
// length, discarding while disabled, `decode` appending to the buffer, and the
// compaction when the buffer holds more than 10000 bytes.
void ReceiveChunk(std::string_view chunk, const std::function<void(std::string_view)>& decode);
}  // namespace zel::serial

// The main program's side: at most 1000 bytes, empty when nothing waits.
// Never sleeps; the caller waits for the program's wake-up instead.
std::vector<uint8_t> s_GetSerialBufferText();
