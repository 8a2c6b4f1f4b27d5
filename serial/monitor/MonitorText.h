// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monitor's records as text: a header with the time and the direction
// for each burst, then the bytes as readable text (control characters by
// name, UTF-8 joined across bursts), as a hex dump, or both.
#include "serial/monitor/LineMonitor.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel::serial {
// Lines: one row per line (LineRecorder) instead of the bursts.
enum class MonitorMode : uint8_t { Text, Hex, Both, Lines };
enum class MonitorFilter : uint8_t { Both, ReceivedOnly, SentOnly };
enum class TimeStamps : uint8_t { WallClock, SincePrevious };
}  // namespace zel::serial

inline constexpr std::string_view kReceivedArrow = "←";
inline constexpr std::string_view kSentArrow = "→";
inline constexpr size_t kHexRowBytes = 16;

// The name of a control character (below 32, and 127), without brackets;
// empty for any other byte.
std::string_view ControlName(uint8_t byte);
// "HH:MM:SS.mmm" in local time for absolute milliseconds.
std::string WallClockStamp(int64_t absoluteMs);
// "+S.mmm" for a duration in milliseconds (negative counts as 0).
std::string SincePreviousStamp(int64_t ms);
// Hex rows of 16 bytes with the printable ASCII beside them; offset is the
// first byte's place in its burst.
std::string HexRows(std::string_view bytes, uint64_t offset);

namespace zel::serial {
// A run of text in one direction's colour.
struct MonitorRun {
    Direction direction;
    std::string text;
};

// Turns records into runs, in order. It remembers what it rendered last
// (a line it may continue, the start of a UTF-8 character per direction),
// so records can be fed as they come; reset() starts a fresh page.
class MonitorRenderer {
public:
    MonitorMode mode = MonitorMode::Text;
    MonitorFilter filter = MonitorFilter::Both;
    TimeStamps stamps = TimeStamps::WallClock;

    void render(const MonitorRecord& record, std::vector<MonitorRun>& out);
    void reset();
    bool shows(Direction direction) const;
    // Nothing rendered since the last reset.
    bool empty() const { return empty_; }

private:
    std::string header(const MonitorRecord& record) const;
    // The text of the bytes; an unfinished UTF-8 character at the end waits
    // for the direction's next bytes.
    std::string readable(Direction direction, std::string_view bytes, size_t indent);

    bool empty_ = true;
    bool breakPending_ = false;  // a line feed ended the text: the next character starts a line
    uint64_t lastSeq_ = 0;
    std::array<std::string, 2> pending_;  // per direction: the start of a character
};
}  // namespace zel::serial

// The whole text of the records (a saved monitor), ending with a line end.
std::string MonitorPlainText(const std::vector<zel::serial::MonitorRecord>& records, zel::serial::MonitorMode mode,
                             zel::serial::MonitorFilter filter, zel::serial::TimeStamps stamps);
