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
        // CSV escapes a quote by doubling it: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string number(double v) {
    char text[32];
    // 17 significant digits are enough to read back the same double; 0.1 comes out as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

std::vector<PlotPoint> DrawnPoints(const std::deque<PlotPoint>& points, int64_t fromMs, int64_t toMs, size_t buckets) {
    // The binary search relies on the points being ordered by time.
    const auto first = std::lower_bound(points.begin(), points.end(), fromMs,
                                        [](const PlotPoint& p, int64_t ms) { return p.ms < ms; });
    const auto count = static_cast<size_t>(points.end() - first);
    std::vector<PlotPoint> drawn;
    // Leaving here for an empty or reversed range also keeps the division by span below away from
    // zero.
    if (count <= 2 * buckets || buckets == 0 || toMs <= fromMs) {
        drawn.assign(first, points.end());
        return drawn;
    }
    drawn.reserve(2 * buckets + 2);
    // The span in unsigned arithmetic: any two times, however far apart.
    const uint64_t span = static_cast<uint64_t>(toMs) - static_cast<uint64_t>(fromMs);
    const auto bucketOf = [&](int64_t ms) -> size_t {
        // Points at or past toMs share the last bucket instead of being dropped. With 0 to 1000 in
        // 4 buckets, 499 falls in bucket 1, 500 in bucket 2 and 1200 in bucket 3.
        if (ms >= toMs) return buckets - 1;
        const uint64_t into = static_cast<uint64_t>(ms) - static_cast<uint64_t>(fromMs);
        return static_cast<size_t>(static_cast<double>(into) / static_cast<double>(span) *
                                   static_cast<double>(buckets));
    };
    for (auto at = first; at != points.end();) {
        const size_t bucket = bucketOf(at->ms);
        auto low = at, high = at;
        auto next = at;
        for (; next != points.end() && bucketOf(next->ms) == bucket; ++next) {
            // Strict comparisons keep the earliest of equal values, so a flat bucket leaves low
            // and high on the same point and yields just one.
            if (next->value < low->value) low = next;
            if (next->value > high->value) high = next;
        }
        // Iterators compare by position, so the two points are added in time order and the drawn
        // line never runs backwards within a bucket.
        if (low == high) {
            drawn.push_back(*low);
        } else if (low < high) {
            drawn.push_back(*low);
            drawn.push_back(*high);
        } else {
            drawn.push_back(*high);
            drawn.push_back(*low);
        }
        at = next;
    }
    return drawn;
}

void PlotData::add(int64_t ms, uint64_t row, const std::vector<PlotValue>& values) {
    for (const PlotValue& v : values) {
        auto curve = std::find_if(curves_.begin(), curves_.end(), [&](const PlotCurve& c) { return c.name == v.name; });
        if (curve == curves_.end()) {
            // At the limit only new names are passed over; the loop goes on, since later values
            // may belong to curves that exist.
            if (curves_.size() >= kMaxCurves) continue;
            curves_.push_back({v.name, {}});
            // push_back may have moved the vector's storage, so the iterator is taken anew.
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
        // The largest value stands for "no points left", so no line may use it as its row.
        uint64_t row = std::numeric_limits<uint64_t>::max();
        int64_t ms = 0;
        for (size_t k = 0; k < curves_.size(); ++k)
            if (at[k] < curves_[k].points.size() && curves_[k].points[at[k]].row < row) {
                row = curves_[k].points[at[k]].row;
                ms = curves_[k].points[at[k]].ms;
            }
        if (row == std::numeric_limits<uint64_t>::max()) break;
        out += LogLineStamp(ms);
        // A curve without a point in this row writes only its comma and keeps its position. If A
        // has rows 1 and 3 and B has row 2, three lines come out, each with one empty field.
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
