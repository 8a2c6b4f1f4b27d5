// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI/VT100 emulation's keys against xterm's: every cursor, editing and
// function key with every modifier, from what the view hands over (key code,
// characters, modifier flags) to the bytes on a pseudo-terminal.
#include "ProgramFixture.h"

#include "emulation/EmulationRegistry.h"
#include "events/Event.h"
#include "events/InputEvents.h"
#include "platform/Utf8.h"
#include "program/MainProgram.h"

#include <gtest/gtest.h>

#include <string_view>

using zel::events::KeyInput;

namespace {

using namespace zel::modifier;

// xterm's PC-style keys (its default keyboard): the key as the view gives
// it, what it sends without modifiers (and under DECCKM), and with the
// modifier parameter m between `before` and `after`.
struct XtermKey {
    const char* name;
    int64_t keyCode;
    char32_t codePoint;
    std::string_view normal, application;
    std::string_view before, after;
};
const XtermKey kXtermKeys[] = {
    {"Up", 126, 0xF700, "\x1b[A", "\x1bOA", "\x1b[1;", "A"},
    {"Down", 125, 0xF701, "\x1b[B", "\x1bOB", "\x1b[1;", "B"},
    {"Right", 124, 0xF703, "\x1b[C", "\x1bOC", "\x1b[1;", "C"},
    {"Left", 123, 0xF702, "\x1b[D", "\x1bOD", "\x1b[1;", "D"},
    {"Home", 115, 0xF729, "\x1b[H", "\x1bOH", "\x1b[1;", "H"},
    {"End", 119, 0xF72B, "\x1b[F", "\x1bOF", "\x1b[1;", "F"},
    {"Insert", 114, 0xF746, "\x1b[2~", "\x1b[2~", "\x1b[2;", "~"},
    {"Delete", 117, 0xF728, "\x1b[3~", "\x1b[3~", "\x1b[3;", "~"},
    {"Page Up", 116, 0xF72C, "\x1b[5~", "\x1b[5~", "\x1b[5;", "~"},
    {"Page Down", 121, 0xF72D, "\x1b[6~", "\x1b[6~", "\x1b[6;", "~"},
    {"F1", 122, 0xF704, "\x1bOP", "\x1bOP", "\x1b[1;", "P"},
    {"F2", 120, 0xF705, "\x1bOQ", "\x1bOQ", "\x1b[1;", "Q"},
    {"F3", 99, 0xF706, "\x1bOR", "\x1bOR", "\x1b[1;", "R"},
    {"F4", 118, 0xF707, "\x1bOS", "\x1bOS", "\x1b[1;", "S"},
    {"F5", 96, 0xF708, "\x1b[15~", "\x1b[15~", "\x1b[15;", "~"},
    {"F6", 97, 0xF709, "\x1b[17~", "\x1b[17~", "\x1b[17;", "~"},
    {"F7", 98, 0xF70A, "\x1b[18~", "\x1b[18~", "\x1b[18;", "~"},
    {"F8", 100, 0xF70B, "\x1b[19~", "\x1b[19~", "\x1b[19;", "~"},
    {"F9", 101, 0xF70C, "\x1b[20~", "\x1b[20~", "\x1b[20;", "~"},
    {"F10", 109, 0xF70D, "\x1b[21~", "\x1b[21~", "\x1b[21;", "~"},
    {"F11", 103, 0xF70E, "\x1b[23~", "\x1b[23~", "\x1b[23;", "~"},
    {"F12", 111, 0xF70F, "\x1b[24~", "\x1b[24~", "\x1b[24;", "~"},
};

// xterm's modifier parameter m is 1 + Shift 1 + Alt 2 + Control 4.
uint64_t flagsOf(int m) {
    const int held = m - 1;
    return (held & 1 ? kShift : 0) | (held & 2 ? kOption : 0) | (held & 4 ? kControl : 0);
}

class AnsiKeysTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        startProgram();
        port = openRemote(remote);
        port->setTerminalEmulation(std::string(TitleOf(EmulationId::Ansi)));
        controller->serialPreferencesUpdateHandler();
    }
    // The key as the view hands it over, then the main program's pass.
    std::string sent(const KeyInput& key, size_t count) {
        t_KeyEventHandler(0, key);
        ProgramPass();
        return readRemote(remote, count);
    }
    // The far end's request, once the decoder has read it: a status report
    // asked behind it is answered after it.
    void farEndSends(const std::string& bytes) {
        remote.write(bytes + "\x1b[5n");
        ASSERT_EQ(readRemote(remote, 4), "\x1b[0n");
    }

    RemoteEnd remote;
    TamSerialPortPtr port;
};

TEST_F(AnsiKeysTest, EveryKeyWithEveryModifierAsXtermSendsIt) {
    for (bool application : {false, true}) {
        farEndSends(application ? "\x1b[?1h" : "\x1b[?1l");
        for (const XtermKey& k : kXtermKeys) {
            for (int m = 1; m <= 8; ++m) {
                const std::string expected = m == 1 ? std::string(application ? k.application : k.normal)
                                                    : std::string(k.before) + std::to_string(m) + std::string(k.after);
                const KeyInput key{k.keyCode, zel::utf8::encode(k.codePoint), flagsOf(m) | kFunction};
                ASSERT_EQ(sent(key, expected.size()), expected)
                    << k.name << " m=" << m << (application ? " under DECCKM" : "");
            }
        }
    }
    EXPECT_EQ(sent({0, "a", 0}, 1), "a");  // and nothing more came before it
}

// The keypad as the view hands it over: Num Lock on gives the characters in
// either keypad mode; with it off, DECKPAM makes the keys that still send
// characters send xterm's SS3 sequences.
TEST_F(AnsiKeysTest, TheKeypadInBothModes) {
    struct Key {
        const char* name;
        KeyInput key;
        std::string_view numeric, application;
    };
    const auto keypad = [](int64_t keyCode, const char* characters, bool numLock, uint64_t flags = 0) {
        KeyInput k{keyCode, characters, flags | kNumericPad};
        k.NumLock = numLock;
        return k;
    };
    const Key keys[] = {
        {"keypad 0 with Num Lock", keypad(82, "0", true), "0", "0"},
        {"keypad 7 with Num Lock", keypad(89, "7", true), "7", "7"},
        {"keypad . with Num Lock", keypad(65, ".", true), ".", "."},
        {"keypad Enter with Num Lock", keypad(76, "\r", true), "\r", "\r"},
        {"keypad + with Num Lock", keypad(69, "+", true), "+", "+"},
        {"keypad Enter", keypad(76, "\r", false), "\r", "\x1bOM"},
        {"keypad +", keypad(69, "+", false), "+", "\x1bOk"},
        {"keypad -", keypad(78, "-", false), "-", "\x1bOm"},
        {"keypad *", keypad(67, "*", false), "*", "\x1bOj"},
        {"keypad /", keypad(75, "/", false), "/", "\x1bOo"},
        {"Shift+keypad 1", keypad(83, "1", false, kShift), "1", "\x1bO2q"},
    };
    for (bool application : {false, true}) {
        farEndSends(application ? "\x1b=" : "\x1b>");
        for (const Key& k : keys) {
            const std::string_view expected = application ? k.application : k.numeric;
            ASSERT_EQ(sent(k.key, expected.size()), expected) << k.name << (application ? " under DECKPAM" : "");
        }
    }
    EXPECT_EQ(sent({0, "a", 0}, 1), "a");
}

}  // namespace
