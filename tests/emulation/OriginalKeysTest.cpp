// What the keys of the real terminals sent, per emulation.
#include "emulation/OriginalKeys.h"

#include <gtest/gtest.h>

namespace {

enum : int { kTTY = 1, kVT52 = 2, kSoroc = 3, kHazeltine = 4, kADM3A = 5, kTeleVideo = 6, kNative = 7 };

TEST(OriginalKeysTest, CursorKeysAndHome) {
    const struct {
        int emulation;
        std::string up, down, right, left, home;
    } cases[] = {
        {kVT52,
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
        {kSoroc, "\x0b", "\n", "\x0c", "\b", "\x1e"},
        {kHazeltine, "~\x0c", "~\x0b", "\x10", "\b", "~\x12"},
        {kADM3A, "\x0b", "\n", "\x0c", "\b", "\x1e"},
        {kTeleVideo, "\x0b", "\x16", "\x0c", "\b", "\x1e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emulation);
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyUp), c.up);
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyDown), c.down);
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyRight), c.right);
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyLeft), c.left);
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyHome), c.home);
        // Keys the terminal did not have keep their native values.
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyEnd), std::nullopt);
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Cursor, kKeyPageUp), std::nullopt);
        // A typed character of the same value is never remapped.
        EXPECT_EQ(OriginalKeyBytes(c.emulation, t_KeyKind::Character, kKeyUp), std::nullopt);
    }
    for (int e : {0, int{kTTY}, int{kNative}, -1, 99})
        EXPECT_EQ(OriginalKeyBytes(e, t_KeyKind::Cursor, kKeyUp), std::nullopt) << e;
}

TEST(OriginalKeysTest, FunctionKeys) {
    EXPECT_EQ(OriginalKeyBytes(kVT52, t_KeyKind::Function, kKeyF1), "\x1b"
                                                                    "P");
    EXPECT_EQ(OriginalKeyBytes(kVT52, t_KeyKind::Function, kKeyF1 + 2), "\x1b"
                                                                        "R");
    EXPECT_EQ(OriginalKeyBytes(kVT52, t_KeyKind::Function, kKeyF1 + 3), std::nullopt);
    EXPECT_EQ(OriginalKeyBytes(kTeleVideo, t_KeyKind::Function, kKeyF1), "\x01@\r");
    EXPECT_EQ(OriginalKeyBytes(kTeleVideo, t_KeyKind::Function, kKeyF1 + 10), "\x01J\r");
    EXPECT_EQ(OriginalKeyBytes(kTeleVideo, t_KeyKind::Function, kKeyF1 + 11), std::nullopt);
    EXPECT_EQ(OriginalKeyBytes(kADM3A, t_KeyKind::Function, kKeyF1), std::nullopt);
    EXPECT_EQ(OriginalKeyBytes(kVT52, t_KeyKind::Function, 5), std::nullopt);
    EXPECT_EQ(OriginalKeyBytes(kVT52, t_KeyKind::Function, INT64_MIN), std::nullopt);
}

}  // namespace
