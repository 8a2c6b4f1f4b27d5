/*
 * Passes decoded bytes from the main thread to the program thread and keeps count of what has not
 * been taken yet. The receive path decodes a chunk, which appends here and wakes the program; the
 * program takes pieces, which only moves the read position. The bytes already taken are dropped
 * later by compact(), which runs after each chunk.
 */
#include "serial/controller/SerialReceiveBuffer.h"

#include "platform/Log.h"
#include "platform/ProgramWake.h"
#include "serial/device/ReceiveBacklog.h"

#include <algorithm>

t_SerialReceiveBuffer SerialReceiveBuffer;

void t_SerialReceiveBuffer::append(std::string_view bytes) {
    if (bytes.empty()) return;
    {
        std::lock_guard lock(mutex_);
        data_.append(bytes);
        reportLocked();
    }
    // Signalled after the mutex is released, so the woken thread does not run straight into a held
    // lock.
    zel::ProgramWake().signal();
}

std::vector<uint8_t> t_SerialReceiveBuffer::take(size_t most) {
    std::lock_guard lock(mutex_);
    // The position counts from 1: position 4 means that three bytes are taken and reading starts
    // at offset 3.
    const size_t from = static_cast<size_t>(readPosition_ - 1);
    if (from >= data_.size()) return {};
    const size_t count = std::min(most, data_.size() - from);
    std::vector<uint8_t> taken(count);
    data_.copyOut(from, count, taken.data());
    readPosition_ += static_cast<int64_t>(count);
    reportLocked();
    return taken;
}

bool t_SerialReceiveBuffer::compact() {
    std::lock_guard lock(mutex_);
    const size_t dropped = static_cast<size_t>(readPosition_ - 1);
    const size_t rest = data_.size() - dropped;
    if (data_.size() <= kCompactAbove || dropped == 0) return false;
    // With 50000 bytes held, 20000 taken leave 30000 and nothing moves; at 25000 taken the rest is
    // no larger than the part dropped, and it compacts. This keeps a long backlog from being
    // shifted again and again for little gain. The unprinted amount stays the same, so nothing is
    // reported.
    if (rest > kCompactAbove && rest > dropped) return false;
    data_.dropFront(dropped);
    readPosition_ = 1;
    return true;
}

void t_SerialReceiveBuffer::clear() {
    std::lock_guard lock(mutex_);
    data_.clear();
    readPosition_ = 1;
    reportLocked();
}

size_t t_SerialReceiveBuffer::size() const {
    std::lock_guard lock(mutex_);
    return data_.size();
}

int64_t t_SerialReceiveBuffer::readPosition() const {
    std::lock_guard lock(mutex_);
    return readPosition_;
}

size_t t_SerialReceiveBuffer::unprinted() const {
    std::lock_guard lock(mutex_);
    return data_.size() - static_cast<size_t>(readPosition_ - 1);
}

std::vector<uint8_t> t_SerialReceiveBuffer::contents() const {
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> all(data_.size());
    data_.copyOut(0, all.size(), all.data());
    return all;
}

void t_SerialReceiveBuffer::reportLocked() const {
    // The caller must hold mutex_; locking it again here would deadlock.
    zel::serial::receiveBacklog().setBuffered(data_.size() - static_cast<size_t>(readPosition_ - 1));
}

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
    buffer.compact();
    buffer.Running = false;
}

std::vector<uint8_t> s_GetSerialBufferText() { return SerialReceiveBuffer.take(kTakeAtMost); }
