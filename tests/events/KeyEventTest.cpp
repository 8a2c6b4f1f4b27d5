// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventsTestSupport.h"

#include "events/KeyTranslation.h"
#include "runtime/windows/InitWindow.h"

using zel::events::KeyInput;

namespace {

using namespace zel::modifier;

// Feeds key presses to t_KeyEventHandler and to the view's key calls and checks what reaches
// KeyEventQueue. A press can become a queued event with a translated value, be dropped, or, with
// Control on certain keypad keys, change a window's output mode. Flags for held keys, such as
// ControlDown, live beside the queue and change even when nothing is queued. t_NextKeyEvent takes
// the events off again, oldest first, and leaves the one taken in CurrentEvent.
class KeyEventTest : public EventsFixture {};

// One key press and the event it must give: keyCode, characters and mods go in, and value, cursor
// and function are compared with the event.
struct KeyCase {
    const char* name;
    int64_t keyCode;
    const char* characters;
    uint64_t mods;
    int64_t value;  // -1: no event
    bool cursor = false;
    bool function = false;
};

TEST_F(KeyEventTest, Translation) {
    // The value depends on key, character and modifiers together. The character U+00E5 gives 176
    // with Option on key 0, but its own code point 229 on key 1 without Option. A dead key arrives
    // with no characters, so its key code decides: key 24 gives 180, or 96 with Shift, while the
    // same key with "=" gives 61.
    const KeyCase cases[] = {
        {"plain a", 0, "a", 0, 97},
        {"Option+a", 0, "\u00E5", kOption, 176},
        {"Option+p", 35, "\u03C0", kOption, 240},
        {"Option+Shift+p", 35, "\u220F", kOption | kShift, 208},
        {"a-ring on another key", 1, "\u00E5", 0, 229},
        {"left", 123, "\uF702", kNumericPad | kFunction, 8, true},
        {"right", 124, "\uF703", kNumericPad | kFunction, 21, true},
        {"down", 125, "\uF701", kNumericPad | kFunction, 10, true},
        {"up", 126, "\uF700", kNumericPad | kFunction, 11, true},
        {"home", 115, "\uF729", kFunction, 2, true},
        {"page down", 121, "\uF72D", kFunction, 3, true},
        {"forward delete", 117, "\uF728", kFunction, 7},
        {"Tab", 48, "\t", 0, 9},
        {"Shift+Tab", 48, "\x19", kShift, 20},
        {"Delete", 51, "\x7F", 0, 127},
        {"keypad enter", 76, "\x03", kNumericPad, 13},
        {"F1", 122, "\uF704", kFunction, 129, false, true},
        {"F2", 120, "\uF705", kFunction, 130, false, true},
        {"s-caron as its code point", 1, "\u0161", 0, 0x161},
        {"euro sign on a key without a rule", 1, "\u20AC", 0, 0x20AC},
        {"a character beyond the function keys' block", 1, "\U0001F600", 0, 0x1F600},
        {"e-acute", 14, "\u00E9", 0, 233},
        {"arrow code point on a letter key dropped", 0, "\uF700", 0, -1},
        {"dead circumflex", 10, "", 0, 94},
        {"dead grave with Shift", 24, "", kShift, 96},
        {"dead acute", 24, "", 0, 180},
        {"key 24 with a character", 24, "=", 0, 61},
        {"Option dead tilde", 45, "", kOption, 126},
        {"dead key on 45 without Option dropped to 0", 45, "", 0, 0},
        {"Option+keypad 0", 82, "0", kOption | kNumericPad, 216},
        {"Option+keypad 7", 89, "7", kOption | kNumericPad, 229},
        {"Option+Control+keypad 9", 92, "9", kOption | kControl | kNumericPad, 188},
        {"keypad 7", 89, "7", kNumericPad, 55},
        {"Control+c", 8, "\x03", kControl, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the queue emptied first, newestKey can return nothing but this case's event, and a
        // dropped key shows as no event at all.
        KeyEventQueue.clear();
        t_KeyEventHandler(3, {c.keyCode, c.characters, c.mods});
        const auto e = newestKey();
        if (c.value < 0) {
            EXPECT_FALSE(e.has_value());
            EXPECT_FALSE(KeyEventPending.load());
            continue;
        }
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->Kind, 1);
        // Index keeps the raw key code and Value the translated one; for the left arrow these are
        // 123 and 8.
        EXPECT_EQ(e->Index, c.keyCode);
        EXPECT_EQ(e->Description, c.characters);
        EXPECT_EQ(e->Value, c.value);
        EXPECT_EQ(e->Window, 3);
        EXPECT_EQ(e->CursorKeyPressed, c.cursor);
        EXPECT_EQ(e->FunctionKeyPressed, c.function);
        EXPECT_TRUE(KeyEventPending.load());
    }
}

// Mods is bits 16 to 31 of the view's flags moved down by 16. Shift is bit 17 and Control bit 18,
// so together they give 2 + 4 = 6. In the last case bit 31 becomes 0x8000 and Help, bit 22,
// becomes 0x40, which makes 0x8040; bit 32 and the low 16 bits drop out.
TEST_F(KeyEventTest, ModifierBits) {
    struct Case {
        uint64_t flags;
        int64_t mods;
    } cases[] = {
        {kControl | kShift, 6},
        {kCapsLock | kCommand, 0x11},
        {0xFFULL << 16, 0xFF},
        {(1ULL << 32) | (1ULL << 31) | kHelp | 0xFFFF, 0x8040},  // bits outside 16...31 ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mods);
        KeyEventQueue.clear();
        t_KeyEventHandler(0, {0, "a", c.flags});
        const auto e = newestKey();
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->Mods, c.mods);
        EXPECT_EQ(e->CapsLockPressed, bool(c.flags & kCapsLock));
        EXPECT_EQ(e->ShiftPressed, bool(c.flags & kShift));
        EXPECT_EQ(e->ControlPressed, bool(c.flags & kControl));
        EXPECT_EQ(e->OptionPressed, bool(c.flags & kOption));
        EXPECT_EQ(e->CommandPressed, bool(c.flags & kCommand));
        EXPECT_EQ(e->NumericPadPressed, bool(c.flags & kNumericPad));
        EXPECT_EQ(e->HelpPressed, bool(c.flags & kHelp));
        EXPECT_EQ(e->FnPressed, bool(c.flags & kFunction));
        // The flags for held keys must follow the modifiers of the key event itself, with no
        // separate viewFlagsChanged call.
        EXPECT_EQ(ShiftDown.load(), bool(c.flags & kShift));
        EXPECT_EQ(ControlDown.load(), bool(c.flags & kControl));
        EXPECT_EQ(CommandDown.load(), bool(c.flags & kCommand));
        EXPECT_EQ(FunctionDown.load(), bool(c.flags & kFunction));
        EXPECT_EQ(e->WindowX, 0);
        EXPECT_EQ(e->ClickX, 0);
        EXPECT_FALSE(e->CloseBox);
        EXPECT_GT(e->Time, 0);
        EXPECT_FALSE(e->NumLockOn);
    }
    // Num Lock is no modifier bit: the view says it beside them.
    KeyEventQueue.clear();
    KeyInput keypad{83, "1", kNumericPad};
    keypad.NumLock = true;
    t_KeyEventHandler(0, keypad);
    const auto e = newestKey();
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->NumLockOn);
    EXPECT_EQ(e->Mods, 0x20);
}

// Control on these keypad keys sets the window's redirect mode and queues no event. Adding Option
// turns this off: the translation test sends Option+Control with key 92 and gets an event with the
// value 188.
TEST_F(KeyEventTest, ControlKeypadRedirectsOutputInsteadOfQueueing) {
    const struct {
        int64_t keyCode;
        int64_t mode;
    } cases[] = {{89, 0}, {91, 2}, {92, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyCode);
        // 7 is none of the expected modes, so a key that changes nothing is noticed.
        WindowTable[2].TextRedirectOutput = 7;
        t_KeyEventHandler(2, {c.keyCode, "", kControl | kNumericPad});
        EXPECT_EQ(WindowTable[2].TextRedirectOutput, c.mode);
        EXPECT_EQ(KeyEventQueue.size(), 0u);
        EXPECT_TRUE(ControlDown.load());
    }
}

TEST_F(KeyEventTest, ViewKeyDownAcceptsOnlyReadyWindowsThatTakeEvents) {
    const KeyInput key{0, "a", 0};
    // KeyDown goes up although the key is dropped, so it tells that a key is held, not that an
    // event was queued.
    viewKeyDown(2, key);  // runtime not started: dropped silently
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(KeyDown.load());
    viewKeyUp();
    EXPECT_FALSE(KeyDown.load());

    // Once a window has been initialised, a key for a window that has not been gets a log line
    // instead of silence. The log is cleared so that the check sees what viewKeyDown wrote.
    t_InitWindow(2, 8, false, 64, 48, 4, 4, EmptyFont, true);
    log.clear();
    viewKeyDown(3, key);
    EXPECT_TRUE(log.contains("viewKeyDown: Graphic window (3) not initialized."));
    EXPECT_EQ(KeyEventQueue.size(), 0u);

    WindowTable[2].IgnoreEvents = true;
    viewKeyDown(2, key);
    EXPECT_EQ(KeyEventQueue.size(), 0u);

    WindowTable[2].IgnoreEvents = false;
    viewKeyDown(2, key);
    EXPECT_EQ(KeyEventQueue.size(), 1u);
    EXPECT_TRUE(KeyDown.load());
}

// An empty queue gives -1 and leaves CurrentEvent alone, so a caller has to look at the result
// before using the event. KeyEventPending stays up until the last event has been taken.
TEST_F(KeyEventTest, QueueOrderAndNextKeyEvent) {
    EXPECT_EQ(t_NextKeyEvent(), -1);
    EXPECT_EQ(CurrentEvent, t_Event{});
    for (const char* c : {"a", "b", "c"}) t_KeyEventHandler(0, {0, c, 0});
    EXPECT_EQ(t_NextKeyEvent(), 'a');
    EXPECT_EQ(CurrentEvent.Description, "a");
    EXPECT_TRUE(KeyEventPending.load());
    EXPECT_EQ(t_NextKeyEvent(), 'b');
    EXPECT_EQ(t_NextKeyEvent(), 'c');
    EXPECT_FALSE(KeyEventPending.load());
    EXPECT_EQ(t_NextKeyEvent(), -1);
    EXPECT_EQ(CurrentEvent.Value, 'c');  // left as it was
}

// The argument is the whole modifier state, not a change to it: the second call names just Shift,
// and Caps Lock must therefore go down.
TEST_F(KeyEventTest, FlagsChangedFollowsTheSixModifiers) {
    viewFlagsChanged(kCapsLock | kOption | kFunction | kNumericPad);
    EXPECT_TRUE(CapsLockDown.load());
    EXPECT_TRUE(OptionDown.load());
    EXPECT_TRUE(FunctionDown.load());
    EXPECT_FALSE(ShiftDown.load());
    viewFlagsChanged(kShift);
    EXPECT_FALSE(CapsLockDown.load());
    EXPECT_TRUE(ShiftDown.load());
}

// Empty text gives 0. A sequence cut short gives its first byte as the value: E2 88 lacks its
// third byte and yields 0xE2.
TEST(FirstCodePoint, Utf8) {
    EXPECT_EQ(zel::events::FirstCodePoint(""), 0u);
    EXPECT_EQ(zel::events::FirstCodePoint("ab"), U'a');
    EXPECT_EQ(zel::events::FirstCodePoint("\u00E5x"), 0xE5u);
    EXPECT_EQ(zel::events::FirstCodePoint("\u220F"), 0x220Fu);
    EXPECT_EQ(zel::events::FirstCodePoint("\U0001F600"), 0x1F600u);
    EXPECT_EQ(zel::events::FirstCodePoint("\xE2\x88"), 0xE2u);  // cut short
}

}  // namespace
