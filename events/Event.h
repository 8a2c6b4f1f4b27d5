// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One keyboard or mouse event as the program takes it from its queue.
#include <cstdint>
#include <string>

inline constexpr int64_t kKeyboardEvent = 1;
inline constexpr int64_t kMouseEvent = 2;

struct t_Event {
    int64_t Kind = 0;         // 0 no event, 1 keyboard, 2 mouse
    int64_t Index = 0;        // key code, or the pressed mouse buttons
    std::string Description;  // the characters the key produced (UTF-8)
    int64_t Value = 0;        // the translated key value
    int64_t WindowX = 0;      // click position in the platform window, from the left
    int64_t WindowY = 0;      // ... from the bottom
    int64_t ClickX = 0;       // column in the drawing area, -1 left of it, -2 right of it
    int64_t ClickY = 0;       // row from the top, -1 above, -2 below
    int64_t Mods = 0;         // modifier flags >> 16, low 16 bits
    uint8_t Window = 0;
    int64_t Time = 0;  // absolute milliseconds
    bool CloseBox = false;
    bool CapsLockPressed = false;
    bool ShiftPressed = false;
    bool ControlPressed = false;
    bool OptionPressed = false;
    bool CommandPressed = false;
    bool NumericPadPressed = false;
    bool HelpPressed = false;
    bool FnPressed = false;
    bool CursorKeyPressed = false;
    bool FunctionKeyPressed = false;
    // Keyboard: Num Lock was on. The keypad of the ANSI/VT100 emulation reads it.
    bool NumLockOn = false;

    bool operator==(const t_Event&) const = default;
};

// Bits of the platform's modifier flags.
namespace zel::modifier {
inline constexpr uint64_t kCapsLock = 1ULL << 16;
inline constexpr uint64_t kShift = 1ULL << 17;
inline constexpr uint64_t kControl = 1ULL << 18;
inline constexpr uint64_t kOption = 1ULL << 19;
inline constexpr uint64_t kCommand = 1ULL << 20;
inline constexpr uint64_t kNumericPad = 1ULL << 21;
inline constexpr uint64_t kHelp = 1ULL << 22;
inline constexpr uint64_t kFunction = 1ULL << 23;
}  // namespace zel::modifier
