#include "serial/controller/SerialReceiveBuffer.h"

#include "platform/Log.h"
#include "platform/Time.h"

#include <algorithm>

t_SerialReceiveBuffer SerialReceiveBuffer;

namespace {
constexpr int64_t kMicrosecond = 1000;
constexpr int64_t kMillisecond = 1000 * kMicrosecond;
} // namespace

void t_SerialReceiveBuffer::append(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    data_.append(bytes);
}

std::vector<uint8_t> t_SerialReceiveBuffer::take(size_t most) {
    std::lock_guard lock(mutex_);
    const size_t from = static_cast<size_t>(readPosition_ - 1);
    if (from >= data_.size()) return {};
    const size_t count = std::min(most, data_.size() - from);
    std::vector<uint8_t> taken(data_.begin() + static_cast<std::ptrdiff_t>(from),
                               data_.begin() + static_cast<std::ptrdiff_t>(from + count));
    readPosition_ += static_cast<int64_t>(count);
    return taken;
}

void t_SerialReceiveBuffer::compact() {
    std::lock_guard lock(mutex_);
    data_.erase(0, static_cast<size_t>(readPosition_ - 1));
    readPosition_ = 1;
}

void t_SerialReceiveBuffer::clear() {
    std::lock_guard lock(mutex_);
    data_.clear();
    readPosition_ = 1;
}

size_t t_SerialReceiveBuffer::size() const {
    std::lock_guard lock(mutex_);
    return data_.size();
}

int64_t t_SerialReceiveBuffer::readPosition() const {
    std::lock_guard lock(mutex_);
    return readPosition_;
}

std::vector<uint8_t> t_SerialReceiveBuffer::contents() const {
    std::lock_guard lock(mutex_);
    return {data_.begin(), data_.end()};
}

namespace {

// Compacts unless the main program is taking bytes: it must be seen idle
// three times over 1.2 ms while the clean-up flag is up.
void cleanUp(t_SerialReceiveBuffer& buffer) {
    if (buffer.size() <= kCompactAbove || buffer.ReadLock || buffer.CleanupLock) return;
    buffer.CleanupLock = true;
    static constexpr struct {
        int64_t sleep;
        const char* busy;
    } looks[] = {
        {100 * kMicrosecond, "serialPort, didReceiveData: Buffer Locked for Read."},
        {100 * kMicrosecond, "serialPort, didReceiveData: Buffer unexpected Locked for Read."},
        {kMillisecond, "serialPort, didReceiveData: Buffer strange unexpected Locked for Read."},
    };
    for (const auto& look : looks) {
        zel::sleepNanoseconds(look.sleep);
        if (buffer.ReadLock) {
            zel::logLine(look.busy);
            buffer.CleanupLock = false;
            return;
        }
    }
    buffer.compact();
    buffer.CleanupLock = false;
}

} // namespace

void s_SerialReceiveChunk(std::string_view chunk, const std::function<void(std::string_view)>& decode) {
    t_SerialReceiveBuffer& buffer = SerialReceiveBuffer;
    if (buffer.Running) zel::logLine("serialPort, didReceiveData: Already running.");
    buffer.Running = true;
    // One character per byte: bytes above 127 are Latin-1 characters.
    buffer.LastLength = static_cast<int64_t>(chunk.size());
    if (!buffer.Enabled) {
        zel::logLine("serialPort, didReceiveData: " + std::to_string(chunk.size()) + " Bytes discarded");
    } else {
        decode(chunk);
    }
    cleanUp(buffer);
    buffer.Running = false;
}

std::vector<uint8_t> s_TakeSerialBufferText() {
    t_SerialReceiveBuffer& buffer = SerialReceiveBuffer;
    std::vector<uint8_t> taken;
    if (!buffer.CleanupLock) {
        buffer.ReadLock = true;
        zel::sleepNanoseconds(100 * kMicrosecond);
        if (buffer.CleanupLock) {
            buffer.ReadLock = false;
            zel::sleepNanoseconds(kMillisecond);
            zel::logLine("s_GetSerialBufferText: Buffer Locked for Clean-Up.");
        } else {
            zel::sleepNanoseconds(100 * kMicrosecond);
            if (buffer.CleanupLock) {
                buffer.ReadLock = false;
                zel::sleepNanoseconds(kMillisecond);
                zel::logLine("s_GetSerialBufferText: Buffer unexpected Locked for Clean-Up.");
            } else {
                taken = buffer.take(kTakeAtMost);
            }
        }
        buffer.ReadLock = false;
    }
    return taken;
}

std::vector<uint8_t> s_GetSerialBufferText() {
    std::vector<uint8_t> taken = s_TakeSerialBufferText();
    if (taken.empty()) zel::sleepNanoseconds(10 * kMillisecond);
    return taken;
}
