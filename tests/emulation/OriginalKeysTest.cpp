// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys of the real terminals sent, per emulation.
#include "emulation/OriginalKeys.h"
#include "emulation/EmulationRegistry.h"

#include <gtest/gtest.h>

using zel::emulation::KeyKind;

namespace {

// Looks up the original keys of an emulation and asks OriginalKeyBytes what a key sent, so the
// tests can name a terminal instead of its key set. An empty optional means that the terminal has
// no sequence of its own for the key. The tests cover the cursor keys, Home and the function keys,
// together with the kinds and values that must find nothing.
std::optional<std::string> keyOf(EmulationId emulation, KeyKind kind, int64_t value) {
    return OriginalKeyBytes(EntryOf(emulation).originalKeys, kind, value);
}

TEST(OriginalKeysTest, CursorKeysAndHome) {
    const struct {
        EmulationId emulation;
        std::string up, down, right, left, home;
    } cases[] = {
        {EmulationId::VT52,
         "\x1b"
         "A",
         "\x1b"
         "B",
         "\x1b"
         "C",
         "\x1b"
         "D",
         "\x1b"
         "H"},
        {EmulationId::Soroc, "\x0b", "\n", "\x0c", "\b", "\x1e"},
        {EmulationId::Hazeltine, "~\x0c", "~\x0b", "\x10", "\b", "~\x12"},
        {EmulationId::ADM3A, "\x0b", "\n", "\x0c", "\b", "\x1e"},
        {EmulationId::TeleVideo950, "\x0b", "\x16", "\x0c", "\b", "\x1e"},
    };
    for (const auto& c : cases) {
        // Adds the terminal's title to a failure, which the shared lines below could not tell
        // apart.
        SCOPED_TRACE(TitleOf(c.emulation));
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyUp), c.up);
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyDown), c.down);
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyRight), c.right);
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyLeft), c.left);
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyHome), c.home);
        // Keys the terminal did not have keep their native values.
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyEnd), std::nullopt);
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Cursor, kKeyPageUp), std::nullopt);
        // A typed character of the same value is never remapped.
        EXPECT_EQ(keyOf(c.emulation, KeyKind::Character, kKeyUp), std::nullopt);
    }
    // These emulations have no cursor keys to imitate, so the lookup must come back empty.
    for (EmulationId e : {EmulationId::TtyWithoutEscape, EmulationId::Tty, EmulationId::ZelTerminal, EmulationId::Ansi})
        EXPECT_EQ(keyOf(e, KeyKind::Cursor, kKeyUp), std::nullopt) << TitleOf(e);
    // A missing key set is allowed and gives no result, so callers need not test for it first.
    EXPECT_EQ(OriginalKeyBytes(nullptr, KeyKind::Cursor, kKeyUp), std::nullopt);
}

TEST(OriginalKeysTest, FunctionKeys) {
    EXPECT_EQ(keyOf(EmulationId::VT52, KeyKind::Function, kKeyF1), "\x1b"
                                                                   "P");
    EXPECT_EQ(keyOf(EmulationId::VT52, KeyKind::Function, kKeyF1 + 2), "\x1b"
                                                                       "R");
    // The VT52 has three function keys, so offset 2 still gives ESC R and offset 3 nothing.
    EXPECT_EQ(keyOf(EmulationId::VT52, KeyKind::Function, kKeyF1 + 3), std::nullopt);
    EXPECT_EQ(keyOf(EmulationId::TeleVideo950, KeyKind::Function, kKeyF1), "\x01@\r");
    // The letter follows the key number: '@' plus 10 is 'J', the last of eleven keys.
    EXPECT_EQ(keyOf(EmulationId::TeleVideo950, KeyKind::Function, kKeyF1 + 10), "\x01J\r");
    EXPECT_EQ(keyOf(EmulationId::TeleVideo950, KeyKind::Function, kKeyF1 + 11), std::nullopt);
    EXPECT_EQ(keyOf(EmulationId::ADM3A, KeyKind::Function, kKeyF1), std::nullopt);
    EXPECT_EQ(keyOf(EmulationId::VT52, KeyKind::Function, 5), std::nullopt);
    // Far below the first function key: subtracting kKeyF1 from this value before checking the
    // range would overflow.
    EXPECT_EQ(keyOf(EmulationId::VT52, KeyKind::Function, INT64_MIN), std::nullopt);
}

}  // namespace
