// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/CloseBox.h"

#include "platform/Log.h"
#include "runtime/windows/Geometry.h"

#include <string>

// Handles a close-box click synchronously: visibility is switched off first, then the window's
// number is logged.
void t_MouseEventPostCloseBoxClick(uint8_t window) {
    t_WindowVisible(window, false);
    zel::logLine("t_MouseEventPostCloseBoxClick: Window = " + std::to_string(window));
}
