// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/WindowSnapshot.h"

#include "runtime/windows/VideoMemory.h"

namespace zel::windows {
// Copies the record through the field-list macros under one guard, so a field added to those lists
// is copied too.
WindowSnapshot SnapshotWindow(uint8_t n) {
    WindowSnapshot s;
    // Returns before taking the guard, with Ready false and the defaults.
    if (n > 7 || !MemoryReady.load()) return s;
    RuntimeGuard guard;
    const t_Window& w = WindowTable[n];
    s.Ready = true;
#define ZEL_COPY_FIELD(type, name, value) s.name = w.name;
    ZEL_WINDOW_STATE_FIELDS(ZEL_COPY_FIELD)
    ZEL_WINDOW_FRAME_FIELDS(ZEL_COPY_FIELD)
    ZEL_WINDOW_TEXT_FIELDS(ZEL_COPY_FIELD)
#undef ZEL_COPY_FIELD
    s.HasFont = w.Font.present();
    s.HasText = w.hasText();
    return s;
}
}  // namespace zel::windows
