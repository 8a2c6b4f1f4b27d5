// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Point and line drawing straight into a window's graphic video memory.
#include "runtime/windows/Color.h"

#include <cstdint>

void g_Plot(uint8_t n, int64_t x, int64_t y);
void g_Line(uint8_t n, int64_t x1, int64_t y1, int64_t x2, int64_t y2);
void g_LineTo(uint8_t n, int64_t x, int64_t y);
void g_ClearScreen(uint8_t n, int64_t colour, int64_t rows = -1);
[[nodiscard]] t_RGBColor g_Scrn(uint8_t n, int64_t x, int64_t y);
