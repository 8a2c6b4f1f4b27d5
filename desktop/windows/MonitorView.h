// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection window's line monitor: the bytes of both directions as the
// line monitor recorded them, with its controls. It takes what is new at most
// ten times a second, and only while it is visible and not paused; what
// arrives meanwhile stays in the monitor's ring. It looks for new bytes more
// often than it draws them, so the last of a burst is drawn as soon as the
// line goes quiet rather than up to a tenth of a second later.
#include "serial/monitor/LineRecorder.h"
#include "serial/monitor/MonitorText.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace zel::qt {

class MonitorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;
    // While bytes flow it looks every 5 ms, so the last of them is drawn
    // within a few milliseconds of the line going quiet; after a quiet
    // second it looks ten times a second, which costs next to nothing.
    static constexpr int kBusyPollMs = 5;
    static constexpr int kQuietPollMs = 100;
    static constexpr int kQuietAfterMs = 1000;
    // At most this much is drawn per refresh; the rest is counted as left out.
    // A flood shows as its newest bytes ten times a second, more than anyone
    // reads, and the text layout of more cost the terminal a good share of
    // the main thread.
    static constexpr size_t kBytesPerRefresh = 2 * 1024;
    static constexpr int kMaxLines = 5000;
    // In the "Zeilen" mode: at most this many lines per refresh.
    static constexpr size_t kLinesPerRefresh = 200;
    static inline const QColor kSentColour{0x1f, 0x5f, 0xbf};

    explicit MonitorView(QWidget* parent = nullptr);

    // Takes what is new now (the timer does this on its own).
    void refresh();
    // Empties the monitor and the view.
    void clear();
    // Writes everything in the ring as the view shows it; false when the file
    // cannot be written.
    bool saveTo(const QString& path) const;

    QPlainTextEdit* textView() const { return text_; }
    QComboBox* modeChoice() const { return mode_; }
    QComboBox* filterChoice() const { return filter_; }
    QCheckBox* sincePreviousToggle() const { return sincePrevious_; }
    QSpinBox* gapField() const { return gap_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* saveButton() const { return save_; }
    bool paused() const { return paused_; }
    bool refreshing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setPaused(bool paused);
    void redrawAll();
    void updateTimer();
    void poll();
    void append(const serial::LineMonitor::Take& take);
    void appendLines(const serial::LineRecorder::Take& take);
    bool showsLines() const;
    void saveWithDialog();

    QPlainTextEdit* text_;
    QComboBox* mode_;
    QComboBox* filter_;
    QCheckBox* sincePrevious_;
    QSpinBox* gap_;
    QPushButton* pause_;
    QPushButton* clear_;
    QPushButton* save_;
    QTimer* timer_;
    serial::MonitorRenderer renderer_;
    uint64_t lastSeq_ = 0;
    uint64_t lastLineSeq_ = 0;  // the newest line shown in the "Zeilen" mode
    uint64_t shownBytes_ = 0;   // the monitor's byte count the view has taken up to
    uint64_t polledBytes_ = 0;  // its count at the previous poll
    int64_t lastRefreshMs_ = 0;
    int64_t waitingSinceMs_ = -1;  // when new bytes were first seen undrawn
    int64_t lastNewBytesMs_ = 0;   // when a poll last found new bytes
    bool paused_ = false;
};

}  // namespace zel::qt
