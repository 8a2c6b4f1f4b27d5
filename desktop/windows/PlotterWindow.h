// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fenster → Plotter": the numbers of received lines as curves over the
// last seconds, one per column or label, on Qt Charts. It works only while
// shown and not paused: then it takes the new lines from the line recorder
// and redraws at most kRedrawsPerSecond times a second. Closed, it costs
// nothing; the lines that came meanwhile are taken (as far as the
// recorder's ring reaches) when it opens again.
#include "serial/monitor/PlotData.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTimer;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace zel::qt {

class PlotterWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRedrawsPerSecond = 30;
    static constexpr int kRedrawMs = (1000 + kRedrawsPerSecond - 1) / kRedrawsPerSecond;
    // Lines taken per redraw: more than a second of a busy board.
    static constexpr size_t kLinesPerRedraw = 5000;
    // Points drawn per curve: a lowest and a highest point for every two
    // pixels of the chart's width, within these bounds of pairs.
    static constexpr size_t kFewestBuckets = 50;
    static constexpr size_t kMostBuckets = 1000;

    explicit PlotterWindow(QWidget* parent = nullptr);

    // Takes the new lines and redraws (the timer does this on its own).
    void redraw();
    // The curves' names as the legend shows them.
    QStringList legendNames() const;
    // Every value as CSV; false when the file cannot be written.
    bool saveCsv(const QString& path) const;
    void clear();

    const serial::PlotData& data() const { return data_; }
    QChart* chart() const { return chart_; }
    QComboBox* spanChoice() const { return span_; }
    QCheckBox* autoRangeToggle() const { return autoRange_; }
    QDoubleSpinBox* lowField() const { return low_; }
    QDoubleSpinBox* highField() const { return high_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* saveButton() const { return save_; }
    bool paused() const { return paused_; }
    bool refreshing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setPaused(bool paused);
    void updateTimer();
    void takeLines();
    void drawCurves();
    void saveWithDialog();
    QLineSeries* seriesFor(size_t curve);

    QChart* chart_;
    QChartView* view_;
    QValueAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QComboBox* span_;
    QCheckBox* autoRange_;
    QDoubleSpinBox* low_;
    QDoubleSpinBox* high_;
    QPushButton* pause_;
    QPushButton* clear_;
    QPushButton* save_;
    QTimer* timer_;
    serial::PlotData data_;
    std::vector<QLineSeries*> series_;  // one per curve of data_, in its order
    uint64_t lastLineSeq_ = 0;
    QString shownNames_;  // the legend as last told to a test
    bool paused_ = false;
};

// The process's plotter, made when first shown.
PlotterWindow* showPlotter();

}  // namespace zel::qt
