// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/MonitorView.h"

#include "platform/Log.h"
#include "serial/monitor/LineRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QScrollBar>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <malloc.h>

#include <chrono>

namespace zel::qt {
namespace {

// Draws recorded serial traffic into a read-only text field, either as bursts of bytes or, in the
// lines mode, as whole lines. A timer drives poll(), which compares the shared recorders' counters
// with what was last drawn and decides when refresh() is due; that takes the records after the
// last drawn sequence number and passes them to append() or appendLines(). A change of mode,
// filter or time stamps goes through redrawAll(), which starts again from sequence number 0.
// renderer_ holds the choices in force, so drawing and saving both follow them. The data stays in
// the shared recorders; the view keeps only its position in them.
struct ModeEntry {
    const char* label;
    serial::MonitorMode mode;
};
// The combo box is filled from this table in order and redrawAll() uses the box's index to look up
// the mode here, so a row's position is its meaning. The macro only marks a label for translation;
// the translated text is fetched when the item is added.
constexpr ModeEntry kModes[] = {{QT_TRANSLATE_NOOP("MonitorView", "Text"), serial::MonitorMode::Text},
                                {"Hex", serial::MonitorMode::Hex},
                                {QT_TRANSLATE_NOOP("MonitorView", "Beides"), serial::MonitorMode::Both},
                                {QT_TRANSLATE_NOOP("MonitorView", "Zeilen"), serial::MonitorMode::Lines}};

struct FilterEntry {
    const char* label;
    serial::MonitorFilter filter;
};
// Tied to the filter box by position, in the same way as kModes is to the mode box.
constexpr FilterEntry kFilters[] = {
    {QT_TRANSLATE_NOOP("MonitorView", "beides"), serial::MonitorFilter::Both},
    {QT_TRANSLATE_NOOP("MonitorView", "nur Empfangenes"), serial::MonitorFilter::ReceivedOnly},
    {QT_TRANSLATE_NOOP("MonitorView", "nur Gesendetes"), serial::MonitorFilter::SentOnly}};

// A full redraw (new mode, filter or time stamps) may show more at once.
constexpr size_t kBytesPerRedraw = 64 * 1024;
const QColor kLeftOutColour{Qt::gray};

// A clock that never runs backwards: with the wall clock, setting the time back would make the
// elapsed times in poll() negative and hold up drawing. The values mean something only when
// compared with one another.
int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The widgets are created without a parent; the layout installed on this view adopts them, and
// with that their deletion.
MonitorView::MonitorView(QWidget* parent)
        : QWidget(parent), text_(new QPlainTextEdit), mode_(new QComboBox), filter_(new QComboBox),
          sincePrevious_(new QCheckBox(QCoreApplication::translate("MonitorView", "Zeit seit vorigem Burst"))),
          gap_(new QSpinBox), pause_(new QPushButton(QCoreApplication::translate("MonitorView", "Anhalten"))),
          clear_(new QPushButton(QCoreApplication::translate("MonitorView", "Leeren"))),
          save_(new QPushButton(QCoreApplication::translate("MonitorView", "Monitor sichern…"))),
          timer_(new QTimer(this)) {
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Beyond this count the text field drops its oldest lines by itself, so a long session does
    // not grow the document. The dropped lines may still be in the recorder.
    text_->setMaximumBlockCount(kMaxLines);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    for (const ModeEntry& m : kModes) mode_->addItem(QCoreApplication::translate("MonitorView", m.label));
    for (const FilterEntry& f : kFilters) filter_->addItem(QCoreApplication::translate("MonitorView", f.label));
    // The range has to come before the value: a new spin box ends at 99 and would cut a longer gap
    // down to that.
    gap_->setRange(1, static_cast<int>(serial::LineMonitor::kLongestGapMs));
    gap_->setValue(static_cast<int>(serial::SharedLineMonitor().gapMs()));
    gap_->setSuffix(QStringLiteral(" ms"));
    gap_->setToolTip(QCoreApplication::translate("MonitorView", "Eine längere Pause beginnt einen neuen Burst"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(mode_);
    controls->addWidget(filter_);
    controls->addWidget(new QLabel(QCoreApplication::translate("MonitorView", "Pause:")));
    controls->addWidget(gap_);
    controls->addWidget(sincePrevious_);
    controls->addStretch(1);
    controls->addWidget(pause_);
    controls->addWidget(clear_);
    controls->addWidget(save_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(controls);
    column->addWidget(text_, 1);

    timer_->setInterval(kQuietPollMs);
    connect(timer_, &QTimer::timeout, this, &MonitorView::poll);
    // Connected only after the boxes are filled and the gap is set. Otherwise adding the first
    // item, which moves the index from -1 to 0, would already start a redraw, and setting the gap
    // would write it straight back to the shared monitor.
    connect(mode_, &QComboBox::currentIndexChanged, this, &MonitorView::redrawAll);
    connect(filter_, &QComboBox::currentIndexChanged, this, &MonitorView::redrawAll);
    connect(sincePrevious_, &QCheckBox::toggled, this, &MonitorView::redrawAll);
    connect(gap_, &QSpinBox::valueChanged, this, [](int ms) { serial::SharedLineMonitor().setGapMs(ms); });
    connect(pause_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    connect(clear_, &QPushButton::clicked, this, &MonitorView::clear);
    connect(save_, &QPushButton::clicked, this, &MonitorView::saveWithDialog);
}

bool MonitorView::refreshing() const { return timer_->isActive(); }

void MonitorView::updateTimer() {
    // Hidden or paused, the view does no work at all; the ring keeps recording.
    if (isVisible() && !paused_) {
        // Starting a running timer begins its interval anew, so a repeated call must leave it
        // alone or the next poll would be put off.
        if (!timer_->isActive()) timer_->start();
    } else {
        timer_->stop();
    }
}

void MonitorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void MonitorView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

void MonitorView::setPaused(bool paused) {
    paused_ = paused;
    pause_->setText(paused ? QCoreApplication::translate("MonitorView", "Fortsetzen")
                           : QCoreApplication::translate("MonitorView", "Anhalten"));
    updateTimer();
}

bool MonitorView::showsLines() const { return renderer_.mode == serial::MonitorMode::Lines; }

// Decides whether to draw now. Two equal byte counts in a row mean the line is quiet. Example: 300
// ms after the last draw a burst arrives; the first poll to see it finds a new count, notes the
// time and switches to 5 ms polling; the next finds the same count and draws. If bytes keep
// coming, no two counts match, and the draw comes once they have waited kRefreshMs.
void MonitorView::poll() {
    if (showsLines()) {
        // Lines are whole when they come: drawn at the refresh rate, no burst to wait for.
        const int64_t now = steadyMilliseconds();
        // The byte modes may have left the timer at the 5 ms pace, which lines do not need.
        if (timer_->interval() != kQuietPollMs) timer_->setInterval(kQuietPollMs);
        if (serial::SharedLineRecorder().lastSeq() != lastLineSeq_ && now - lastRefreshMs_ >= kRefreshMs) refresh();
        return;
    }
    const uint64_t recorded = serial::SharedLineMonitor().recordedBytes();
    const bool quiet = recorded == polledBytes_;
    polledBytes_ = recorded;
    const int64_t now = steadyMilliseconds();
    if (!quiet) lastNewBytesMs_ = now;
    // The fast pace lasts for kQuietAfterMs after the last new bytes, so short pauses within a
    // transfer do not slow the polling down.
    const int interval = now - lastNewBytesMs_ < kQuietAfterMs ? kBusyPollMs : kQuietPollMs;
    if (timer_->interval() != interval) timer_->setInterval(interval);
    if (recorded == shownBytes_) return;
    // Set only by the first poll that finds undrawn bytes; renewing it each time would keep a
    // steady flood from ever reaching its limit. refresh() sets it back to -1.
    if (waitingSinceMs_ < 0) waitingSinceMs_ = now;
    // Draw when the line has gone quiet, or a running flood has waited a
    // tenth of a second; never more often than ten times a second.
    if (now - lastRefreshMs_ < kRefreshMs) return;
    if (quiet || now - waitingSinceMs_ >= kRefreshMs) refresh();
}

void MonitorView::refresh() {
    if (showsLines()) {
        lastRefreshMs_ = steadyMilliseconds();
        appendLines(serial::SharedLineRecorder().since(lastLineSeq_, kLinesPerRefresh));
        return;
    }
    // The count is read before the records are taken. Bytes recorded between the two steps then
    // leave the count too low, which costs one more refresh; the other way round they could be
    // counted as shown without having been drawn.
    shownBytes_ = serial::SharedLineMonitor().recordedBytes();
    lastRefreshMs_ = steadyMilliseconds();
    waitingSinceMs_ = -1;
    append(serial::SharedLineMonitor().takeSince(lastSeq_, kBytesPerRefresh));
}

// Adds the taken records at the end of the text in one edit block, so the document is laid out
// once and not for each run. It writes through a cursor of its own and leaves the one the user
// selects with in place.
void MonitorView::append(const serial::LineMonitor::Take& take) {
    if (take.records.empty()) return;
    QScrollBar* bar = text_->verticalScrollBar();
    // Asked before the text is inserted, because new lines raise the maximum. The view follows the
    // newest text only if it stood at the end; a user who has scrolled up to read keeps the place.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (take.missed > 0) {
        // The view fell behind (a flood, or it was paused): say so, and show the newest.
        QTextCharFormat leftOut;
        leftOut.setForeground(kLeftOutColour);
        if (!text_->document()->isEmpty()) cursor.insertText(QStringLiteral("\n"), leftOut);
        cursor.insertText(QCoreApplication::translate("MonitorView", "… %1 Bursts nicht angezeigt …").arg(take.missed),
                          leftOut);
        if (renderer_.empty()) cursor.insertText(QStringLiteral("\n"), leftOut);
    }
    std::vector<serial::MonitorRun> runs;
    for (const serial::MonitorRecord& r : take.records) renderer_.render(r, runs);
    // Moves on to the last record taken, whatever the renderer made of it, so that the next take
    // begins behind it.
    lastSeq_ = take.records.back().seq;
    QTextCharFormat received;
    received.setForeground(text_->palette().text());
    QTextCharFormat sent;
    sent.setForeground(kSentColour);
    for (const serial::MonitorRun& run : runs)
        cursor.insertText(QString::fromStdString(run.text), run.direction == serial::Direction::Sent ? sent : received);
    cursor.endEditBlock();
    if (atEnd) bar->setValue(bar->maximum());
}

// The counterpart of append() for whole lines: each line shown becomes one row, coloured by its
// direction.
void MonitorView::appendLines(const serial::LineRecorder::Take& take) {
    if (take.lines.empty()) return;
    // Set before the filter is applied, so lines it hides count as taken and are not fetched again
    // at the next refresh.
    lastLineSeq_ = take.lines.back().seq;
    QScrollBar* bar = text_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // The line break goes in front of a row and not behind it: three rows need two breaks, and the
    // text never ends in an empty row. In an empty document the first row gets none.
    const auto newRow = [&](const QTextCharFormat& format) {
        if (!text_->document()->isEmpty()) cursor.insertText(QStringLiteral("\n"), format);
    };
    QTextCharFormat received;
    received.setForeground(text_->palette().text());
    if (take.missed > 0) {
        QTextCharFormat leftOut;
        leftOut.setForeground(kLeftOutColour);
        newRow(leftOut);
        cursor.insertText(QCoreApplication::translate("MonitorView", "… %1 Zeilen nicht angezeigt …").arg(take.missed),
                          leftOut);
    }
    QTextCharFormat sent;
    sent.setForeground(kSentColour);
    const zel::emulation::Charset charset = serial::LineCharset();
    for (const serial::LineRecord& line : take.lines) {
        if (!LineShown(line.direction, renderer_.filter)) continue;
        const QTextCharFormat& format = line.direction == serial::Direction::Sent ? sent : received;
        newRow(format);
        cursor.insertText(QString::fromStdString(LineRow(line, renderer_.stamps, charset)), format);
    }
    cursor.endEditBlock();
    if (atEnd) bar->setValue(bar->maximum());
}

// Rebuilds the text from the recorders with the current choices. It does not ask whether the view
// is paused, so a new choice takes effect at once even then. The mode must be stored first, since
// showsLines() reads it from renderer_ and not from the box.
void MonitorView::redrawAll() {
    // A box with nothing selected reports -1, which is taken as the first entry.
    renderer_.mode = kModes[std::max(0, mode_->currentIndex())].mode;
    renderer_.filter = kFilters[std::max(0, filter_->currentIndex())].filter;
    renderer_.stamps = sincePrevious_->isChecked() ? serial::TimeStamps::SincePrevious : serial::TimeStamps::WallClock;
    renderer_.reset();
    text_->clear();
    lastSeq_ = 0;
    lastLineSeq_ = 0;
    sincePrevious_->setText(showsLines() ? QCoreApplication::translate("MonitorView", "Zeit seit voriger Zeile")
                                         : QCoreApplication::translate("MonitorView", "Zeit seit vorigem Burst"));
    if (showsLines()) {
        // Asks for as many lines as the text field can hold; more would be dropped again while
        // being inserted.
        appendLines(serial::SharedLineRecorder().since(0, static_cast<size_t>(kMaxLines)));
        return;
    }
    shownBytes_ = serial::SharedLineMonitor().recordedBytes();
    append(serial::SharedLineMonitor().takeSince(0, kBytesPerRedraw));
}

// Empties both shared recorders, whichever mode is showing, so bytes and lines start afresh
// together. The renderer is reset with them because its state belongs to the text being removed.
void MonitorView::clear() {
    serial::SharedLineMonitor().clear();
    serial::SharedLineRecorder().clear();
    renderer_.reset();
    text_->clear();
    // A flood's records were many small blocks among others still in use:
    // the allocator hands their pages back only when asked.
    malloc_trim(0);
}

// Builds the text from the recorders and not from the text field, so the file can hold records
// that a refresh left out or the field has already dropped. Mode, filter and time stamps are those
// on screen.
bool MonitorView::saveTo(const QString& path) const {
    const std::string text =
        showsLines()
            ? LineRowsText(serial::SharedLineRecorder().since(0, serial::LineRecorder::kMaxLines).lines,
                           renderer_.filter, renderer_.stamps, serial::LineCharset())
            : MonitorPlainText(serial::SharedLineMonitor().all(), renderer_.mode, renderer_.filter, renderer_.stamps);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto size = static_cast<qint64>(text.size());
    // QFile buffers its writes, so a full disk may show only when the buffer is flushed; both
    // results are needed before reporting success.
    return file.write(text.data(), size) == size && file.flush();
}

void MonitorView::saveWithDialog() {
    const QString path = QFileDialog::getSaveFileName(
        this, QCoreApplication::translate("MonitorView", "Monitor sichern"), QString(), QStringLiteral("Text (*.txt)"));
    if (path.isEmpty()) return;
    if (!saveTo(path)) {
        zel::logLine("saveMonitor: Cannot write '" + path.toStdString() + "'.");
        QMessageBox::warning(this, QCoreApplication::translate("MonitorView", "Monitor sichern"),
                             QCoreApplication::translate("MonitorView", "Der Monitor konnte nicht gesichert werden."));
    }
}

}  // namespace zel::qt
