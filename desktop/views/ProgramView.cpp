// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/views/ProgramView.h"

#include "desktop/views/ViewHolder.h"
#include "desktop/views/ViewSearch.h"

#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowSnapshot.h"

#include <QPaintEvent>
#include <QPainter>

// Sets up the widget of a program window, paints it and keeps Tab from moving the focus. A paint
// event first draws the picture, by a path chosen from a fresh snapshot of the window, and then
// lays the selection and the history marks over it. The constructor also filters the parent's
// events.
ProgramView::ProgramView(uint8_t window, QWidget* parent) : QWidget(parent), window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    if (parent) parent->installEventFilter(this);
}

bool ProgramView::wantsUpdateLayer() const {
    const zel::windows::WindowSnapshot w = zel::windows::SnapshotWindow(window_);
    return w.usable() && w.QuickUpdate;
}

void ProgramView::setVerticalBlank(bool value) {
    if (window_ != 0) return;
    // Held until the function returns, so the write to the window table happens under it.
    RuntimeGuard guard;
    WindowTable[0].VerticalBlank = value;
}

void ProgramView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (wantsUpdateLayer())
        updateLayer(painter);
    else
        drawRect(painter, event->rect());
    paintSelection(painter);
    paintHistory(painter);
}

void ProgramView::openSearch() {
    if (window_ != 0) return;
    // Created on first use and kept, so later calls open the same field again.
    if (!search_) search_ = new HistorySearch(this);
    search_->open();
}

// Gives null for a null view and for a top-level window that is not a ViewHolder, so callers must
// test the result.
ViewHolder* viewHolderOf(const QWidget* view) { return view ? dynamic_cast<ViewHolder*>(view->window()) : nullptr; }

// Tab and Shift+Tab are keys for the remote machine, not focus moves.
bool ProgramView::focusNextPrevChild(bool) { return false; }
