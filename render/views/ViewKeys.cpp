// Keyboard callbacks of the program views.
#include "events/InputEvents.h"
#include "render/views/KeyMap.h"
#include "render/views/ProgramView.h"

#include <QKeyEvent>

namespace {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr:
    case Qt::Key_Meta: case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// A key's own flags: its modifiers and, for the function and navigation
// keys, the function-key bit that the other desktop sets for them.
uint64_t keyFlags(const QKeyEvent* event, const std::optional<KeyPosition>& position) {
    uint64_t flags = modifierFlags(event->modifiers(), event->nativeModifiers());
    if (position && position->CodePoint != 0) flags |= uint64_t{1} << kFunctionBit;
    return flags;
}

} // namespace

void ProgramView::keyPressEvent(QKeyEvent* event) {
    const auto position = keyPositionOfX11(event->nativeScanCode());
    const uint64_t flags = keyFlags(event, position);
    if (isModifierKey(event->key())) {
        viewFlagsChanged(flags);
        return;
    }
    t_KeyInput key;
    key.KeyCode = position ? position->KeyCode : 0xFFFF;
    key.Characters = keyCharacters(position, event->modifiers(), event->text()).toStdString();
    key.ModifierFlags = flags;
    viewKeyDown(windowNumber(), key);
}

void ProgramView::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    if (isModifierKey(event->key())) {
        viewFlagsChanged(modifierFlags(event->modifiers(), event->nativeModifiers()));
        return;
    }
    if (!event->isAutoRepeat()) viewKeyUp();
}
