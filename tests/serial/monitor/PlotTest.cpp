// SPDX-License-Identifier: GPL-3.0-or-later
// The plotter's numbers: which lines are data and what they hold, the
// bounds a far end cannot pass, and the curves saved as CSV.
#include "serial/monitor/PlotData.h"
#include "serial/monitor/PlotParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>

using zel::serial::ParsePlotLine;
using zel::serial::PlotData;
using zel::serial::PlotValue;

namespace {

TEST(PlotParser, AcceptedFormsAndLinesThatAreNoData) {
    struct Case {
        std::string line;
        // A value without a label is named after its position in the line, counted from 1: in
        // "a:1,7" the 7 is called "2". A label reaches to the last colon, so "x:y:3" gives "x:y".
        // One bad field rejects the whole line and leaves this list empty.
        std::vector<PlotValue> values;
    };
    const Case cases[] = {
        {"1 2 3", {{"1", 1}, {"2", 2}, {"3", 3}}},
        {"1,2.5,-3", {{"1", 1}, {"2", 2.5}, {"3", -3}}},
        {"1\t2", {{"1", 1}, {"2", 2}}},
        {"  4 ,\t 5  ", {{"1", 4}, {"2", 5}}},
        {"+7 1e3 -0.5E-1 .5", {{"1", 7}, {"2", 1000}, {"3", -0.05}, {"4", 0.5}}},
        {"a:1,b:2", {{"a", 1}, {"b", 2}}},
        {"temp:21.5 hum:40", {{"temp", 21.5}, {"hum", 40}}},
        {"a:1,7", {{"a", 1}, {"2", 7}}},
        {"x:y:3", {{"x:y", 3}}},
        {"Grüße:1", {{"Grüße", 1}}},
        // No data: words, empty labels or values, non-finite numbers, junk after a number.
        {"", {}},
        {"   ", {}},
        {"boot took 123 ms", {}},
        {"1 2 x", {}},
        {"a:", {}},
        {":5", {}},
        {"a:b", {}},
        {"nan", {}},
        {"inf 1", {}},
        {"1e999", {}},
        {"12abc", {}},
        {"+", {}},
        {"+-1", {}},
        {"0x10", {}},
        {"1;2", {}},
    };
    // Numbers are compared exactly, so "-0.5E-1" has to parse to the same double as the literal
    // -0.05.
    for (const Case& c : cases) EXPECT_EQ(ParsePlotLine(c.line), c.values) << c.line;
}

TEST(PlotParser, AFarEndCannotPassTheBounds) {
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "1 ";
    // Too many values cut the line short and keep the first ones counted, whereas a label one byte
    // over its limit rejects its line altogether.
    EXPECT_EQ(ParsePlotLine(many).size(), zel::serial::kMaxPlotValues);
    const std::string label(zel::serial::kMaxPlotLabelBytes, 'l');
    EXPECT_EQ(ParsePlotLine(label + ":1").size(), 1u);
    EXPECT_TRUE(ParsePlotLine(label + "l:1").empty());
}

TEST(PlotData, CurvesKeepTheirNewestPointsAndNoMoreThanTheirNumber) {
    PlotData data;
    // Each point's value is its row number, so the front of the curve tells which rows were
    // dropped: three too many push out 1, 2 and 3 and leave 4 as the oldest.
    for (uint64_t row = 1; row <= PlotData::kMaxPoints + 3; ++row)
        data.add(static_cast<int64_t>(row), row, {{"a", static_cast<double>(row)}});
    ASSERT_EQ(data.curves().size(), 1u);
    EXPECT_EQ(data.curves()[0].points.size(), PlotData::kMaxPoints);
    EXPECT_EQ(data.curves()[0].points.front().value, 4.0);
    // Ever new labels: the first kMaxCurves get a curve, the rest nothing.
    for (size_t k = 0; k < 3 * PlotData::kMaxCurves; ++k) data.add(0, 1'000'000 + k, {{"n" + std::to_string(k), 1}});
    // The curve "a" from above already takes one place, so one label fewer than kMaxCurves gets
    // in, and "n0" stands at index 1.
    EXPECT_EQ(data.curves().size(), PlotData::kMaxCurves);
    EXPECT_EQ(data.curves()[1].name, "n0");
}

TEST(PlotData, CsvHasAColumnPerCurveAndARowPerLine) {
    setenv("TZ", "UTC", 1);
    tzset();
    PlotData data;
    // 2001-01-01 00:00:01.250 UTC and a second later.
    data.add(1250, 1, {{"a", 1}, {"b,c", 2.5}});
    // A curve without a value in this line gets an empty cell, not a zero or its previous value.
    data.add(2250, 2, {{"b,c", -3}});
    // When a label occurs twice in one line, the later value fills the cell: 5, not 4.
    data.add(3250, 3, {{"a", 4}, {"a", 5}});
    EXPECT_EQ(data.csv(), "Zeit,a,\"b,c\"\n"
                          "2001-01-01 00:00:01.250,1,2.5\n"
                          "2001-01-01 00:00:02.250,,-3\n"
                          "2001-01-01 00:00:03.250,5,\n");
    // Without curves the header still has its time column.
    EXPECT_EQ(PlotData().csv(), "Zeit\n");
}

}  // namespace

namespace {

using zel::serial::DrawnPoints;
using zel::serial::PlotPoint;

// Rows are numbered from 1 in the order given; the times are taken over unsorted, so callers list
// them in ascending order.
std::deque<PlotPoint> pointsOf(const std::vector<std::pair<int64_t, double>>& at) {
    std::deque<PlotPoint> points;
    uint64_t row = 0;
    for (const auto& [ms, v] : at) points.push_back({ms, ++row, v});
    return points;
}

std::vector<double> valuesOf(const std::vector<PlotPoint>& points) {
    std::vector<double> values;
    for (const PlotPoint& p : points) values.push_back(p.value);
    return values;
}

TEST(PlotDrawing, ThinnedPointsKeepEveryBucketsLowestAndHighestInOrder) {
    // 1000 points over 1 s, flat but for one spike up and one down.
    std::vector<std::pair<int64_t, double>> at;
    // The two spikes are single points far apart, so thinning that took every nth point or an
    // average could lose them.
    for (int64_t ms = 0; ms < 1000; ++ms) at.push_back({ms, ms == 333 ? 50.0 : ms == 777 ? -50.0 : 1.0});
    const std::deque<PlotPoint> points = pointsOf(at);
    const std::vector<PlotPoint> drawn = DrawnPoints(points, 0, 1000, 10);
    // Ten buckets with at most a lowest and a highest point each give 20.
    EXPECT_LE(drawn.size(), 20u);
    const std::vector<double> values = valuesOf(drawn);
    EXPECT_NE(std::find(values.begin(), values.end(), 50.0), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), -50.0), values.end());
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(), [](auto& a, auto& b) { return a.ms < b.ms; }));
    // Points before the axis's start are left out; few points are drawn as they are.
    EXPECT_EQ(DrawnPoints(points, 990, 1000, 10).size(), 10u);
    // Two points are no more than one bucket may yield, so both come back unchanged.
    EXPECT_EQ(valuesOf(DrawnPoints(pointsOf({{1, 3}, {2, 4}}), 0, 10, 1)), (std::vector<double>{3, 4}));
}

TEST(PlotDrawing, AnyTimesAndBucketCountsAreSafe) {
    std::vector<std::pair<int64_t, double>> at;
    for (int i = 0; i < 100; ++i) at.push_back({INT64_MIN + i, 1});
    // The two groups lie almost the whole 64-bit range apart, so the span between them does not
    // fit in an int64_t and a plain signed subtraction would overflow.
    for (int i = 0; i < 100; ++i) at.push_back({INT64_MAX - 100 + i, 2});
    const std::deque<PlotPoint> points = pointsOf(at);
    EXPECT_LE(DrawnPoints(points, INT64_MIN, INT64_MAX, 3).size(), 6u);
    // With no buckets there is nothing to thin into, and all 200 points come back.
    EXPECT_EQ(DrawnPoints(points, INT64_MIN, INT64_MAX, 0).size(), points.size());
    // An axis of zero length is not thinned either. The hundred points near INT64_MIN lie before 5
    // and drop out; the hundred near INT64_MAX stay although they lie past the end.
    EXPECT_EQ(DrawnPoints(points, 5, 5, 3).size(), 100u);
    EXPECT_TRUE(DrawnPoints({}, 0, 10, 3).empty());
}

}  // namespace
