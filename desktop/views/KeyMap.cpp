// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/views/KeyMap.h"

#include <algorithm>
#include <array>

namespace {

// Private-use characters of the navigation and function keys.
constexpr uint32_t kUp = 0xF700, kDown = 0xF701, kLeft = 0xF702, kRight = 0xF703;
constexpr uint32_t kF1 = 0xF704;
constexpr uint32_t kForwardDelete = 0xF728, kHome = 0xF729, kEnd = 0xF72B, kPageUp = 0xF72C, kPageDown = 0xF72D;
constexpr uint32_t kHelp = 0xF746;

constexpr uint16_t kTabScanCode = 15, kBackspaceScanCode = 14;

// Sorted by scan code.
constexpr std::array kKeyPositions = std::to_array<KeyPosition>({
    {1, 53, 0},  // Escape
    {2, 18, 0},
    {3, 19, 0},
    {4, 20, 0},
    {5, 21, 0},
    {6, 23, 0},  // 1 .. 5
    {7, 22, 0},
    {8, 26, 0},
    {9, 28, 0},
    {10, 25, 0},
    {11, 29, 0},  // 6 .. 0
    {12, 27, 0},  // -
    {13, 24, 0},  // =
    {14, 51, 0},  // Backspace (Delete)
    {15, 48, 0},  // Tab
    {16, 12, 0},
    {17, 13, 0},
    {18, 14, 0},
    {19, 15, 0},
    {20, 17, 0},  // Q W E R T
    {21, 16, 0},
    {22, 32, 0},
    {23, 34, 0},
    {24, 31, 0},
    {25, 35, 0},  // Y U I O P
    {26, 33, 0},  // [
    {27, 30, 0},  // ]
    {28, 36, 0},  // Return
    {29, 59, 0},  // left Control
    {30, 0, 0},
    {31, 1, 0},
    {32, 2, 0},
    {33, 3, 0},
    {34, 5, 0},  // A S D F G
    {35, 4, 0},
    {36, 38, 0},
    {37, 40, 0},
    {38, 37, 0},  // H J K L
    {39, 41, 0},  // ;
    {40, 39, 0},  // '
    {41, 50, 0},  // `
    {42, 56, 0},  // left Shift
    {43, 42, 0},  // backslash
    {44, 6, 0},
    {45, 7, 0},
    {46, 8, 0},
    {47, 9, 0},
    {48, 11, 0},  // Z X C V B
    {49, 45, 0},
    {50, 46, 0},  // N M
    {51, 43, 0},  // ,
    {52, 47, 0},  // .
    {53, 44, 0},  // /
    {54, 60, 0},  // right Shift
    {55, 67, 0},  // keypad *
    {56, 58, 0},  // left Alt (Option)
    {57, 49, 0},  // Space
    {58, 57, 0},  // Caps Lock
    {59, 122, kF1 + 0},
    {60, 120, kF1 + 1},
    {61, 99, kF1 + 2},
    {62, 118, kF1 + 3},  // F1 .. F4
    {63, 96, kF1 + 4},
    {64, 97, kF1 + 5},
    {65, 98, kF1 + 6},
    {66, 100, kF1 + 7},  // F5 .. F8
    {67, 101, kF1 + 8},
    {68, 109, kF1 + 9},  // F9, F10
    {69, 71, 0},         // Num Lock: keypad clear
    {71, 89, 0},
    {72, 91, 0},
    {73, 92, 0},  // keypad 7 8 9
    {74, 78, 0},  // keypad -
    {75, 86, 0},
    {76, 87, 0},
    {77, 88, 0},  // keypad 4 5 6
    {78, 69, 0},  // keypad +
    {79, 83, 0},
    {80, 84, 0},
    {81, 85, 0},  // keypad 1 2 3
    {82, 82, 0},  // keypad 0
    {83, 65, 0},  // keypad .
    {86, 10, 0},  // the key beside left Shift on ISO keyboards
    {87, 103, kF1 + 10},
    {88, 111, kF1 + 11},  // F11, F12
    {96, 76, 0},          // keypad Enter
    {97, 62, 0},          // right Control
    {98, 75, 0},          // keypad /
    {100, 61, 0},         // right Alt
    {102, 115, kHome},
    {103, 126, kUp},
    {104, 116, kPageUp},
    {105, 123, kLeft},
    {106, 124, kRight},
    {107, 119, kEnd},
    {108, 125, kDown},
    {109, 121, kPageDown},
    {110, 114, kHelp},  // Insert: the key position the program knows as Help
    {111, 117, kForwardDelete},
    {117, 81, 0},  // keypad =
    {125, 55, 0},  // left Super (Command)
    {126, 54, 0},  // right Super
});

static_assert(std::is_sorted(kKeyPositions.begin(), kKeyPositions.end(),
                             [](const KeyPosition& a, const KeyPosition& b) { return a.ScanCode < b.ScanCode; }));

// A keypad key with Num Lock off: Qt's key for it and the scan code of the
// navigation key it stands for.
struct KeypadNavigation {
    int qtKey;
    uint16_t scanCode;
};
constexpr std::array kKeypadNavigation = std::to_array<KeypadNavigation>({
    {Qt::Key_Home, 102},
    {Qt::Key_Up, 103},
    {Qt::Key_PageUp, 104},
    {Qt::Key_Left, 105},
    {Qt::Key_Right, 106},
    {Qt::Key_End, 107},
    {Qt::Key_Down, 108},
    {Qt::Key_PageDown, 109},
    {Qt::Key_Insert, 110},
    {Qt::Key_Delete, 111},
});
// The keypad's 5 with Num Lock off ("Begin").
constexpr int kKeypadBeginKey = Qt::Key_Clear;

struct ModifierBit {
    Qt::KeyboardModifier Modifier;
    int Bit;
};
constexpr std::array kModifierBits = std::to_array<ModifierBit>({
    {Qt::ShiftModifier, kShiftBit},
    {Qt::ControlModifier, kControlBit},
    {Qt::AltModifier, kOptionBit},
    {Qt::MetaModifier, kCommandBit},
    {Qt::KeypadModifier, kNumericPadBit},
});

}  // namespace

std::span<const KeyPosition> keyPositions() { return kKeyPositions; }

std::optional<KeyPosition> keyPositionOfX11(uint32_t x11KeyCode) {
    if (x11KeyCode < kX11KeyCodeOffset) return std::nullopt;
    const uint32_t scan = x11KeyCode - kX11KeyCodeOffset;
    auto it = std::lower_bound(kKeyPositions.begin(), kKeyPositions.end(), scan,
                               [](const KeyPosition& k, uint32_t s) { return k.ScanCode < s; });
    if (it == kKeyPositions.end() || it->ScanCode != scan) return std::nullopt;
    return *it;
}

std::optional<KeyPosition> keyPositionOfEvent(uint32_t x11KeyCode, int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (qtKey == kKeypadBeginKey) return std::nullopt;
        for (const KeypadNavigation& k : kKeypadNavigation)
            if (k.qtKey == qtKey) return keyPositionOfX11(k.scanCode + kX11KeyCodeOffset);
    }
    return keyPositionOfX11(x11KeyCode);
}

uint64_t modifierFlags(Qt::KeyboardModifiers modifiers, uint32_t nativeModifiers) {
    uint64_t flags = 0;
    for (const ModifierBit& m : kModifierBits) {
        if (modifiers.testFlag(m.Modifier)) flags |= uint64_t{1} << m.Bit;
    }
    if (nativeModifiers & kX11LockMask) flags |= uint64_t{1} << kCapsLockBit;
    return flags;
}

QString keyCharacters(const std::optional<KeyPosition>& position, Qt::KeyboardModifiers modifiers,
                      const QString& text) {
    if (position) {
        if (position->CodePoint != 0) return QString(QChar(static_cast<char16_t>(position->CodePoint)));
        if (position->ScanCode == kTabScanCode && modifiers.testFlag(Qt::ShiftModifier)) return QString(QChar(0x19));
        if (position->ScanCode == kBackspaceScanCode) return QString(QChar(0x7F));
    }
    return text;
}
