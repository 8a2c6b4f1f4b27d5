// SPDX-License-Identifier: GPL-3.0-or-later
#include "RuntimeFixture.h"

#include "TestFonts.h"
#include "runtime/windows/InitWindow.h"

// Fonts with zero coverage in every cell, and windows 0 and 1 opened with fixed start-up arguments
// for tests to build on.
t_Font RuntimeFixture::testFont(int width, int height) { return zel::testfonts::evenFont(width, height, 0); }

void RuntimeFixture::openStartupWindows() {
    t_InitWindow(0, 24, true, 1280, 800, 16, 16, testFont(16, 32), true);
    t_InitWindow(1, 4, true, 640, 400, 16, 16, EmptyFont, true);
}
