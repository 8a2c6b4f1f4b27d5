// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/PlotterWindow.h"

#include "desktop/platform/TestState.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "serial/monitor/LineRecorder.h"
#include "serial/monitor/LineText.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel::qt {
namespace {

// Plots numbers found in received lines as curves over time. While the window is visible and not
// paused, a timer calls redraw(): takeLines() reads new lines from the shared recorder and adds
// their values to data_, then drawCurves() thins the points of the chosen time span and puts them
// into the chart. The controls call drawCurves() directly and so work on the data already taken.
// series_ runs parallel to the curves in data_, index by index, and the two must be emptied
// together. showPlotter() keeps a single window and brings it back when asked again.
struct SpanEntry {
    const char* label;
    int seconds;
};
// drawCurves() finds the seconds by the box's index, so the order here is the order of the
// choices.
constexpr SpanEntry kSpans[] = {{"10 s", 10}, {"1 min", 60}, {"10 min", 600}};

constexpr double kDefaultLow = 0;
constexpr double kDefaultHigh = 100;
constexpr double kFieldLimit = 1e12;
// An automatic range leaves this share of its height free above and below.
constexpr double kRangeMargin = 0.05;

// Becomes null by itself when the window is destroyed, so showPlotter() never uses a dead pointer
// and makes a new window instead.
QPointer<PlotterWindow> plotter;

}  // namespace

// The chart view takes over the chart, the chart takes over the axes added to it, and the layout
// adopts the controls. chart_ must be declared before view_ in the class, since members are
// initialised in that order and the view is built from the chart.
PlotterWindow::PlotterWindow(QWidget* parent)
        : QWidget(parent), chart_(new QChart), view_(new QChartView(chart_)), timeAxis_(new QValueAxis),
          valueAxis_(new QValueAxis), span_(new QComboBox),
          autoRange_(new QCheckBox(QCoreApplication::translate("PlotterWindow", "Automatisch"))),
          low_(new QDoubleSpinBox), high_(new QDoubleSpinBox),
          pause_(new QPushButton(QCoreApplication::translate("PlotterWindow", "Anhalten"))),
          clear_(new QPushButton(QCoreApplication::translate("PlotterWindow", "Leeren"))),
          save_(new QPushButton(QCoreApplication::translate("PlotterWindow", "Als CSV sichern…"))),
          timer_(new QTimer(this)) {
    setWindowTitle(QCoreApplication::translate("PlotterWindow", "Plotter"));
    setObjectName(QStringLiteral("plotter"));
    for (const SpanEntry& s : kSpans) span_->addItem(QString::fromUtf8(s.label));
    autoRange_->setChecked(true);
    for (QDoubleSpinBox* field : {low_, high_}) {
        // Range and decimals come before the values below: a new field ends at 99.99 and would not
        // accept the default upper limit of 100.
        field->setRange(-kFieldLimit, kFieldLimit);
        field->setDecimals(3);
        // The box was ticked before its signal was connected, so the fields are disabled here by
        // hand to match the automatic range.
        field->setEnabled(false);
    }
    low_->setValue(kDefaultLow);
    high_->setValue(kDefaultHigh);

    timeAxis_->setTitleText(QCoreApplication::translate("PlotterWindow", "Sekunden"));
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    chart_->legend()->setAlignment(Qt::AlignTop);
    // The chart's animations would cost the main thread at every redraw.
    chart_->setAnimationOptions(QChart::NoAnimation);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setAccessibleName(QCoreApplication::translate("PlotterWindow", "Plotter"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QCoreApplication::translate("PlotterWindow", "Zeitachse:")));
    controls->addWidget(span_);
    controls->addWidget(new QLabel(QCoreApplication::translate("PlotterWindow", "Y-Bereich:")));
    controls->addWidget(autoRange_);
    controls->addWidget(low_);
    controls->addWidget(new QLabel(QStringLiteral("–")));
    controls->addWidget(high_);
    controls->addStretch(1);
    controls->addWidget(pause_);
    controls->addWidget(clear_);
    controls->addWidget(save_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(controls);
    column->addWidget(view_, 1);
    resize(800, 480);

    timer_->setInterval(kRedrawMs);
    connect(timer_, &QTimer::timeout, this, &PlotterWindow::redraw);
    connect(span_, &QComboBox::currentIndexChanged, this, &PlotterWindow::drawCurves);
    connect(autoRange_, &QCheckBox::toggled, this, [this](bool automatic) {
        low_->setEnabled(!automatic);
        high_->setEnabled(!automatic);
        drawCurves();
    });
    connect(low_, &QDoubleSpinBox::valueChanged, this, &PlotterWindow::drawCurves);
    connect(high_, &QDoubleSpinBox::valueChanged, this, &PlotterWindow::drawCurves);
    connect(pause_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    connect(clear_, &QPushButton::clicked, this, &PlotterWindow::clear);
    connect(save_, &QPushButton::clicked, this, &PlotterWindow::saveWithDialog);
    // Gives the axes their ranges before the first timer tick; with no curves yet, the value axis
    // gets its default range.
    drawCurves();
}

bool PlotterWindow::refreshing() const { return timer_->isActive(); }

void PlotterWindow::updateTimer() {
    if (isVisible() && !paused_) {
        // A repeated call must not restart a running timer, or the next redraw would be put off.
        if (!timer_->isActive()) timer_->start();
    } else {
        timer_->stop();
    }
}

void PlotterWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void PlotterWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

// Pausing stops the timer, and with it the taking of lines as well as the drawing. lastLineSeq_
// stays where it was, so going on starts from there.
void PlotterWindow::setPaused(bool paused) {
    paused_ = paused;
    pause_->setText(paused ? QCoreApplication::translate("PlotterWindow", "Fortsetzen")
                           : QCoreApplication::translate("PlotterWindow", "Anhalten"));
    updateTimer();
}

// Draws even when no line came in, because the time axis ends at the present moment and the curves
// have to move left.
void PlotterWindow::redraw() {
    takeLines();
    drawCurves();
}

void PlotterWindow::takeLines() {
    serial::LineRecorder& recorder = serial::SharedLineRecorder();
    // Spares the request to the recorder when nothing has been added since the last one.
    if (recorder.lastSeq() == lastLineSeq_) return;
    const serial::LineRecorder::Take take = recorder.since(lastLineSeq_, kLinesPerRedraw);
    if (take.lines.empty()) return;
    // Moves past the whole batch, including sent lines and lines without numbers, so none of them
    // is looked at again.
    lastLineSeq_ = take.lines.back().seq;
    for (const serial::LineRecord& line : take.lines) {
        if (line.direction != serial::Direction::Received) continue;
        const std::vector<serial::PlotValue> values = serial::ParsePlotLine(line.bytes);
        if (!values.empty()) data_.add(line.ms, line.seq, values);
    }
}

// Returns the series for a curve, first creating those still lacking up to that index. The index
// must be valid in data_.curves(), because the new series' names are read from there.
QLineSeries* PlotterWindow::seriesFor(size_t curve) {
    while (series_.size() <= curve) {
        auto* series = new QLineSeries;
        // Names come from the far end: bytes as the port's set decodes them.
        const std::string& name = data_.curves()[series_.size()].name;
        series->setName(QString::fromStdString(LineText(name, serial::LineCharset())));
        chart_->addSeries(series);
        // A thin line is drawn without the stroker's joins, which otherwise
        // cost the main thread most of a redraw.
        QPen pen = series->pen();
        pen.setWidth(1);
        series->setPen(pen);
        // A series can be attached to an axis only once both belong to the chart, hence after
        // addSeries().
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
        series_.push_back(series);
    }
    return series_[curve];
}

// Fills the series from data_ and sets both axes. Times are drawn relative to now: a point 2500 ms
// old lies at -2.5 on an axis running from minus the chosen span to 0.
void PlotterWindow::drawCurves() {
    const int seconds = kSpans[std::max(0, span_->currentIndex())].seconds;
    const int64_t now = zel::absoluteMilliseconds();
    const int64_t from = now - static_cast<int64_t>(seconds) * 1000;
    // Starting from the reversed infinite range, the first point sets both ends. If no point is
    // drawn, low stays above high, which is how the default range is chosen below.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const std::vector<serial::PlotCurve>& curves = data_.curves();
    // A lowest and a highest point for every two pixels across.
    const auto buckets = static_cast<size_t>(
        std::clamp<qreal>(chart_->plotArea().width() / 2, kFewestBuckets, static_cast<qreal>(kMostBuckets)));
    for (size_t k = 0; k < curves.size(); ++k) {
        const std::vector<serial::PlotPoint> points = serial::DrawnPoints(curves[k].points, from, now, buckets);
        QList<QPointF> drawn;
        drawn.reserve(static_cast<qsizetype>(points.size()));
        for (const serial::PlotPoint& p : points) {
            drawn.append(QPointF(static_cast<double>(p.ms - now) / 1000.0, p.value));
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
        seriesFor(k)->replace(drawn);
    }
    timeAxis_->setRange(-seconds, 0);
    if (!autoRange_->isChecked()) {
        // Sorted, so a lower limit typed above the upper one still gives a valid range.
        valueAxis_->setRange(std::min(low_->value(), high_->value()), std::max(low_->value(), high_->value()));
    } else if (low <= high) {
        // Values from 20 to 60 get a margin of 2, so the axis runs from 18 to 62. A flat curve has
        // no height to take a share of and uses its value, but at least 1: a constant 5 shows as 4
        // to 6, a constant 1000 as 950 to 1050.
        const double margin = low < high ? (high - low) * kRangeMargin : std::max(1.0, std::fabs(low) * kRangeMargin);
        valueAxis_->setRange(low - margin, high + margin);
    } else {
        valueAxis_->setRange(kDefaultLow, kDefaultHigh);
    }
    const QString names = legendNames().join(QLatin1Char(','));
    // Drawing repeats with the timer, so the names are recorded only when they differ from the
    // last ones.
    if (names != shownNames_) {
        shownNames_ = names;
        recordTestState("plotterCurves", names.toStdString());
    }
}

QStringList PlotterWindow::legendNames() const {
    QStringList names;
    for (QLegendMarker* marker : chart_->legend()->markers()) names << marker->label();
    return names;
}

// removeAllSeries() deletes the series, so series_ must be emptied before drawCurves() runs or it
// would keep dead pointers. lastLineSeq_ is kept, so lines plotted before do not come back.
void PlotterWindow::clear() {
    data_.clear();
    chart_->removeAllSeries();
    series_.clear();
    drawCurves();
}

// Writes the collected data, not the thinned points on the chart. The flush is part of the result
// because a buffered write can still fail at that point.
bool PlotterWindow::saveCsv(const QString& path) const {
    const std::string text = data_.csv();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto size = static_cast<qint64>(text.size());
    return file.write(text.data(), size) == size && file.flush();
}

void PlotterWindow::saveWithDialog() {
    const QString path = QFileDialog::getSaveFileName(
        this, QCoreApplication::translate("PlotterWindow", "Als CSV sichern"), QStringLiteral("plotter.csv"),
        QCoreApplication::translate("PlotterWindow", "CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (!saveCsv(path)) {
        zel::logLine("Plotter: Cannot write '" + path.toStdString() + "'.");
        QMessageBox::warning(
            this, QCoreApplication::translate("PlotterWindow", "Als CSV sichern"),
            QCoreApplication::translate("PlotterWindow", "Die Datei „%1“ kann nicht geschrieben werden.").arg(path));
    }
}

PlotterWindow* showPlotter() {
    if (!plotter) {
        plotter = new PlotterWindow;
        // Closing only hides the window, so its curves and its place in the recorder are still
        // there when it is shown again.
        plotter->setAttribute(Qt::WA_DeleteOnClose, false);
        plotter->setWindowFlag(Qt::Window);
    }
    plotter->show();
    plotter->raise();
    plotter->activateWindow();
    return plotter;
}

}  // namespace zel::qt
