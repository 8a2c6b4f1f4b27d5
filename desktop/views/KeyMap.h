// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From a Qt key event to what the runtime's key translation expects: the key
// code of the physical key position (US layout numbering of the other
// desktop), the produced characters and the modifier flag bits.
#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <span>

struct KeyPosition {
    uint16_t ScanCode;   // evdev (Linux input) code
    uint16_t KeyCode;    // the runtime's key code
    uint32_t CodePoint;  // private-use character the key produces, 0 for none
};

// The table itself, for tests.
std::span<const KeyPosition> keyPositions();

// X11 key codes are evdev codes plus 8.
inline constexpr uint32_t kX11KeyCodeOffset = 8;

// The position of an X11 key code, or nothing for an unknown key.
std::optional<KeyPosition> keyPositionOfX11(uint32_t x11KeyCode);

// The position a key event stands for: its physical one, except that a
// keypad key with Num Lock off is the navigation key it shows (keypad 8 is
// Up, keypad 0 Insert); nothing for an unknown key and for the keypad's 5,
// which shows none.
std::optional<KeyPosition> keyPositionOfEvent(uint32_t x11KeyCode, int qtKey, Qt::KeyboardModifiers modifiers);

// Modifier flag bits.
inline constexpr int kCapsLockBit = 16;
inline constexpr int kShiftBit = 17;
inline constexpr int kControlBit = 18;
inline constexpr int kOptionBit = 19;
inline constexpr int kCommandBit = 20;
inline constexpr int kNumericPadBit = 21;
inline constexpr int kFunctionBit = 23;

// X11's lock mask in a key event's native modifiers, and Num Lock's (Mod2,
// where every common keymap puts it).
inline constexpr uint32_t kX11LockMask = 0x2;
inline constexpr uint32_t kX11NumLockMask = 0x10;

// Flag bits of Qt's modifiers and the native modifier state (caps lock lives only there).
uint64_t modifierFlags(Qt::KeyboardModifiers modifiers, uint32_t nativeModifiers);

// The characters a key gives the runtime: its private-use code point when it
// has one, back-tab for Shift+Tab, DEL for Backspace, else Qt's text.
QString keyCharacters(const std::optional<KeyPosition>& position, Qt::KeyboardModifiers modifiers, const QString& text);
