// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A click on a window's close box hides the window; no event is queued.
#include <cstdint>

void t_MouseEventPostCloseBoxClick(uint8_t window);
