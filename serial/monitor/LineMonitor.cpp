// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/LineMonitor.h"

#include "platform/Time.h"

#include <algorithm>

namespace zel::serial {
// Groups the bytes of both directions into bursts and keeps them as numbered pieces in a bounded
// ring. record() extends the newest piece or adds new ones and then drops the oldest; viewers pass
// the last number they saw and get what follows. takeSince() also seals the open piece, which
// changes where record() puts the next bytes. Public methods take the mutex, while isClosed() and
// takeLocked() expect it held.
void LineMonitor::record(Direction direction, std::span<const uint8_t> bytes) {
    record(direction, bytes, zel::absoluteMilliseconds());
}

void LineMonitor::record(Direction direction, std::span<const uint8_t> bytes, int64_t nowMs) {
    if (bytes.empty()) return;
    std::lock_guard lock(mutex_);
    // A clock that steps back never makes a negative gap.
    const int64_t quiet = nowMs >= lastByteMs_ ? nowMs - lastByteMs_ : 0;
    // With a gap of 100 ms, bytes after 100 ms of quiet still join and after 101 ms start a new
    // burst.
    bool joins = haveBurst_ && !ring_.empty() && ring_.back().direction == direction && quiet <= gapMs_;
    size_t at = 0;
    while (at < bytes.size()) {
        if (joins && !isFull(ring_.back())) {
            MonitorRecord& open = ring_.back();
            // Fills the piece up to kPieceBytes: a new burst of 5000 bytes becomes pieces of 4096
            // and 904, the second with offset 4096.
            const size_t n = std::min(kPieceBytes - open.bytes.size(), bytes.size() - at);
            open.bytes.append(reinterpret_cast<const char*>(bytes.data() + at), n);
            bytes_ += n;
            at += n;
            continue;
        }
        MonitorRecord next;
        next.seq = nextSeq_++;
        next.direction = direction;
        if (joins) {
            const MonitorRecord& before = ring_.back();
            next.startMs = before.startMs;
            next.sincePreviousMs = before.sincePreviousMs;
            next.offset = before.offset + before.bytes.size();
            next.continues = true;
        } else {
            next.startMs = nowMs;
            // Measured from start to start, not from the end of the previous burst.
            next.sincePreviousMs = haveBurst_ ? std::max<int64_t>(0, nowMs - lastBurstStartMs_) : 0;
            lastBurstStartMs_ = nowMs;
            haveBurst_ = true;
        }
        next.bytes.reserve(std::min(kPieceBytes, bytes.size() - at));
        ring_.push_back(std::move(next));
        // The rest of this chunk belongs to the same burst, so further pieces continue it.
        joins = true;
    }
    lastByteMs_ = nowMs;
    recordedBytes_ += bytes.size();
    while (ring_.size() > kMaxRecords || bytes_ > kMaxBytes) {
        bytes_ -= ring_.front().bytes.size();
        ring_.pop_front();
    }
}

void LineMonitor::setGapMs(int64_t ms) {
    std::lock_guard lock(mutex_);
    gapMs_ = std::clamp<int64_t>(ms, 1, kLongestGapMs);
}

int64_t LineMonitor::gapMs() const {
    std::lock_guard lock(mutex_);
    return gapMs_;
}

void LineMonitor::clear() {
    std::lock_guard lock(mutex_);
    ring_.clear();
    bytes_ = 0;
    // The next burst then starts anew with sincePreviousMs 0.
    haveBurst_ = false;
    // Numbering goes on, so a viewer's last number stays valid, and cleared records do not count
    // as missed.
    firstKeptSeq_ = nextSeq_;
}

bool LineMonitor::isClosed(const MonitorRecord& r, int64_t nowMs) const {
    // Compares addresses, so r must be an element of ring_, not a copy.
    if (&r != &ring_.back() || isFull(r)) return true;
    return nowMs - lastByteMs_ > gapMs_;
}

LineMonitor::Take LineMonitor::closedSince(uint64_t after, int64_t nowMs, size_t maxBytes) const {
    std::lock_guard lock(mutex_);
    return takeLocked(after, false, nowMs, maxBytes);
}

LineMonitor::Take LineMonitor::takeSince(uint64_t after, size_t maxBytes) {
    std::lock_guard lock(mutex_);
    // Sealing makes isFull() true for the last piece; without it, bytes added there later would be
    // lost to a viewer already past its number.
    if (!ring_.empty()) sealedSeq_ = std::max(sealedSeq_, ring_.back().seq);
    return takeLocked(after, true, 0, maxBytes);
}

uint64_t LineMonitor::recordedBytes() const {
    std::lock_guard lock(mutex_);
    return recordedBytes_;
}

LineMonitor::Take LineMonitor::takeLocked(uint64_t after, bool openIncluded, int64_t nowMs, size_t maxBytes) const {
    Take take;
    // Records are in seq order: find the first after `after`, then the last closed one.
    auto first = std::upper_bound(ring_.begin(), ring_.end(), after,
                                  [](uint64_t s, const MonitorRecord& r) { return s < r.seq; });
    auto end = ring_.end();
    // Only the last record can still grow, so dropping it is enough.
    if (!openIncluded && first != end && !isClosed(ring_.back(), nowMs)) --end;
    if (first >= end) return take;
    // Newest first until the byte budget is spent; at least one record.
    auto from = end;
    size_t budget = 0;
    while (from != first) {
        const size_t n = std::prev(from)->bytes.size();
        // The newest record is taken even when it alone exceeds maxBytes, so a small budget cannot
        // stall a viewer.
        if (from != end && budget + n > maxBytes) break;
        budget += n;
        --from;
    }
    // Numbers have no holes, so subtraction counts the records: after 10, with the first one
    // returned being 15, 4 were missed (11 to 14).
    take.missed = from->seq - std::max(after + 1, firstKeptSeq_);
    take.records.assign(from, end);
    return take;
}

std::vector<MonitorRecord> LineMonitor::all() const {
    std::lock_guard lock(mutex_);
    return {ring_.begin(), ring_.end()};
}

size_t LineMonitor::recordCount() const {
    std::lock_guard lock(mutex_);
    return ring_.size();
}

size_t LineMonitor::byteCount() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

LineMonitor& SharedLineMonitor() {
    // Never destroyed: the reader and the sender may still record at exit.
    static auto* monitor = new LineMonitor;
    return *monitor;
}
}  // namespace zel::serial
