// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse callbacks of the program views. Positions go to the runtime in the
// window's own points, measured from the bottom left of its content.
#include "desktop/views/KeyMap.h"
#include "desktop/views/ProgramView.h"
#include "desktop/views/ViewHolder.h"
#include "events/InputEvents.h"
#include "runtime/windows/VideoMemory.h"

#include <QMouseEvent>

#include <atomic>

using zel::events::MouseInput;

namespace {

// Each held button sets its own bit, so left and middle held together give 1 + 4 = 5. Buttons
// outside these five add nothing.
int64_t buttonSet(Qt::MouseButtons buttons) {
    int64_t set = 0;
    if (buttons & Qt::LeftButton) set |= 1;
    if (buttons & Qt::RightButton) set |= 2;
    if (buttons & Qt::MiddleButton) set |= 4;
    if (buttons & Qt::BackButton) set |= 8;
    if (buttons & Qt::ForwardButton) set |= 16;
    return set;
}
}  // namespace

// inContent must be in the parent's coordinates, from its top left. Both callers see to that:
// mousePressEvent() maps its point, eventFilter() already has one. Without a holder the view's own
// height and a scale of 1 are used.
MouseInput ProgramView::mouseInput(const QMouseEvent* event, QPointF inContent) const {
    MouseInput input;
    input.PressedButtons = buttonSet(event->buttons());
    // A Qt mouse event carries no native modifiers, unlike a key event, hence the 0.
    input.ModifierFlags = modifierFlags(event->modifiers(), 0);
    const ViewHolder* holder = viewHolderOf(this);
    const int contentHeight = holder ? holder->viewAreaHeight() : height();
    // A window scaled down to fit the screen reports points of its unscaled size.
    const double scale = (holder && holder->viewScale() > 0) ? holder->viewScale() : 1.0;
    input.X = inContent.x() / scale;
    // Qt counts y downwards and the program upwards, so y is flipped before it is unscaled: height
    // 400, y 100 and scale 0.5 give (400 - 100) / 0.5 = 600.
    input.Y = (contentHeight - inContent.y()) / scale;
    return input;
}

namespace {
// One handler shared by the program views. While it is null, a middle press does nothing.
std::atomic<ProgramView::MiddleButtonPaste> middleButtonPaste{nullptr};
}  // namespace

void ProgramView::setMiddleButtonPaste(MiddleButtonPaste paste) { middleButtonPaste = paste; }

// Presses on the view and on its parent both end here. The flag passed to viewMouseDown() is true
// for the right button; buttons other than left, right and middle are ignored.
void ProgramView::mouseDown(const QMouseEvent* event, QPointF inContent) {
    if (event->button() == Qt::LeftButton)
        viewMouseDown(windowNumber(), mouseInput(event, inContent), false);
    else if (event->button() == Qt::RightButton)
        viewMouseDown(windowNumber(), mouseInput(event, inContent), true);
    // The middle button pastes the primary selection into the terminal window, as in X11 terminals.
    else if (event->button() == Qt::MiddleButton && windowNumber() == DefaultWindow.load())
        if (auto paste = middleButtonPaste.load()) paste(window());
}

void ProgramView::mousePressEvent(QMouseEvent* event) {
    // Returns before beginSelection(), which would take away the selection that is about to be
    // pasted.
    if (event->button() == Qt::MiddleButton) {
        mouseDown(event, mapToParent(event->position()));
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mouseDown(event, mapToParent(event->position()));
    if (event->button() == Qt::LeftButton) beginSelection(event->position(), false);
}

void ProgramView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) viewMouseUp();
    // Ends the drag begun by the left press and offers the selected text as the primary selection.
    if (event->button() == Qt::LeftButton) endSelection();
}

// Handles presses that reach the parent rather than the view. Their position is already in the
// parent's coordinates, so it is not mapped, and no selection begins. Returning true keeps the
// event from the parent itself.
bool ProgramView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        mouseDown(mouse, mouse->position());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        viewMouseUp();
        return true;
    }
    return false;
}
