// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/PlotData.h"

#include "serial/monitor/LineLog.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace zel::serial {
namespace {

// A field quoted when it holds a separator, a quote or a line end.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

void PlotData::add(int64_t ms, uint64_t row, const std::vector<PlotValue>& values) {
    for (const PlotValue& v : values) {
        auto curve = std::find_if(curves_.begin(), curves_.end(), [&](const PlotCurve& c) { return c.name == v.name; });
        if (curve == curves_.end()) {
            if (curves_.size() >= kMaxCurves) continue;
            curves_.push_back({v.name, {}});
            curve = curves_.end() - 1;
        }
        curve->points.push_back({ms, row, v.value});
        if (curve->points.size() > kMaxPoints) curve->points.pop_front();
    }
}

std::string PlotData::csv() const {
    std::string out = "Zeit";
    for (const PlotCurve& c : curves_) out += "," + csvField(c.name);
    out += '\n';
    // The curves' points merged by line: each step writes the oldest line
    // any curve still has.
    std::vector<size_t> at(curves_.size(), 0);
    for (;;) {
        uint64_t row = std::numeric_limits<uint64_t>::max();
        int64_t ms = 0;
        for (size_t k = 0; k < curves_.size(); ++k)
            if (at[k] < curves_[k].points.size() && curves_[k].points[at[k]].row < row) {
                row = curves_[k].points[at[k]].row;
                ms = curves_[k].points[at[k]].ms;
            }
        if (row == std::numeric_limits<uint64_t>::max()) break;
        out += LogLineStamp(ms);
        for (size_t k = 0; k < curves_.size(); ++k) {
            out += ',';
            // A label twice in one line: the later value stands in its column.
            bool first = true;
            while (at[k] < curves_[k].points.size() && curves_[k].points[at[k]].row == row) {
                if (!first) out.erase(out.rfind(',') + 1);
                out += number(curves_[k].points[at[k]].value);
                first = false;
                ++at[k];
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace zel::serial
