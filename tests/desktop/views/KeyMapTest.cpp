// SPDX-License-Identifier: GPL-3.0-or-later
// The key map needs no display: it is data.
#include "desktop/views/KeyMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Scan codes are evdev's; X11 reports them shifted by kX11KeyCodeOffset, which is added before the
// lookup. Letters and keypad keys have code point 0, while function and navigation keys carry one
// of their own: scan code 59, the F1 key, gives key code 122 and code point 63236.
TEST(KeyMap, PhysicalPositionsGiveTheRuntimesKeyCodes) {
    struct Case {
        uint32_t scanCode;
        uint16_t keyCode;
        uint32_t codePoint;
    };
    const Case cases[] = {
        {30, 0, 0},        {31, 1, 0},        {32, 2, 0},        {28, 36, 0},       {15, 48, 0},
        {14, 51, 0},       {1, 53, 0},        {57, 49, 0},       {96, 76, 0},       {69, 71, 0},
        {82, 82, 0},       {71, 89, 0},       {72, 91, 0},       {73, 92, 0},       {59, 122, 63236},
        {60, 120, 63237},  {88, 111, 63247},  {102, 115, 63273}, {104, 116, 63276}, {111, 117, 63272},
        {107, 119, 63275}, {109, 121, 63277}, {105, 123, 63234}, {106, 124, 63235}, {108, 125, 63233},
        {103, 126, 63232},
    };
    for (const Case& c : cases) {
        const auto position = keyPositionOfX11(c.scanCode + kX11KeyCodeOffset);
        // Stops at a missing position, because the next lines dereference it.
        ASSERT_TRUE(position) << c.scanCode;
        EXPECT_EQ(position->KeyCode, c.keyCode) << c.scanCode;
        EXPECT_EQ(position->CodePoint, c.codePoint) << c.scanCode;
    }
}

// With Num Lock off a keypad key is the navigation key it shows; with it on,
// and for every other key, the position is the physical one.
TEST(KeyMap, KeypadKeysWithoutNumLockAreTheKeysTheyShow) {
    struct Case {
        const char* name;
        uint32_t scanCode;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // Empty where the key must have no position at all, as with keypad 5 while Num Lock is
        // off.
        std::optional<uint16_t> keyCode;
    };
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // The scan code alone does not decide. Code 72 gives 126, the arrow key's code, when Qt
    // reports Key_Up, but 91, the keypad's own, when it reports Key_8. The Qt key counts only
    // together with the keypad flag: in the last row Key_Up arrives without it on scan code 30,
    // and the position stays the physical one, 0.
    const Case cases[] = {
        {"keypad 8 as Up", 72, Qt::Key_Up, keypad, 126},
        {"keypad 2 as Down", 80, Qt::Key_Down, keypad, 125},
        {"keypad 4 as Left", 75, Qt::Key_Left, keypad, 123},
        {"keypad 6 as Right", 77, Qt::Key_Right, keypad, 124},
        {"keypad 7 as Home", 71, Qt::Key_Home, keypad, 115},
        {"keypad 1 as End", 79, Qt::Key_End, keypad, 119},
        {"keypad 9 as Page Up", 73, Qt::Key_PageUp, keypad, 116},
        {"keypad 3 as Page Down", 81, Qt::Key_PageDown, keypad, 121},
        {"keypad 0 as Insert", 82, Qt::Key_Insert, keypad, 114},
        {"keypad . as Delete", 83, Qt::Key_Delete, keypad, 117},
        {"Control+keypad 7 as Control+Home", 71, Qt::Key_Home, keypad | Qt::ControlModifier, 115},
        {"keypad 5 shows no key", 76, Qt::Key_Clear, keypad, std::nullopt},
        {"keypad 8 with Num Lock", 72, Qt::Key_8, keypad, 91},
        {"keypad 7 with Num Lock", 71, Qt::Key_7, keypad, 89},
        {"keypad . with Num Lock", 83, Qt::Key_Period, keypad, 65},
        {"keypad Enter", 96, Qt::Key_Enter, keypad, 76},
        {"the arrow key itself", 103, Qt::Key_Up, Qt::NoModifier, 126},
        {"Up on a letter's position without the keypad flag", 30, Qt::Key_Up, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        const auto position = keyPositionOfEvent(c.scanCode + kX11KeyCodeOffset, c.qtKey, c.modifiers);
        // Compares presence first and stops on a difference, so that reading `*c.keyCode` below is
        // valid whenever there is a position.
        ASSERT_EQ(position.has_value(), c.keyCode.has_value()) << c.name;
        if (position) {
            EXPECT_EQ(position->KeyCode, *c.keyCode) << c.name;
        }
    }
}

TEST(KeyMap, UnknownCodesHaveNoPosition) {
    // 0 and 7 lie below the offset of 8, where subtracting it from an unsigned number would wrap
    // around. 8 is scan code 0, 70 and 200 are scan codes without an entry, and the last is the
    // largest value the type holds.
    for (uint32_t code : {0u, 7u, 8u + 0u, 8u + 70u, 8u + 200u, 0xFFFFFFFFu})
        EXPECT_FALSE(keyPositionOfX11(code)) << code;
}

// insert() reports false in `second` for a value already in the set, so a repeated entry is named
// by its number. A scan code listed twice would make the lookup depend on the order of the table.
TEST(KeyMap, EveryKeyCodeAppearsOnce) {
    std::set<uint16_t> scanCodes, keyCodes;
    for (const KeyPosition& k : keyPositions()) {
        EXPECT_TRUE(scanCodes.insert(k.ScanCode).second) << k.ScanCode;
        EXPECT_TRUE(keyCodes.insert(k.KeyCode).second) << k.KeyCode;
    }
}

// Qt has no modifier for Caps Lock, so it is read from the native X11 bits and becomes bit 16. The
// others come from Qt's modifiers and combine by or: Control with Shift gives bits 17 and 18,
// 131072 + 262144 = 393216.
TEST(KeyMap, ModifiersBecomeFlagBits) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        uint32_t native;
        uint64_t flags;
    };
    const Case cases[] = {
        {Qt::NoModifier, 0, 0},
        {Qt::ShiftModifier, 0, 1ULL << 17},
        {Qt::ControlModifier, 0, 1ULL << 18},
        {Qt::AltModifier, 0, 1ULL << 19},
        {Qt::MetaModifier, 0, 1ULL << 20},
        {Qt::KeypadModifier, 0, 1ULL << 21},
        {Qt::NoModifier, kX11LockMask, 1ULL << 16},
        {Qt::ControlModifier | Qt::ShiftModifier, 0, (1ULL << 17) | (1ULL << 18)},
    };
    for (const Case& c : cases) EXPECT_EQ(modifierFlags(c.modifiers, c.native), c.flags);
}

TEST(KeyMap, CharactersOfSpecialKeys) {
    const auto tab = keyPositionOfX11(15 + kX11KeyCodeOffset);
    // The text is the same tab in both calls; only Shift turns it into 0x19.
    EXPECT_EQ(keyCharacters(tab, Qt::ShiftModifier, "\t"), QString(QChar(0x19)));
    EXPECT_EQ(keyCharacters(tab, Qt::NoModifier, "\t"), QStringLiteral("\t"));
    // Backspace gives 0x7F in place of the "\b" that came with the event.
    EXPECT_EQ(keyCharacters(keyPositionOfX11(14 + kX11KeyCodeOffset), Qt::NoModifier, "\b"), QString(QChar(0x7F)));
    // F1 brings no text, so its character comes from the position: 0xF704 is the 63236 listed for
    // scan code 59.
    EXPECT_EQ(keyCharacters(keyPositionOfX11(59 + kX11KeyCodeOffset), Qt::NoModifier, ""), QString(QChar(0xF704)));
    // Without a position there is nothing to replace, and the event's text passes through
    // unchanged.
    EXPECT_EQ(keyCharacters(std::nullopt, Qt::NoModifier, "ß"), QStringLiteral("ß"));
}

}  // namespace
