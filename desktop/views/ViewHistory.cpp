// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal window's view over its history: the keys and the wheel that
// move it, the scroll bar, the view kept on its lines while output goes on
// (with a mark of how many lines came), and a selection over history lines.
// The program, the decoder and the far end hear nothing of any of it.
#include "desktop/views/ProgramView.h"
#include "events/MenuEvents.h"
#include "runtime/windows/History.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using zel::text::HistoryExtent;
using zel::text::TerminalHistoryExtent;

namespace {

// Moves window 0's view over the lines above its screen and paints marks on top of the picture.
// The view's place is back_, the number of lines it stands above the screen; the screen's first
// row is line e.added, so the view's top row is line e.added - back_. History keys, wheel, scroll
// bar and showViewLine() all lead to scrollHistoryTo(). That calls followHistory(), which takes in
// new output, limits back_ and passes the result to the scroll bar and the runtime.
constexpr int64_t kWheelLines = 3;  // per notch, as xterm and most terminals scroll
constexpr int kWheelNotch = 120;    // QWheelEvent's angle of one notch
constexpr int kScrollBarWidth = 12;

// How far a key moves the view: lines back (positive) or to an end.
enum class Move : uint8_t { Lines, Page, Top, Bottom };
// The sign is the direction for Lines and Page, +1 back and -1 forward; Top and Bottom do not use
// it.
struct HistoryKey {
    int key;
    Move move;
    int sign;
};
constexpr HistoryKey kHistoryKeys[] = {
    {Qt::Key_PageUp, Move::Page, +1}, {Qt::Key_PageDown, Move::Page, -1}, {Qt::Key_Up, Move::Lines, +1},
    {Qt::Key_Down, Move::Lines, -1},  {Qt::Key_Home, Move::Top, 0},       {Qt::Key_End, Move::Bottom, 0},
};

}  // namespace

// Brings the view's state up to date with the history. With no new output a second call changes
// nothing. It requests no repaint of the view, so a caller that moves the view calls update()
// itself.
void ProgramView::followHistory() {
    if (window_ != 0) return;
    const HistoryExtent e = TerminalHistoryExtent();
    // A counter that has gone backwards counts as no new lines instead of wrapping round to a huge
    // unsigned difference.
    const uint64_t came = e.added >= seenAdded_ ? e.added - seenAdded_ : 0;
    seenAdded_ = e.added;
    // New output does not move a view that is scrolled back.
    if (back_ > 0) {
        back_ += static_cast<int64_t>(std::min<uint64_t>(came, static_cast<uint64_t>(INT32_MAX)));
        newLines_ += static_cast<int64_t>(std::min<uint64_t>(came, static_cast<uint64_t>(INT32_MAX)));
    }
    // A view further back than the history reaches is pulled to its oldest line.
    back_ = std::clamp<int64_t>(back_, 0, e.lines);
    if (back_ == 0) {
        newLines_ = 0;
        historySelection_.reset();
        historyAnchor_.reset();
    }
    updateScrollBar();
    publishView();
}

void ProgramView::scrollHistoryTo(int64_t back) {
    if (window_ != 0) return;
    // Catches up first, because the comparison with back_ below needs its current value.
    followHistory();
    const HistoryExtent e = TerminalHistoryExtent();
    const int64_t to = std::clamp<int64_t>(back, 0, e.lines);
    if (to == back_) return;
    if (back_ == 0) newLines_ = 0;
    back_ = to;
    // Run again for the new place: it clears the selection and the count on reaching 0, and
    // updates the scroll bar and the runtime.
    followHistory();
    update();
}

void ProgramView::scrollHistoryBy(int64_t lines) {
    // Limited before the addition, so that an extreme argument cannot overflow it; the limit to
    // the actual history comes in scrollHistoryTo().
    const int64_t step =
        std::clamp<int64_t>(lines, -zel::windows::History::kMostLines, zel::windows::History::kMostLines);
    scrollHistoryTo(back_ + step);
}

void ProgramView::showViewLine(int64_t line) {
    if (window_ != 0) return;
    followHistory();
    const HistoryExtent e = TerminalHistoryExtent();
    const auto screenTop = static_cast<int64_t>(e.added);
    const int64_t top = screenTop - back_;
    if (line >= top && line < top + e.rows) return;  // already in view
    // The line in the middle of the view, or the screen when it is on it.
    const int64_t back = screenTop - line + e.rows / 2;
    scrollHistoryTo(line >= screenTop ? 0 : std::max<int64_t>(back, 1));
}

// True means the key is used up here. False leaves it to the caller, even when the view has just
// been returned to the screen.
bool ProgramView::historyKey(const QKeyEvent* event) {
    if (window_ != 0) return false;
    // The keypad flag is masked out, as it would make the comparisons below fail.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const HistoryExtent e = TerminalHistoryExtent();
    if (held == Qt::ShiftModifier && e.lines > 0) {
        for (const HistoryKey& k : kHistoryKeys) {
            if (k.key != event->key()) continue;
            switch (k.move) {
            case Move::Lines: scrollHistoryBy(k.sign); break;
            // One row less than the view, so a line of the old page stays visible: 24 rows move by
            // 23. The lower limit of 1 keeps a very small view moving.
            case Move::Page: scrollHistoryBy(k.sign * std::max<int64_t>(1, e.rows - 1)); break;
            case Move::Top: scrollHistoryTo(e.lines); break;
            case Move::Bottom: scrollHistoryTo(0); break;
            }
            return true;
        }
    }
    // Scrolled back, End returns to the bottom, and so does any typed key,
    // which then goes to the line as always.
    if (back_ > 0 && held == Qt::NoModifier && event->key() == Qt::Key_End) {
        scrollHistoryTo(0);
        return true;
    }
    if (back_ > 0) scrollHistoryTo(0);
    return false;
}

void ProgramView::wheelEvent(QWheelEvent* event) {
    if (window_ != 0) return QWidget::wheelEvent(event);
    // Whole notches only: an angle of 240 moves 6 lines back, and one below 120 moves nothing but
    // is still accepted.
    const int notches = event->angleDelta().y() / kWheelNotch;
    if (notches != 0) scrollHistoryBy(notches * kWheelLines);
    event->accept();
}

void ProgramView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (scrollBar_) scrollBar_->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
}

// Creates the bar when the history first holds a line; after that it is only updated, shown or
// hidden.
void ProgramView::updateScrollBar() {
    if (window_ != 0) return;
    const HistoryExtent e = TerminalHistoryExtent();
    if (!scrollBar_) {
        if (e.lines == 0) return;
        scrollBar_ = new QScrollBar(Qt::Vertical, this);
        scrollBar_->setObjectName("historyScrollBar");
        scrollBar_->setFocusPolicy(Qt::NoFocus);
        scrollBar_->setCursor(Qt::ArrowCursor);
        scrollBar_->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
        connect(scrollBar_, &QScrollBar::valueChanged, this,
                [this](int value) { scrollHistoryTo(scrollBar_->maximum() - value); });
    }
    // Without this, setRange() and setValue() could emit valueChanged, whose handler scrolls the
    // view and so comes back here.
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, static_cast<int>(e.lines));
    scrollBar_->setPageStep(static_cast<int>(std::max<int64_t>(1, e.rows)));
    // The bar runs opposite to back_: with 200 lines held, 50 back stands at 150, and the handler
    // above turns 150 into 50 again. The maximum is the screen itself.
    scrollBar_->setValue(static_cast<int>(e.lines - back_));
    scrollBar_->setVisible(e.lines > 0);
}

void ProgramView::publishView() {
    const HistoryExtent e = TerminalHistoryExtent();
    zel::text::SetTerminalView(
        {back_, static_cast<int64_t>(e.added) - back_, e.rows, back_ > 0 ? historySelection_ : std::nullopt});
}

// Scales the point from widget size to the picture's own pixels, then divides by the cell size. A
// point outside is clamped to the nearest cell, so a drag past the edge still gives one; {0, 0}
// means there is no grid or no size to divide by.
std::pair<int64_t, int64_t> ProgramView::viewCellAt(QPointF at) const {
    const auto grid = zel::render::TextGridOf(window_);
    const HistoryExtent e = TerminalHistoryExtent();
    if (!grid || grid->CellWidth <= 0 || grid->CellHeight <= 0 || width() <= 0 || height() <= 0) return {0, 0};
    const double x = at.x() * static_cast<double>(grid->PictureWidth) / width();
    const double y = at.y() * static_cast<double>(grid->PictureHeight) / height();
    const int64_t row = std::clamp<int64_t>(static_cast<int64_t>(y) / grid->CellHeight + 1, 1, grid->Lines);
    const int64_t column = std::clamp<int64_t>(static_cast<int64_t>(x) / grid->CellWidth + 1, 1, grid->Columns);
    return {static_cast<int64_t>(e.added) - back_ + row - 1, column};
}

void ProgramView::paintHistory(QPainter& painter) {
    const auto grid = zel::render::TextGridOf(window_);
    if (window_ != 0 || !grid || grid->PictureWidth <= 0 || grid->PictureHeight <= 0) return;
    const HistoryExtent e = TerminalHistoryExtent();
    const int64_t top = static_cast<int64_t>(e.added) - back_;
    const double sx = width() / static_cast<double>(grid->PictureWidth);
    const double sy = height() / static_cast<double>(grid->PictureHeight);
    // Columns count from 1 and the last one is included; the result is in widget coordinates.
    auto cells = [&](int64_t line, int64_t firstColumn, int64_t lastColumn) {
        return QRectF(static_cast<double>((firstColumn - 1) * grid->CellWidth) * sx,
                      static_cast<double>((line - top) * grid->CellHeight) * sy,
                      static_cast<double>((lastColumn - firstColumn + 1) * grid->CellWidth) * sx,
                      static_cast<double>(grid->CellHeight) * sy);
    };
    auto inView = [&](int64_t line) { return line >= top && line < top + grid->Lines; };
    painter.save();
    for (const zel::text::ViewMatch& m : searchMarks_) {
        if (!inView(m.line)) continue;
        const bool current = currentMark_ && currentMark_->line == m.line && currentMark_->column == m.column;
        painter.fillRect(cells(m.line, m.column, m.column + m.cells - 1),
                         current ? QColor(255, 140, 0, 160) : QColor(255, 230, 0, 110));
    }
    if (back_ > 0 && historySelection_) {
        const zel::text::ViewRange& r = *historySelection_;
        // The difference with white inverts the colours already painted.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        // Lines above the view are skipped. A selection within one line inverts just its columns,
        // a longer one inverts whole rows.
        for (int64_t line = std::max(r.FirstLine, top); line <= r.LastLine && inView(line); ++line)
            painter.fillRect(r.FirstLine == r.LastLine ? cells(line, r.FirstColumn, r.LastColumn)
                                                       : cells(line, 1, grid->Columns),
                             Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (back_ > 0 && newLines_ > 0) {
        const QString text = newLines_ == 1 ? tr("1 neue Zeile") : tr("%1 neue Zeilen").arg(newLines_);
        const QFontMetrics metrics(painter.font());
        const QRect box = metrics.boundingRect(text).adjusted(-6, -3, 6, 3);
        // Only the size of the text's box is used; its place is the lower right corner, clear of
        // the scroll bar.
        const QRect at(width() - kScrollBarWidth - box.width() - 8, height() - box.height() - 8, box.width(),
                       box.height());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 40, 220));
        painter.drawRoundedRect(at, 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(at, Qt::AlignCenter, text);
    }
    painter.restore();
}

// The list may reach beyond the view, since paintHistory() skips marks on lines that are not in
// it.
void ProgramView::setSearchMarks(std::vector<zel::text::ViewMatch> marks, std::optional<zel::text::ViewMatch> current) {
    // Marked again at every picture: only a change draws again.
    if (marks == searchMarks_ && current == currentMark_) return;
    searchMarks_ = std::move(marks);
    currentMark_ = current;
    update();
}
