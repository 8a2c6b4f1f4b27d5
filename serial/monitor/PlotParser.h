// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers of a received line for the plotter. A line is data when each
// of its fields, separated by blanks, commas or tabs, is a number ("12",
// "-3.5", "1e3") or a pair "label:number"; any other line (a boot message, a
// prompt) gives nothing, so text between the data plots no noise. A number
// without a label is named by its place in the line ("1", "2", …).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::serial {

struct PlotValue {
    std::string name;
    double value = 0;
    bool operator==(const PlotValue&) const = default;
};

// A line from an untrusted far end: at most this many values, a label of at
// most this many bytes; a line with more values keeps the first ones.
inline constexpr size_t kMaxPlotValues = 32;
inline constexpr size_t kMaxPlotLabelBytes = 64;

// The values of a line (without its line end); empty when it is no data line.
std::vector<PlotValue> ParsePlotLine(std::string_view line);
// One field as a finite number; nothing for anything else.
std::optional<double> ParsePlotNumber(std::string_view field);

}  // namespace zel::serial
