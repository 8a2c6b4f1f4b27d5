// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/LineRows.h"

#include "serial/monitor/LineText.h"

using zel::serial::Direction;
using zel::serial::MonitorFilter;

// Formats recorded lines as rows of stamp, arrow and decoded text, and joins the rows that pass
// the direction filter into one text, keeping no state between calls.
std::string LineRow(const zel::serial::LineRecord& line, zel::serial::TimeStamps stamps,
                    zel::emulation::Charset charset) {
    // The gap was fixed when the line was recorded and counts from the previous line of either
    // direction, so with a filter on it may refer to a line that is not shown.
    std::string row = stamps == zel::serial::TimeStamps::WallClock ? WallClockStamp(line.ms)
                                                                   : SincePreviousStamp(line.sincePreviousMs);
    row += ' ';
    row += line.direction == Direction::Received ? kReceivedArrow : kSentArrow;
    row += ' ';
    row += LineText(line.bytes, charset);
    return row;
}

bool LineShown(Direction direction, MonitorFilter filter) {
    if (filter == MonitorFilter::ReceivedOnly) return direction == Direction::Received;
    if (filter == MonitorFilter::SentOnly) return direction == Direction::Sent;
    return true;
}

std::string LineRowsText(const std::vector<zel::serial::LineRecord>& lines, MonitorFilter filter,
                         zel::serial::TimeStamps stamps, zel::emulation::Charset charset) {
    std::string text;
    for (const zel::serial::LineRecord& line : lines)
        if (LineShown(line.direction, filter)) text += LineRow(line, stamps, charset) + '\n';
    return text;
}
