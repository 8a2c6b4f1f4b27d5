// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window number of a platform window: 0..7 program windows, 8..12 the
// auxiliary windows, 255 for any other window or none. Main thread.
#include "platform/Platform.h"

#include <cstdint>

uint8_t t_WindowNumberOf(zel::WindowRef window);
