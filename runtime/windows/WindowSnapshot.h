// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A consistent copy of the plain fields of one window record, taken under the
// runtime lock in one go. Readers outside the text runtime (geometry answers,
// the views, event handling) use it instead of copying fields one at a time
// under a lock of their own, and never hold the lock while they use the copy.
#include "runtime/windows/Window.h"

#include <cstdint>

namespace zel::windows {
struct WindowSnapshot {
    // The runtime is ready and n is a program window; every field below is
    // the default record's otherwise.
    bool Ready = false;

    ZEL_WINDOW_STATE_FIELDS(ZEL_WINDOW_DECLARE_FIELD)
    ZEL_WINDOW_FRAME_FIELDS(ZEL_WINDOW_DECLARE_FIELD)
    bool HasFont = false;  // the record's Font is present
    bool HasText = false;  // the window has a text block
    ZEL_WINDOW_TEXT_FIELDS(ZEL_WINDOW_DECLARE_FIELD)

    // Ready and initialised: the window can be drawn and sized.
    bool usable() const { return Ready && Initialized; }
};

// The fields of window n's record as they are at one moment. Callable from
// any thread, also with the runtime lock held (it is recursive); it never
// waits for the main thread. Copies no font data or strings, so views may
// take one per frame.
[[nodiscard]] WindowSnapshot SnapshotWindow(uint8_t n);
}  // namespace zel::windows
