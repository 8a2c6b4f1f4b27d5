// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/LineRecorder.h"

#include "platform/Time.h"

#include <algorithm>

namespace zel::serial {
namespace {
// Cuts the bytes of both directions into timed lines and keeps the newest in a ring that readers
// poll by sequence number. record() feeds one splitter per direction, and each completed line
// takes the next number from a shared counter, so the ring holds both directions in the order
// their lines ended. Ring, counters and splitters change under one mutex; lastSeq() reads an
// atomic and needs no lock.
std::atomic<zel::emulation::Charset> lineCharset{zel::emulation::Charset::Utf8};
size_t slot(Direction d) { return d == Direction::Received ? 0 : 1; }
}  // namespace

void SetLineCharset(zel::emulation::Charset charset) { lineCharset = charset; }
zel::emulation::Charset LineCharset() { return lineCharset; }

void LineRecorder::record(Direction direction, std::span<const uint8_t> bytes) {
    record(direction, bytes, zel::absoluteMilliseconds());
}

void LineRecorder::record(Direction direction, std::span<const uint8_t> bytes, int64_t nowMs) {
    if (bytes.empty()) return;
    std::lock_guard lock(mutex_);
    Open& open = open_[slot(direction)];
    // A line begun in an earlier call keeps that call's time; only an empty splitter means a new
    // one starts here.
    if (open.splitter.pending().empty()) open.startMs = nowMs;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    open.splitter.feed(text, [&](std::string_view line) {
        LineRecord r;
        r.seq = nextSeq_++;
        r.direction = direction;
        r.ms = open.startMs;
        // Lines are numbered by their end but timed by their start, so the difference can be
        // negative: a line begun at 100 that ends after one begun at 150 gives -50, stored as 0.
        r.sincePreviousMs = haveLine_ ? std::max<int64_t>(0, r.ms - lastLineMs_) : 0;
        r.bytes.assign(line);
        haveLine_ = true;
        lastLineMs_ = r.ms;
        // The next line starts within these bytes.
        open.startMs = nowMs;
        bytes_ += r.bytes.size();
        ring_.push_back(std::move(r));
        while (ring_.size() > kMaxLines || bytes_ > kMaxBytes) {
            bytes_ -= ring_.front().bytes.size();
            ring_.pop_front();
        }
    });
    if (!ring_.empty()) lastSeq_ = ring_.back().seq;
}

void LineRecorder::clear() {
    std::lock_guard lock(mutex_);
    ring_.clear();
    bytes_ = 0;
    // nextSeq_ runs on, and since() starts no earlier than this number, so cleared lines are not
    // counted as missed.
    firstKeptSeq_ = nextSeq_;
    haveLine_ = false;
    for (Open& o : open_) o.splitter.reset();
}

LineRecorder::Take LineRecorder::since(uint64_t after, size_t maxLines) const {
    std::lock_guard lock(mutex_);
    Take take;
    if (after >= nextSeq_ - 1) return take;
    const uint64_t from = std::max(after + 1, firstKeptSeq_);
    if (ring_.empty() || from >= nextSeq_) return take;
    const uint64_t oldest = ring_.front().seq;
    if (from < oldest) take.missed = oldest - from;
    const uint64_t first = std::max(from, oldest);
    // Numbers in the ring are consecutive, so the distance from the oldest is the index. With 5 to
    // 14 held and after = 7, index is 3 and seven lines remain; maxLines = 4 then adds 3 to missed
    // and returns 11 to 14.
    size_t index = static_cast<size_t>(first - oldest);
    const size_t count = ring_.size() - index;
    if (count > maxLines) {
        take.missed += count - maxLines;
        index = ring_.size() - maxLines;
    }
    take.lines.assign(ring_.begin() + static_cast<std::ptrdiff_t>(index), ring_.end());
    return take;
}

uint64_t LineRecorder::lastSeq() const { return lastSeq_; }

LineRecorder& SharedLineRecorder() {
    // Never destroyed: the reader and the sender may still record at exit.
    static auto* recorder = new LineRecorder;
    return *recorder;
}
}  // namespace zel::serial
