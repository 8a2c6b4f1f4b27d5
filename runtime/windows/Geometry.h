#pragma once
// Placing, sizing, titling, showing and hiding the windows behind window numbers.
#include <cstdint>
#include <string>

int64_t t_WindowPos(uint8_t n, int64_t code);
void t_WindowSize(uint8_t n, int64_t x, int64_t y, int64_t width, int64_t height);
void t_WindowCenter(uint8_t n);
void t_WindowTitle(uint8_t n, const std::string& title);
void t_WindowTitleVisible(uint8_t n, bool visible);
void t_WindowFront(uint8_t n);
void t_WindowVisible(uint8_t n, bool visible);

// The shared beep: the bell sound when there is one, else the desktop's alert.
void t_SystemBeep();

// The platform's title-bar height, measured at launch.
int64_t TitleBarHeight();
