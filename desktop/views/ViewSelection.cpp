// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting text with the mouse in a program view: a drag selects cells
// (whole lines once it leaves its line), a double click a word. The selection
// is drawn inverted over the picture, never into video memory, and offered as
// the primary selection. The program's own mouse events are made as before.
#include "desktop/views/ProgramView.h"
#include "events/MenuEvents.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

using zel::render::PicturePoint;
using zel::render::SelectCells;
using zel::render::TextGridOf;

namespace {

// The picture fills the view.
PicturePoint toPicture(const zel::render::TextGrid& grid, QPointF at, QSizeF view) {
    if (view.width() <= 0 || view.height() <= 0) return {};
    return {at.x() * static_cast<double>(grid.PictureWidth) / view.width(),
            at.y() * static_cast<double>(grid.PictureHeight) / view.height()};
}

}  // namespace

void ProgramView::beginSelection(QPointF at, bool byWords) {
    // A new press takes the old selection away, whatever follows.
    SelectCells(window_, std::nullopt);
    dragRange_.reset();
    selectionAnchor_.reset();
    historySelection_.reset();
    historyAnchor_.reset();
    update();
    // Scrolled back, the selection counts in the view's lines, history and screen alike.
    if (selectingInHistory()) {
        historyAnchor_ = viewCellAt(at);
        extendSelection(at);
        return;
    }
    const auto grid = TextGridOf(window_);
    if (!grid) return;
    selectionAnchor_ = toPicture(*grid, at, size());
    selectingWords_ = byWords;
    extendSelection(at);
}

void ProgramView::extendSelection(QPointF at) {
    if (historyAnchor_) {
        const auto [line, column] = viewCellAt(at);
        const auto [fromLine, fromColumn] = *historyAnchor_;
        historySelection_ = zel::text::ViewRange{std::min(line, fromLine), std::max(line, fromLine),
                                                 std::min(column, fromColumn), std::max(column, fromColumn)};
        publishView();
        update();
        return;
    }
    if (!selectionAnchor_) return;
    const auto grid = TextGridOf(window_);
    if (!grid) {
        selectionAnchor_.reset();
        return;
    }
    const PicturePoint to = toPicture(*grid, at, size());
    const auto range = selectingWords_ ? zel::render::WordDragRange(window_, *grid, *selectionAnchor_, to)
                                       : zel::render::DragRange(*grid, *selectionAnchor_, to);
    if (range == dragRange_) return;
    dragRange_ = range;
    SelectCells(window_, range);
    update();
}

void ProgramView::endSelection() {
    if (historyAnchor_) {
        historyAnchor_.reset();
        const std::string text =
            historySelection_ ? zel::events::DisplayCharacters(zel::text::ViewRangeText(*historySelection_, "\n"))
                              : std::string();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!text.empty() && clipboard && clipboard->supportsSelection())
            clipboard->setText(QString::fromStdString(text), QClipboard::Selection);
        return;
    }
    if (!selectionAnchor_) return;
    selectionAnchor_.reset();
    const std::string text = zel::events::SelectionCopyText(window_);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!text.empty() && clipboard && clipboard->supportsSelection())
        clipboard->setText(QString::fromStdString(text), QClipboard::Selection);
}

void ProgramView::paintSelection(QPainter& painter) {
    // The screen's lines stand elsewhere while the view is scrolled back.
    if (window_ == 0 && back_ > 0) return;
    const auto range = zel::render::CurrentSelection(window_);
    if (!range) return;
    const auto grid = TextGridOf(window_);
    if (!grid) return;
    const double sx = width() / static_cast<double>(grid->PictureWidth);
    const double sy = height() / static_cast<double>(grid->PictureHeight);
    const QRectF cells(static_cast<double>((range->FirstColumn - 1) * grid->CellWidth) * sx,
                       static_cast<double>((range->FirstLine - 1) * grid->CellHeight) * sy,
                       static_cast<double>((range->LastColumn - range->FirstColumn + 1) * grid->CellWidth) * sx,
                       static_cast<double>((range->LastLine - range->FirstLine + 1) * grid->CellHeight) * sy);
    painter.save();
    // White minus the picture: every selected pixel inverted.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(cells, Qt::white);
    painter.restore();
}

void ProgramView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        extendSelection(event->position());
    else
        QWidget::mouseMoveEvent(event);
}

void ProgramView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The program hears the second press as a press, as it always has.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton) beginSelection(event->position(), true);
}
