// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing, sizing, titling, showing and hiding the windows behind window numbers.
#include <cstdint>
#include <string>

namespace zel::windows {
// The questions t_WindowPos answers. W and H are the platform window's outer
// width and height; for a program window whose runtime is ready they come
// from the record (picture plus borders plus title bar). Other codes give 0.
enum WindowPosCode : int64_t {
    kWindowPosTextFirstColumn = 0,
    kWindowPosTextFirstLine = 1,
    kWindowPosTextLastColumn = 2,  // W - 1 for windows 8..12
    kWindowPosTextLastLine = 3,    // H - 1 for windows 8..12
    kWindowPosTextColumns = 4,     // columns of the text window; W for 8..12
    kWindowPosTextLines = 5,       // lines of the text window; H for 8..12
    kWindowPosTextWidth = 6,       // columns of the text screen; W for 8..12
    kWindowPosTextHeight = 7,      // lines of the text screen; H for 8..12
    kWindowPosPictureWidth = 8,
    kWindowPosPictureHeight = 9,
    kWindowPosFrameWidth = 10,     // W
    kWindowPosContentHeight = 11,  // H without the title bar
    kWindowPosFrameHeight = 12,    // H
    kWindowPosOriginX = 13,
    kWindowPosTop = 14,  // top edge, measured down from the top of the screen
    kWindowPosScreenWidth = 15,
    kWindowPosScreenHeight = 16,
    kWindowPosTitleHeight = 17,
    kWindowPosBorderWidth = 18,
    kWindowPosBorderHeight = 19,
    kWindowPosOriginY = 20,  // bottom edge, screen coordinates, upward
};
}  // namespace zel::windows

[[nodiscard]] int64_t t_WindowPos(uint8_t n, int64_t code);
void t_WindowSize(uint8_t n, int64_t x, int64_t y, int64_t width, int64_t height);
void t_WindowCenter(uint8_t n);
void t_WindowTitle(uint8_t n, const std::string& title);
void t_WindowTitleVisible(uint8_t n, bool visible);
void t_WindowFront(uint8_t n);
void t_WindowVisible(uint8_t n, bool visible);

namespace zel::windows {
// The shared beep: the bell sound when there is one, else the desktop's alert.
void SystemBeep();
}  // namespace zel::windows

// The platform's title-bar height, measured at launch.
int64_t TitleBarHeight();
