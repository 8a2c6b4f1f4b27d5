// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monitor's "Zeilen" view: each line as one row with its time and its
// direction, "12:00:01.250 ← text", its text decoded from the port's set.
#include "serial/monitor/LineRecorder.h"
#include "serial/monitor/MonitorText.h"

#include <string>
#include <vector>

std::string LineRow(const zel::serial::LineRecord& line, zel::serial::TimeStamps stamps,
                    zel::emulation::Charset charset);
// Whether the filter shows lines of this direction.
bool LineShown(zel::serial::Direction direction, zel::serial::MonitorFilter filter);
// The rows of all the lines the filter shows, each ending with a line end (a saved monitor).
std::string LineRowsText(const std::vector<zel::serial::LineRecord>& lines, zel::serial::MonitorFilter filter,
                         zel::serial::TimeStamps stamps, zel::emulation::Charset charset);
