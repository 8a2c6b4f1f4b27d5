// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/MenuEvents.h"

#include "events/MenuEventCount.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Threads.h"
#include "platform/Time.h"
#include "runtime/windows/Geometry.h"

// Turns a chosen menu item into an event and decides who reacts to it. t_MenuEventHandler runs the
// built-in action if MenuActionTable has the item's tag and otherwise starts the program's hook in
// the background; the event is queued in both cases. TakeMenuEvent later moves the oldest event
// into CurrentMenuEvent.
zel::events::BuiltInActions MenuActionTable;
std::atomic<bool> MenuEventPending{false};
EventQueue<t_MenuEvent> MenuEventQueue{MenuEventPending, EventQueue<t_MenuEvent>::Wakes::Program};
t_MenuEvent CurrentMenuEvent;
ProgramHandler ProgramMenuHandler;
ProgramHandler WindowActionHandler{[] { zel::windows::SystemBeep(); }};

namespace zel::events {
void BuiltInActions::append(t_MenuAction entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

void BuiltInActions::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::optional<t_MenuAction> BuiltInActions::find(int64_t tag) const {
    // Items with a role have tag 0, and so has an entry whose Tag was never set; without this test
    // the two would match.
    if (tag == 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (const t_MenuAction& e : entries_)
        if (e.Tag == tag) return e;
    return std::nullopt;
}

// If no entry has the tag, for instance after clear(), nothing is stored.
void BuiltInActions::storeFile(int64_t tag, const std::string& fileName, const std::string& filePath) {
    std::lock_guard lock(mutex_);
    for (t_MenuAction& e : entries_) {
        if (e.Tag != tag) continue;
        e.FileName = fileName;
        e.FilePath = filePath;
        return;
    }
}

std::vector<t_MenuAction> BuiltInActions::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}
}  // namespace zel::events

namespace {

// The code point of the first character of a UTF-8 string, 0 if empty.
int64_t firstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    // Reads past the end give 0, so a cut-off sequence stays within the string.
    const auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = b(0);
    if (c < 0x80) return c;
    if (c >= 0xF0) return (c & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    if (c >= 0xE0) return (c & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    // For the bytes C3 A9 this is 3 << 6 | 0x29 = 233. A lone continuation byte falls through and
    // is returned unchanged.
    if (c >= 0xC0) return (c & 0x1F) << 6 | (b(1) & 0x3F);
    return c;
}

t_MenuEvent eventOf(const zel::MenuSelection& s) {
    // The default event has Kind 0, so the handler skips the table but still queues it and starts
    // the hook.
    if (!s.InMenu) return t_MenuEvent{};
    t_MenuEvent e;
    e.Kind = kMenuEvent;
    e.MenuTitle = s.MenuTitle;
    e.ItemTitle = s.Item.Title;
    e.ItemKeyChar = s.Item.KeyEquivalent;
    e.ItemKeyMods = s.Item.KeyModifiers;
    e.ItemKeyAsc = firstCodePoint(s.Item.KeyEquivalent);
    e.ItemAction = s.Item.Tag;
    e.Time = zel::absoluteMilliseconds();
    return e;
}

}  // namespace

void t_MenuEventHandler(const zel::MenuSelection& selection) {
    t_MenuEvent event = eventOf(selection);
    bool runProgramHandler = true;
    if (event.Kind == kMenuEvent) {
        if (std::optional<t_MenuAction> entry = MenuActionTable.find(event.ItemAction)) {
            runProgramHandler = false;
            zel::events::RunMenuAction(entry->Action, entry->Tag);
        }
    }
    // Queued only after a built-in action has finished, but before the hook is started.
    MenuEventQueue.append(std::move(event));
    if (runProgramHandler) zel::startbackgroundprocess(t_EventMenu);
}

void t_EventMenu() {
    if (zel::currentThreadNumber() >= 3) zel::nameCurrentThread("t_EventMenu");
    ProgramMenuHandler();
}

namespace zel::events {
bool TakeMenuEvent() {
    if (!MenuEventPending.load()) return false;
    std::optional<t_MenuEvent> e = MenuEventQueue.takeOldest();
    // The flag and the queue are read separately, so the queue may be empty despite the flag.
    if (!e) return false;
    CurrentMenuEvent = std::move(*e);
    return true;
}

void ResetMenusForTests() {
    MenuEventQueue.clear();
    MenuActionTable.clear();
    CurrentMenuEvent = t_MenuEvent{};
    ProgramMenuHandler.set({});
    WindowActionHandler.set([] { windows::SystemBeep(); });
}
}  // namespace zel::events
