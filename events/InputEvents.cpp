// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/InputEvents.h"

#include "events/KeyTranslation.h"
#include "events/PauseOnKey.h"
#include "platform/Log.h"
#include "platform/Threads.h"
#include "platform/Time.h"
#include "runtime/text/OutputPause.h"
#include "runtime/windows/Saturate.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowSnapshot.h"

using zel::events::KeyInput;
using zel::events::KeyTranslation;
using zel::events::MouseInput;

// Each pending flag is defined before its queue, which refers to it.
std::atomic<bool> KeyEventPending{false};
std::atomic<bool> MouseEventPending{false};
// Each append wakes the main program's loop. The mouse queue below keeps the default and wakes
// nobody, because a press starts its own worker instead.
EventQueue<t_Event> KeyEventQueue{KeyEventPending, EventQueue<t_Event>::Wakes::Program};

namespace {
// Printing pauses on control-S from this queue; it cannot see the queue itself.
[[maybe_unused]] const bool outputPauseInstalled =
    (zel::text::InstallOutputPause(&KeyEventPending, t_PauseOnKey), true);
}  // namespace
EventQueue<t_Event> MouseEventQueue{MouseEventPending};
namespace {
// Null until a sender is installed; t_KeyEventHandler loads it once per key, so its null test and
// its call use the same pointer.
std::atomic<DirectKeySend> directKeySend{nullptr};
}  // namespace
t_Event CurrentEvent;

std::atomic<bool> KeyDown{false};
std::atomic<bool> LeftButtonDown{false};
std::atomic<bool> RightButtonDown{false};
std::atomic<bool> CapsLockDown{false};
std::atomic<bool> ShiftDown{false};
std::atomic<bool> ControlDown{false};
std::atomic<bool> OptionDown{false};
std::atomic<bool> CommandDown{false};
std::atomic<bool> FunctionDown{false};

ProgramHandler ProgramMouseHandler;

namespace {

using namespace zel::modifier;

// Fills the fields that keyboard and mouse events share.
t_Event baseEvent(int64_t kind, uint8_t n, uint64_t m) {
    t_Event e;
    e.Kind = kind;
    // Moves flag bits 16 to 31 down to 0 to 15: Shift (bit 17) with Command (bit 20) gives 2 + 16
    // = 18.
    e.Mods = static_cast<int64_t>((m >> 16) & 0xFFFF);
    e.Window = n;
    e.Time = zel::absoluteMilliseconds();
    e.CapsLockPressed = m & kCapsLock;
    e.ShiftPressed = m & kShift;
    e.ControlPressed = m & kControl;
    e.OptionPressed = m & kOption;
    e.CommandPressed = m & kCommand;
    e.NumericPadPressed = m & kNumericPad;
    e.HelpPressed = m & kHelp;
    return e;
}

struct WindowAcceptance {
    bool initialized = false;
    bool ignoreEvents = false;
};

// Copies both flags under the guard, so callers can log and queue after it is released. A number
// above 7 never indexes WindowTable and comes back as not initialized.
WindowAcceptance acceptance(uint8_t n) {
    if (n > 7) return {};
    RuntimeGuard guard;
    return {WindowTable[n].Initialized, WindowTable[n].IgnoreEvents};
}

// Click position in the drawing area: -1 before it, -2 past it.
int64_t clickCoordinate(int64_t d, int64_t extent) {
    // With an extent of 640, -5 gives -1, 0 to 639 are kept and 640 gives -2.
    if (d < 0) return -1;
    if (d >= extent) return -2;
    return d;
}

}  // namespace

// Rewrites all six states from one flag word, so a key missing from m counts as released. Each
// store is atomic on its own; a reader on another thread may see a mix of old and new.
void viewFlagsChanged(uint64_t m) {
    CapsLockDown.store(m & kCapsLock);
    ShiftDown.store(m & kShift);
    ControlDown.store(m & kControl);
    OptionDown.store(m & kOption);
    CommandDown.store(m & kCommand);
    FunctionDown.store(m & kFunction);
}

void viewKeyDown(uint8_t n, const KeyInput& key) {
    // WindowTable is not consulted before MemoryReady is set. The live key state below is updated
    // regardless, even for a window that ignores events.
    if (MemoryReady.load()) {
        const WindowAcceptance a = acceptance(n);
        if (!a.initialized)
            zel::logLine("viewKeyDown: Graphic window (" + std::to_string(n) + ") not initialized.");
        else if (!a.ignoreEvents)
            t_KeyEventHandler(n, key);
    }
    KeyDown.store(true);
}

void viewKeyUp() { KeyDown.store(false); }

void viewMouseDown(uint8_t n, const MouseInput& mouse, bool secondary) {
    if (MemoryReady.load()) {
        const WindowAcceptance a = acceptance(n);
        if (!a.initialized)
            zel::logLine("viewMouseDown: Graphic window (" + std::to_string(n) + ") not initialized.");
        else if (!a.ignoreEvents)
            t_MouseEventHandler(n, mouse, mouse.X, mouse.Y);
    }
    // Both flags are written, so a press of one button clears the other's state.
    LeftButtonDown.store(!secondary);
    RightButtonDown.store(secondary);
}

void viewMouseUp() {
    LeftButtonDown.store(false);
    RightButtonDown.store(false);
}

void t_KeyEventHandler(uint8_t n, const KeyInput& key) {
    // Keeps the low 16 bits, so k is always 0 to 65535; a key code of -1 becomes 65535.
    const auto k = static_cast<int64_t>(static_cast<uint16_t>(key.KeyCode));
    const char32_t s = zel::events::FirstCodePoint(key.Characters);
    const uint64_t m = key.ModifierFlags;
    t_Event e = baseEvent(kKeyboardEvent, n, m);
    // Done before translation, so keys that end in a redirect or in no event still refresh the
    // live modifier state.
    viewFlagsChanged(m);

    const KeyTranslation t = zel::events::TranslateKey(k, s, m);
    // A redirect key is used up here: it changes the window's output mode and never reaches the
    // queue or the direct sender.
    if (t.Result == KeyTranslation::Outcome::Redirect) {
        if (n <= 7) {
            RuntimeGuard guard;
            WindowTable[n].TextRedirectOutput = t.RedirectMode;
        }
        return;
    }
    if (t.Result == KeyTranslation::Outcome::NoEvent) return;

    e.Index = k;
    e.Description = key.Characters;
    e.Value = t.Value;
    e.FnPressed = m & kFunction;
    e.CursorKeyPressed = t.CursorKey;
    e.FunctionKeyPressed = t.FunctionKey;
    e.NumLockOn = key.NumLock;
    // Only this thread appends keys, so a queue found empty stays so until
    // the key is sent; a pause needs a control-S queued first.
    const DirectKeySend send = directKeySend.load();
    // The order matters: the pause key is always queued, and send comes last because it acts on
    // the key. It runs after withEvents has released the queue's lock. If it returns false, e is
    // still intact and is appended below.
    if (send && e.Value != kPauseKeyValue && KeyEventQueue.withEvents([](auto& events) { return events.empty(); }) &&
        !OutputHeldOnKey() && send(e))
        return;
    KeyEventQueue.append(std::move(e));
}

void InstallDirectKeySend(DirectKeySend send) { directKeySend.store(send); }

void t_MouseEventHandler(uint8_t n, const MouseInput& mouse, double x, double y) {
    // Views pass any double; clip so the window arithmetic cannot overflow.
    const int64_t ix = zel::toInt64(x);
    const int64_t iy = zel::toInt64(y);
    const uint64_t m = mouse.ModifierFlags;
    std::string description;
    // -3 stays in the log line when the press could not be placed in a window, distinct from the
    // -1 and -2 of a click outside the drawing area.
    int64_t clickX = -3, clickY = -3;

    if (n > 7) {
        zel::logLine("t_MouseEventHandler: Unknown window, AbsX = " + std::to_string(ix) +
                     ", AbsY = " + std::to_string(iy));
    } else {
        const zel::windows::WindowSnapshot w = zel::windows::SnapshotWindow(n);
        if (!w.usable()) {
            zel::logLine("t_MouseEventHandler: Window #" + std::to_string(n) + " not initialized.");
        } else {
            clickX = clickCoordinate(zel::satSub(ix, w.BorderWidth), w.Width);
            // Turns a height measured from the bottom into a row from the top. With Height 400 and
            // BorderHeight 4, iy 404 gives row 0, iy 5 gives 399, iy 4 gives -2 and iy 405 gives
            // -1.
            clickY = clickCoordinate(zel::satAdd(zel::satSub(w.Height, iy), w.BorderHeight), w.Height);
            t_Event e = baseEvent(kMouseEvent, n, m);
            e.Index = mouse.PressedButtons;
            e.WindowX = ix;
            e.WindowY = iy;
            e.ClickX = clickX;
            e.ClickY = clickY;
            e.FunctionKeyPressed = m & kFunction;
            MouseEventQueue.append(std::move(e));
            description = "Graphic #" + std::to_string(n);
        }
    }

    // Reached by refused presses too, with an empty description; the worker below is started for
    // them as well, so a handler run does not prove that an event was queued.
    zel::logLine("t_MouseEventHandler: " + description + " window, X = " + std::to_string(clickX) +
                 ", Y = " + std::to_string(clickY));
    // MouseEventPending was set by the append, under the queue's lock; a
    // refused press leaves it following the queue.
    zel::startbackgroundprocess(t_EventMouse);
    zel::logLine("t_MouseEventHandler: Calling program mouse handler asynchronously.");
}

// The handler receives no arguments; an accepted press is already in MouseEventQueue by the time
// this is started. Threads numbered below 3 keep their names.
void t_EventMouse() {
    if (zel::currentThreadNumber() >= 3) zel::nameCurrentThread("t_EventMouse");
    ProgramMouseHandler();
}

int64_t t_NextKeyEvent() {
    // A cheap test that avoids the lock when nothing is queued. The result of takeOldest still
    // decides, since the flag is read outside the lock. Either way of returning -1 leaves
    // CurrentEvent as it was.
    if (!KeyEventPending.load()) return -1;
    std::optional<t_Event> e = KeyEventQueue.takeOldest();
    if (!e) return -1;
    CurrentEvent = std::move(*e);
    return CurrentEvent.Value;
}

namespace zel::events {
// Clearing the queues also resets their pending flags. An installed direct sender stays in place.
void ResetEventsForTests() {
    KeyEventQueue.clear();
    MouseEventQueue.clear();
    CurrentEvent = t_Event{};
    for (auto* flag : {&KeyDown, &LeftButtonDown, &RightButtonDown, &CapsLockDown, &ShiftDown, &ControlDown,
                       &OptionDown, &CommandDown, &FunctionDown})
        flag->store(false);
    ProgramMouseHandler.set({});
}
}  // namespace zel::events
