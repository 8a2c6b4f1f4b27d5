// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowNumber.h"

uint8_t t_WindowNumberOf(zel::WindowRef window) {
    // Must come first: a lookup below may give nullptr for a window that does not exist, which
    // would match a null argument.
    if (!window) return 255;
    zel::Platform& p = zel::platform();
    for (int n = 0; n <= 7; ++n)
        if (p.windowOfView(p.programView(n)) == window) return static_cast<uint8_t>(n);
    for (int n = 8; n <= 12; ++n)
        if (p.auxWindow(n) == window) return static_cast<uint8_t>(n);
    return 255;
}
