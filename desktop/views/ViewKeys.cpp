// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard callbacks of the program views.
#include "desktop/views/KeyMap.h"
#include "desktop/views/ProgramView.h"
#include "desktop/views/ViewHolder.h"
#include "events/InputEvents.h"

#include <QKeyEvent>

namespace {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    // The locks send nothing either: Num Lock's key position is the key
    // table's keypad Clear, which would send ESC.
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

// A key's own flags: its modifiers and, for the function and navigation
// keys, the function-key bit that the key table expects on them.
uint64_t keyFlags(const QKeyEvent* event, const std::optional<KeyPosition>& position) {
    uint64_t flags = modifierFlags(event->modifiers(), event->nativeModifiers());
    if (position && position->CodePoint != 0) flags |= uint64_t{1} << kFunctionBit;
    return flags;
}

// The zoom keys with Ctrl+Shift held, as the common layouts give them: plus
// is Shift+= on US keyboards and Shift++ (asterisk) on German ones; 0 is
// ")" or "=" with Shift.
struct ZoomKey {
    int key;
    int step;  // +1 larger, -1 smaller, 0 back to 100 %
};
constexpr ZoomKey kZoomKeys[] = {
    {Qt::Key_Plus, +1}, {Qt::Key_Asterisk, +1},  {Qt::Key_Minus, -1}, {Qt::Key_Underscore, -1},
    {Qt::Key_0, 0},     {Qt::Key_ParenRight, 0}, {Qt::Key_Equal, 0},
};

const ZoomKey* zoomKeyOf(const QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != (Qt::ControlModifier | Qt::ShiftModifier)) return nullptr;
    for (const ZoomKey& z : kZoomKeys)
        if (z.key == event->key()) return &z;
    return nullptr;
}

}  // namespace

bool ProgramView::zoomKey(const QKeyEvent* event) {
    const ZoomKey* z = zoomKeyOf(event);
    ViewHolder* holder = viewHolderOf(this);
    if (!z || !holder) return false;
    swallowedKey_ = event->key();
    holder->zoomView(z->step);
    return true;
}

void ProgramView::keyPressEvent(QKeyEvent* event) {
    // The desktop's own keys never reach the program.
    if (zoomKey(event)) return;
    if (window_ == 0 && event->key() == Qt::Key_F &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            (Qt::ControlModifier | Qt::ShiftModifier)) {
        swallowedKey_ = event->key();
        openSearch();
        return;
    }
    const auto position = keyPositionOfEvent(event->nativeScanCode(), event->key(), event->modifiers());
    const uint64_t flags = keyFlags(event, position);
    if (isModifierKey(event->key())) {
        viewFlagsChanged(flags);
        return;
    }
    if (historyKey(event)) {
        swallowedKey_ = event->key();
        return;
    }
    const QString characters = keyCharacters(position, event->modifiers(), event->text());
    // Neither a position nor a character (Menu, Pause, the keypad's 5
    // without Num Lock): there is nothing to send, not even NUL.
    if (!position && characters.isEmpty()) return;
    zel::events::KeyInput key;
    key.KeyCode = position ? position->KeyCode : 0xFFFF;
    key.Characters = characters.toStdString();
    key.ModifierFlags = flags;
    key.NumLock = event->nativeModifiers() & kX11NumLockMask;
    viewKeyDown(windowNumber(), key);
}

void ProgramView::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    if (swallowedKey_ != 0 && event->key() == swallowedKey_) {
        if (!event->isAutoRepeat()) swallowedKey_ = 0;
        return;
    }
    if (isModifierKey(event->key())) {
        viewFlagsChanged(modifierFlags(event->modifiers(), event->nativeModifiers()));
        return;
    }
    if (!event->isAutoRepeat()) viewKeyUp();
}
