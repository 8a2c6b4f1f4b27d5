// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/MenuReactions.h"

#include "platform/Log.h"
#include "program/TerminalWindow.h"
#include "render/Graphics.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <array>
#include <string_view>

using zel::windows::SystemBeep;

namespace {

// Reacts to the items of the file menu on the program thread. ProgramMenuStep takes one queued
// event per call, MenuReactions looks its item title up in a table, and the matching function acts
// on the serial line or on one of the two windows.
constexpr uint8_t kTerminalWindow = 0;
constexpr uint8_t kGraphicsWindow = 1;

void resetLine() {
    if (SerialConnection.connected())
        s_SerialPortReset();
    else
        SystemBeep();
}

void sendBreak() {
    if (SerialConnection.connected())
        zel::serial::SendBreak();
    else
        SystemBeep();
}

void clearGraphicsWindow() { g_ClearScreen(kGraphicsWindow, 0, -1); }

struct Reaction {
    std::string_view item;
    void (*react)();
};

// Items are matched by their exact title, so a label changed in the menu but not in its constant
// no longer triggers anything.
constexpr std::array<Reaction, 4> kReactions = {{
    {kResetItem, resetLine},
    {kBreakItem, sendBreak},
    {kClearGraphicsItem, clearGraphicsWindow},
    {kClearTerminalItem, ClearTerminalWindow},
}};

}  // namespace

bool ProgramMenuStep() {
    // CurrentMenuEvent is used only after a successful take. If the take fails despite the pending
    // flag, the pass does not count as menu work.
    if (!MenuEventPending || !zel::events::TakeMenuEvent()) return false;
    MenuReactions(CurrentMenuEvent);
    return true;
}

void MenuReactions(const t_MenuEvent& event) {
    zel::logLine("Titel = '" + event.MenuTitle + "'");
    // An event from another menu is still used up: it is logged, and ProgramMenuStep reports it as
    // taken.
    if (event.MenuTitle != kFileMenuTitle) return;
    for (const Reaction& r : kReactions)
        if (event.ItemTitle == r.item) return r.react();
}

void ClearTerminalWindow() {
    s_SerialBufferFlush();
    const bool cursor = SerialConnection.CursorDuringOutput;
    if (cursor) t_CursorOff(kTerminalWindow);
    const uint8_t w = TerminalWindow();
    t_DisplayMode(w, 0);
    t_Normal(w);
    s_SerialApplyColors();
    t_Print(w, std::span<const uint8_t>(SerialReceiveBuffer.contents()));
    t_Color(w, SerialConnection.FontColor, SerialConnection.BackgroundColor);
    t_CursorHome(kTerminalWindow);
    t_ClearEndOfWindow(kTerminalWindow);
    // Flushed a second time because bytes can arrive from the main thread while the window is
    // being cleared.
    s_SerialBufferFlush();
    if (SerialConnection.CursorDuringOutput) t_CursorOn(kTerminalWindow);
}
