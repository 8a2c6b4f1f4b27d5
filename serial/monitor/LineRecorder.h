// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines that went either way, each with the time its first byte went:
// the monitor's "Zeilen" view and the plotter read them. Like the byte
// monitor it is a bounded ring filled under a short lock; readers take what
// is new by sequence number on their own timers.
#include "emulation/Charset.h"
#include "serial/monitor/LineMonitor.h"
#include "serial/monitor/LineSplitter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace zel::serial {

struct LineRecord {
    uint64_t seq = 0;  // counts up from 1 and never repeats, clear included
    Direction direction = Direction::Received;
    int64_t ms = 0;               // absolute milliseconds of the line's first byte
    int64_t sincePreviousMs = 0;  // from the previous line's first byte; 0 for the first
    std::string bytes;            // without its line end
};

class LineRecorder {
public:
    static constexpr size_t kMaxLines = 20'000;
    static constexpr size_t kMaxBytes = 8u << 20;

    void record(Direction direction, std::span<const uint8_t> bytes, int64_t nowMs);
    void record(Direction direction, std::span<const uint8_t> bytes);
    void clear();

    struct Take {
        std::vector<LineRecord> lines;
        uint64_t missed = 0;  // lines after `after` gone from the ring or left out
    };
    // The lines after seq `after`, at most maxLines of the newest.
    Take since(uint64_t after, size_t maxLines) const;
    // The newest line's seq, 0 before the first: a reader's cheap "anything new?".
    uint64_t lastSeq() const;

private:
    struct Open {
        LineSplitter splitter;
        int64_t startMs = 0;  // when the pending line's first byte came
    };

    mutable std::mutex mutex_;
    std::deque<LineRecord> ring_;
    size_t bytes_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t firstKeptSeq_ = 1;
    int64_t lastLineMs_ = 0;
    bool haveLine_ = false;
    std::array<Open, 2> open_;  // per direction
    std::atomic<uint64_t> lastSeq_{0};
};

// The lines of the process: everything received and sent on the open port.
LineRecorder& SharedLineRecorder();

// The open port's character set, which the views and the log decode lines
// from; the controller sets it whenever the port's settings change.
void SetLineCharset(zel::emulation::Charset charset);
zel::emulation::Charset LineCharset();

}  // namespace zel::serial
