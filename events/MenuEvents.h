// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menu selections: the menu-action table, the menu event queue, the handler
// that every menu item reaches, and the program's menu hook.
//
// t_MenuEventHandler runs on the main thread; the queue is appended there
// and drained by the program thread (TakeMenuEvent).
#include "events/EventQueue.h"
#include "events/ProgramHandler.h"
#include "platform/MenuModel.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int64_t kMenuEvent = 3;

struct t_MenuAction {
    int64_t Tag = 0;
    int64_t Action = 0;
    std::string Title;
    std::string Note;
    std::string FileName;
    std::string FileTypes;
    std::string FilePath;
    bool operator==(const t_MenuAction&) const = default;
};

struct t_MenuEvent {
    int64_t Kind = 0;
    std::string MenuTitle;
    std::string ItemTitle;
    std::string ItemKeyChar;
    uint64_t ItemKeyMods = 0;
    int64_t ItemKeyAsc = 0;
    int64_t ItemAction = 0;
    int64_t Time = 0;
    bool operator==(const t_MenuEvent&) const = default;
};

namespace zel::events {
// The built-in actions by item tag; the first entry with a tag wins. Read on
// the main thread, filled at start-up on the program thread, so it locks itself.
class BuiltInActions {
public:
    void append(t_MenuAction entry);
    void clear();
    std::optional<t_MenuAction> find(int64_t tag) const;  // tag 0 never matches
    // Stores the chosen file of a panel action in the first entry with the tag.
    void storeFile(int64_t tag, const std::string& fileName, const std::string& filePath);
    std::vector<t_MenuAction> entries() const;

private:
    mutable std::mutex mutex_;
    std::vector<t_MenuAction> entries_;
};
}  // namespace zel::events

extern zel::events::BuiltInActions MenuActionTable;
extern std::atomic<bool> MenuEventPending;
extern EventQueue<t_MenuEvent> MenuEventQueue;
// The menu event most recently taken. Program thread only.
extern t_MenuEvent CurrentMenuEvent;
// Run by t_EventMenu on a background worker; does nothing in this system.
extern ProgramHandler ProgramMenuHandler;
// Run by action 113; the system beep in this system.
extern ProgramHandler WindowActionHandler;

// Main thread: a chosen menu item.
void t_MenuEventHandler(const zel::MenuSelection& selection);
// Background worker started after a selection without a built-in action.
void t_EventMenu();

namespace zel::events {
// Program thread: moves the oldest menu event into CurrentMenuEvent; false when none is queued.
bool TakeMenuEvent();

// The front window's number: the application's main window, 255 for none. Main thread.
uint8_t FrontWindow();
// Carries out built-in action `action` (main thread). Actions 100 and 101
// store their result in the entry with `tag`.
void RunMenuAction(int64_t action, int64_t tag);

// Characters 127 to 160 of a program window's text as the screen shows them.
std::string DisplayCharacters(std::string_view utf8);

// The text a copy of program window n takes: its selection while one is shown,
// else its whole screen; LF line ends, lines without trailing blanks, the
// characters as the screen shows them. Main thread.
std::string WindowCopyText(uint8_t n);
// Only the shown selection's text; empty when there is none.
std::string SelectionCopyText(uint8_t n);

// Empties the queue and resets the state and hooks (tests only).
void ResetMenusForTests();
}  // namespace zel::events
