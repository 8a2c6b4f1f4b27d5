// SPDX-License-Identifier: GPL-3.0-or-later
// What a typed key sends: the real terminal's key where it had one, else the
// character in the port's set.
#include "emulation/KeyBytes.h"
#include "emulation/EmulationRegistry.h"

#include <gtest/gtest.h>

using zel::emulation::Charset;
using zel::emulation::KeyKind;

namespace {

// Each case passes a key value, its kind, a set of original keys and a character set to KeyBytes.
// A cursor or function key found in the set sends the terminal's own sequence; otherwise the value
// itself is encoded in the character set. A value that cannot be encoded gives no result, which
// differs from an empty string.
TEST(KeyBytesTest, OriginalKeysOnlyForCursorAndFunctionKeys) {
    const OriginalKeyset* vt52 = EntryOf(EmulationId::VT52).originalKeys;
    const struct {
        const char* name;
        // The value alone is ambiguous: 0x0B is both cursor up and a typed Ctrl-K, so just the
        // kind keeps the typed character from becoming ESC A.
        int64_t k;
        KeyKind kind;
        const OriginalKeyset* keys;
        Charset charset;
        std::optional<std::string> sent;
    } cases[] = {
        {"VT52 up", kKeyUp, KeyKind::Cursor, vt52, Charset::Latin1,
         "\x1b"
         "A"},
        {"VT52 PF1", kKeyF1, KeyKind::Function, vt52, Charset::Latin1,
         "\x1b"
         "P"},
        {"Ctrl-K typed is no cursor key", kKeyUp, KeyKind::Character, vt52, Charset::Latin1, "\x0b"},
        {"a key the VT52 lacked: its native value", kKeyEnd, KeyKind::Cursor, vt52, Charset::Latin1, "\x05"},
        {"no original keys: the native value", kKeyUp, KeyKind::Cursor, nullptr, Charset::Latin1, "\x0b"},
        {"F1 beyond Latin-1 without original keys", kKeyF1, KeyKind::Function, nullptr, Charset::Latin1, "\x81"},
        {"a character in UTF-8", 0x20AC, KeyKind::Character, vt52, Charset::Utf8, "\xe2\x82\xac"},
        {"Latin-1 cannot carry the euro", 0x20AC, KeyKind::Character, nullptr, Charset::Latin1, std::nullopt},
        {"beyond Unicode", 0x110000, KeyKind::Character, nullptr, Charset::Utf8, std::nullopt},
        {"no character", -1, KeyKind::Cursor, vt52, Charset::Utf8, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyBytes(c.k, c.kind, c.keys, c.charset), c.sent) << c.name;
}

}  // namespace
