// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/SerialReceiveBuffer.h"

#include "platform/Log.h"
#include "platform/ProgramWake.h"
#include "serial/device/ReceiveBacklog.h"

#include <algorithm>

zel::serial::ReceiveBuffer SerialReceiveBuffer;

namespace zel::serial {
void ReceiveBuffer::append(std::string_view bytes) {
    // Nothing new to read, so the program thread is not woken.
    if (bytes.empty()) return;
    {
        std::lock_guard lock(mutex_);
        data_.append(bytes);
        reportLocked();
    }
    // Signalled after the lock is released, so the woken thread does not run straight into a mutex
    // still held here.
    zel::ProgramWake().signal();
}

std::vector<uint8_t> ReceiveBuffer::take(size_t most) {
    std::lock_guard lock(mutex_);
    // readPosition_ counts from 1: at 4, three bytes are read and the next has index 3. With 10
    // bytes held and most = 5, indexes 3 to 7 are taken and the position becomes 9.
    const size_t from = static_cast<size_t>(readPosition_ - 1);
    if (from >= data_.size()) return {};
    const size_t count = std::min(most, data_.size() - from);
    std::vector<uint8_t> taken(count);
    data_.copyOut(from, count, taken.data());
    readPosition_ += static_cast<int64_t>(count);
    reportLocked();
    return taken;
}

bool ReceiveBuffer::compact() {
    std::lock_guard lock(mutex_);
    const size_t dropped = static_cast<size_t>(readPosition_ - 1);
    const size_t rest = data_.size() - dropped;
    if (data_.size() <= kCompactAbove || dropped == 0) return false;
    // Read bytes are dropped only when the unread rest is small or no larger than the part
    // dropped, so a large rest is not moved for a small gain. With kCompactAbove as the unit, 3
    // read and 2 unread are compacted, while 2 read and 3 unread stay.
    if (rest > kCompactAbove && rest > dropped) return false;
    data_.dropFront(dropped);
    // The same unread bytes now start at position 1. Their number has not changed, so the backlog
    // needs no new report.
    readPosition_ = 1;
    return true;
}

void ReceiveBuffer::clear() {
    std::lock_guard lock(mutex_);
    data_.clear();
    readPosition_ = 1;
    reportLocked();
}

size_t ReceiveBuffer::size() const {
    std::lock_guard lock(mutex_);
    return data_.size();
}

int64_t ReceiveBuffer::readPosition() const {
    std::lock_guard lock(mutex_);
    return readPosition_;
}

size_t ReceiveBuffer::unprinted() const {
    std::lock_guard lock(mutex_);
    return data_.size() - static_cast<size_t>(readPosition_ - 1);
}

std::vector<uint8_t> ReceiveBuffer::contents() const {
    std::lock_guard lock(mutex_);
    // Everything held, including bytes already taken but not yet compacted away.
    std::vector<uint8_t> all(data_.size());
    data_.copyOut(0, all.size(), all.data());
    return all;
}

void ReceiveBuffer::reportLocked() const {
    // The caller must hold mutex_. The count is worked out here because unprinted() would lock the
    // mutex a second time.
    zel::serial::receiveBacklog().setBuffered(data_.size() - static_cast<size_t>(readPosition_ - 1));
}

void ReceiveChunk(std::string_view chunk, const std::function<void(std::string_view)>& decode) {
    ReceiveBuffer& buffer = SerialReceiveBuffer;
    // Only noted in the log: an overlapping call is neither held back nor refused.
    if (buffer.Running) zel::logLine("serialPort, didReceiveData: Already running.");
    buffer.Running = true;
    // One character per byte: bytes above 127 are Latin-1 characters.
    buffer.LastLength = static_cast<int64_t>(chunk.size());
    if (!buffer.Enabled) {
        zel::logLine("serialPort, didReceiveData: " + std::to_string(chunk.size()) + " Bytes discarded");
    } else {
        decode(chunk);
    }
    // Done after each chunk, discarded ones included, so bytes already read do not pile up while
    // data keeps coming.
    buffer.compact();
    buffer.Running = false;
}
}  // namespace zel::serial

std::vector<uint8_t> s_GetSerialBufferText() { return SerialReceiveBuffer.take(kTakeAtMost); }
