// Mouse callbacks of the program views. Positions go to the runtime in the
// window's own points, measured from the bottom left of its content.
#include "events/InputEvents.h"
#include "platform/qt/DesktopWindow.h"
#include "render/views/ProgramView.h"

#include <QMouseEvent>

namespace {
// Left is bit 0, right bit 1, middle bit 2, back bit 3 and forward bit 4, so left and middle held
// together give 1 | 4 = 5.
int64_t buttonSet(Qt::MouseButtons buttons) {
    int64_t set = 0;
    if (buttons & Qt::LeftButton) set |= 1;
    if (buttons & Qt::RightButton) set |= 2;
    if (buttons & Qt::MiddleButton) set |= 4;
    if (buttons & Qt::BackButton) set |= 8;
    if (buttons & Qt::ForwardButton) set |= 16;
    return set;
}
} // namespace

t_MouseInput ProgramView::mouseInput(const QMouseEvent* event) const {
    t_MouseInput input;
    // Takes the buttons held at the event rather than the one that caused it; on a release Qt has
    // already dropped the released button from this set.
    input.PressedButtons = buttonSet(event->buttons());
    input.ModifierFlags = 0;
    if (event->modifiers() & Qt::ShiftModifier) input.ModifierFlags |= uint64_t{1} << 17;
    if (event->modifiers() & Qt::ControlModifier) input.ModifierFlags |= uint64_t{1} << 18;
    if (event->modifiers() & Qt::AltModifier) input.ModifierFlags |= uint64_t{1} << 19;
    if (event->modifiers() & Qt::MetaModifier) input.ModifierFlags |= uint64_t{1} << 20;
    auto* window = qobject_cast<zel::qt::DesktopWindow*>(this->window());
    // Outside a DesktopWindow there is no scale to undo, so the point is only flipped against the
    // view's own height.
    if (!window) {
        input.X = event->position().x();
        input.Y = height() - event->position().y();
        return input;
    }
    // A window scaled down to fit the screen reports points of its unscaled size.
    const QPointF inContent = mapTo(window->content(), event->position());
    // A scale of zero or less counts as 1, which keeps the divisions below defined.
    const double scale = window->scale() > 0 ? window->scale() : 1.0;
    input.X = inContent.x() / scale;
    // Qt's y grows downward, so it is flipped first, while point and height are both in scaled
    // units. With a content height of 400, y = 100 and scale 0.5 this gives 300 / 0.5 = 600.
    input.Y = (window->content()->height() - inContent.y()) / scale;
    return input;
}

void ProgramView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) viewMouseDown(windowNumber(), mouseInput(event), false);
    else if (event->button() == Qt::RightButton) viewMouseDown(windowNumber(), mouseInput(event), true);
    else QWidget::mousePressEvent(event);
}

void ProgramView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The runtime is told neither button nor position, so releasing either button reports the same
    // event.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) viewMouseUp();
}
