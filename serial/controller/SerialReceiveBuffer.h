#pragma once
// The buffer of native codes between the decoder (main thread) and the main
// program (program thread). Two flags keep compaction and taking apart; a
// short mutex keeps the bytes themselves valid while they grow.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kCompactAbove = 10000;  // bytes in the buffer before compaction
inline constexpr size_t kTakeAtMost = 1000;     // bytes per pass of the main program

class t_SerialReceiveBuffer {
public:
    std::atomic<bool> ReadLock{false};     // the main program is taking bytes
    std::atomic<bool> CleanupLock{false};  // the receive path is compacting
    std::atomic<bool> Running{false};      // a chunk is being decoded
    std::atomic<int64_t> LastLength{0};    // characters of the last chunk
    std::atomic<bool> Enabled{true};       // false: chunks are discarded

    void append(std::string_view bytes);
    // Up to `most` bytes from ReadPosition on; ReadPosition moves past them.
    std::vector<uint8_t> take(size_t most);
    // Drops the bytes before ReadPosition; ReadPosition becomes 1.
    void compact();
    // Empty, ReadPosition 1.
    void clear();

    size_t size() const;
    int64_t readPosition() const;  // 1-based: the first byte not yet taken
    std::vector<uint8_t> contents() const;

private:
    mutable std::mutex mutex_;
    std::string data_;
    int64_t readPosition_ = 1;
};

extern t_SerialReceiveBuffer SerialReceiveBuffer;

// The receive path around one chunk (main thread): the Running flag, the
// length, discarding while disabled, `decode` appending to the buffer, and the
// compaction when the buffer holds more than 10000 bytes and no reader is busy.
void s_SerialReceiveChunk(std::string_view chunk, const std::function<void(std::string_view)>& decode);

// The main program's side: at most 1000 bytes, taken only while no
// compaction runs. Sleeps 10 ms when nothing was taken.
std::vector<uint8_t> s_GetSerialBufferText();
// The same without the sleep, for a caller that waits in its own way.
std::vector<uint8_t> s_TakeSerialBufferText();
