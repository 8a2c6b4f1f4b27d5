// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/PlotParser.h"

#include <charconv>
#include <cmath>

namespace zel::serial {
namespace {

// Turns a line of text into plot values, from bare numbers or label:number fields separated by
// spaces, commas or tabs. ParsePlotLine() walks the fields and passes each number to
// ParsePlotNumber(). A single field that fails discards the whole line, so ordinary text with a
// few numbers in it adds no points.
constexpr std::string_view kSeparators = " ,\t";
constexpr char kLabelMark = ':';

}  // namespace

std::optional<double> ParsePlotNumber(std::string_view field) {
    // from_chars takes no plus sign; "+-1" must still fail.
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (field.empty() || field.front() == '-') return std::nullopt;
    }
    if (field.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be checked to refuse
    // "12abc"; "inf" and "nan" do parse and are refused by isfinite.
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<PlotValue> ParsePlotLine(std::string_view line) {
    std::vector<PlotValue> values;
    size_t column = 0;
    size_t at = line.find_first_not_of(kSeparators);
    while (at != std::string_view::npos) {
        // npos is the largest size_t, so min turns "no separator left" into the end of the line.
        const size_t end = std::min(line.find_first_of(kSeparators, at), line.size());
        const std::string_view field = line.substr(at, end - at);
        ++column;
        // The last colon divides the field, so a label may contain colons: "a:b:3" gives "a:b" and
        // 3.
        const size_t mark = field.rfind(kLabelMark);
        std::string_view label;
        std::string_view number = field;
        if (mark != std::string_view::npos) {
            label = field.substr(0, mark);
            number = field.substr(mark + 1);
            if (label.empty() || label.size() > kMaxPlotLabelBytes) return {};
        }
        const std::optional<double> value = ParsePlotNumber(number);
        if (!value) return {};
        // Fields past the limit are still parsed, so a bad one there rejects the line too.
        // Labelled fields count as columns: "t:5 7" gives the names "t" and "2".
        if (values.size() < kMaxPlotValues)
            values.push_back({label.empty() ? std::to_string(column) : std::string(label), *value});
        at = line.find_first_not_of(kSeparators, end);
    }
    return values;
}

}  // namespace zel::serial
