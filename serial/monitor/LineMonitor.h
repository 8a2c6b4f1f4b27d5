// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line monitor: every byte that goes either way, with the time it went,
// kept in a bounded ring for the connection window. Recording is a copy
// under a short lock, so the reader's hand-off and the send path can feed it
// without waiting for anyone; the window takes what is new on its own timer.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace zel::serial {
enum class Direction : uint8_t { Received, Sent };

// One burst of bytes in one direction, or a piece of one: a long burst is
// kept in pieces of kPieceBytes, the later ones marked continues.
struct MonitorRecord {
    uint64_t seq = 0;  // counts up from 1 and never repeats, clear included
    Direction direction = Direction::Received;
    int64_t startMs = 0;          // absolute milliseconds of the first byte
    int64_t sincePreviousMs = 0;  // from the previous burst's first byte; 0 for the first
    uint64_t offset = 0;          // bytes of the burst before this piece
    bool continues = false;       // a later piece of the burst before it
    std::string bytes;
};

class LineMonitor {
public:
    // The ring keeps the newest records within both bounds; the byte bound
    // is the one a busy line reaches first (4 KiB pieces).
    static constexpr size_t kMaxRecords = 100'000;
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kPieceBytes = 4096;
    static constexpr int64_t kDefaultGapMs = 100;
    static constexpr int64_t kLongestGapMs = 3'600'000;

    // Bytes that went at nowMs; a quiet time of more than the gap since the
    // last byte, or a change of direction, starts a new burst.
    void record(Direction direction, std::span<const uint8_t> bytes, int64_t nowMs);
    void record(Direction direction, std::span<const uint8_t> bytes);

    // The quiet time that ends a burst, 1 ms to an hour.
    void setGapMs(int64_t ms);
    int64_t gapMs() const;

    void clear();

    struct Take {
        std::vector<MonitorRecord> records;
        uint64_t missed = 0;  // records after `after` (and since the last clear) gone or left out
    };
    // The records after seq `after` that can grow no more by nowMs (a later
    // one exists, the piece is full, or the gap has passed), at most about
    // maxBytes of the newest of them.
    Take closedSince(uint64_t after, int64_t nowMs, size_t maxBytes) const;
    // Everything after seq `after`, the open piece included, at most about
    // maxBytes of the newest. The open piece is sealed by it: later bytes of
    // the same burst go into a new piece that continues it, so a viewer shows
    // a burst as it grows instead of waiting for the gap.
    Take takeSince(uint64_t after, size_t maxBytes);
    // Every byte ever recorded, clear included: a viewer's cheap "anything new?".
    uint64_t recordedBytes() const;
    // Every record in the ring, the open one included.
    std::vector<MonitorRecord> all() const;

    size_t recordCount() const;
    size_t byteCount() const;

private:
    bool isClosed(const MonitorRecord& r, int64_t nowMs) const;
    bool isFull(const MonitorRecord& r) const { return r.bytes.size() >= kPieceBytes || r.seq <= sealedSeq_; }
    Take takeLocked(uint64_t after, bool openIncluded, int64_t nowMs, size_t maxBytes) const;

    mutable std::mutex mutex_;
    std::deque<MonitorRecord> ring_;
    size_t bytes_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t firstKeptSeq_ = 1;  // the first record since the last clear
    uint64_t sealedSeq_ = 0;     // records up to this one take no more bytes
    uint64_t recordedBytes_ = 0;
    int64_t gapMs_ = kDefaultGapMs;
    int64_t lastByteMs_ = 0;
    int64_t lastBurstStartMs_ = 0;
    bool haveBurst_ = false;
};

// The monitor of the process: everything received and sent on the open port.
LineMonitor& SharedLineMonitor();
}  // namespace zel::serial
