// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window the terminal prints to: DefaultWindow, or window 0 while that
// has not come up (its font missing), so that every text operation reports
// the window as not initialised and the loop still runs.
#include "runtime/windows/VideoMemory.h"

inline uint8_t TerminalWindow() {
    const uint8_t w = DefaultWindow;
    return w == kNoWindow ? 0 : w;
}
