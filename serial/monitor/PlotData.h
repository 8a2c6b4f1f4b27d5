// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plotter's curves: one per column or label, in the order they first
// appeared, each keeping its newest kMaxPoints points. A far end that sends
// ever new labels gets no more than kMaxCurves curves.
#include "serial/monitor/PlotParser.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zel::serial {

struct PlotPoint {
    int64_t ms = 0;    // absolute milliseconds of the line
    uint64_t row = 0;  // the line it came from: points of one line share it
    double value = 0;
};

struct PlotCurve {
    std::string name;
    std::deque<PlotPoint> points;
};

// The points of a curve from fromMs on, thinned for drawing: the time from
// fromMs to toMs cut into `buckets` equal parts, each giving its lowest and
// its highest point in their order (one point where they are the same), so
// a spike between two drawn points is never lost. All of them when there
// are no more than two per bucket.
std::vector<PlotPoint> DrawnPoints(const std::deque<PlotPoint>& points, int64_t fromMs, int64_t toMs, size_t buckets);

class PlotData {
public:
    static constexpr size_t kMaxPoints = 100'000;
    static constexpr size_t kMaxCurves = kMaxPlotValues;

    // The values of one line; row must grow from line to line.
    void add(int64_t ms, uint64_t row, const std::vector<PlotValue>& values);
    void clear() { curves_.clear(); }
    const std::vector<PlotCurve>& curves() const { return curves_; }

    // Every line's values as CSV: a column of local times ("Zeit") and one
    // per curve, a line's missing values left empty.
    std::string csv() const;

private:
    std::vector<PlotCurve> curves_;
};

}  // namespace zel::serial
