// SPDX-License-Identifier: GPL-3.0-or-later
// The plotter's controls: the time axis follows the chosen span, the value
// axis the curves or the fixed range, and "Leeren" starts afresh.
#include "support/qt/QtFixture.h"

#include "desktop/windows/PlotterWindow.h"
#include "serial/monitor/LineRecorder.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QValueAxis>

#include <string_view>

namespace {

using zel::serial::Direction;
using zel::serial::SharedLineRecorder;

void receive(std::string_view bytes) {
    SharedLineRecorder().record(Direction::Received, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

QValueAxis* axis(QChart* chart, Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

class PlotterWindowTest : public DesktopTest {};

TEST_F(PlotterWindowTest, AxesFollowTheSpanTheCurvesAndTheFixedRange) {
    SharedLineRecorder().clear();
    zel::qt::PlotterWindow plotter;
    plotter.show();
    receive("v:-4\nv:10\n");
    // A sent line is never plotted.
    SharedLineRecorder().record(Direction::Sent, {reinterpret_cast<const uint8_t*>("v:1000\n"), 7});
    QValueAxis* time = axis(plotter.chart(), Qt::Horizontal);
    QValueAxis* value = axis(plotter.chart(), Qt::Vertical);
    ASSERT_TRUE(time && value);
    ASSERT_TRUE(pumpUntil([&] { return plotter.data().curves().size() == 1; }));
    EXPECT_EQ(plotter.data().curves()[0].points.size(), 2u);
    // Automatic: the values with a margin, both inside.
    EXPECT_LT(value->min(), -4);
    EXPECT_GT(value->max(), 10);
    EXPECT_LT(value->max(), 20);
    EXPECT_EQ(time->min(), -10);
    EXPECT_EQ(time->max(), 0);

    plotter.spanChoice()->setCurrentIndex(2);
    EXPECT_EQ(time->min(), -600);
    plotter.autoRangeToggle()->setChecked(false);
    EXPECT_TRUE(plotter.lowField()->isEnabled());
    plotter.lowField()->setValue(50);
    plotter.highField()->setValue(-50);  // given the wrong way round
    EXPECT_EQ(value->min(), -50);
    EXPECT_EQ(value->max(), 50);

    plotter.clear();
    EXPECT_TRUE(plotter.data().curves().empty());
    EXPECT_TRUE(plotter.legendNames().isEmpty());
    receive("w:1\n");
    EXPECT_TRUE(pumpUntil([&] { return plotter.legendNames() == QStringList{"w"}; }));
}

}  // namespace
