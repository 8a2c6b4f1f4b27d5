// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/MainProgram.h"

#include "auxwindows/Printer.h"
#include "events/InputEvents.h"
#include "files/FileRecords.h"
#include "platform/ProgramWake.h"
#include "platform/Translate.h"
#include "program/Banner.h"
#include "program/KeyHandling.h"
#include "program/MenuReactions.h"
#include "program/PreferencesPlace.h"
#include "program/ProgramInfo.h"
#include "program/TerminalWindow.h"
#include "render/FontLoader.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <mutex>
#include <span>
#include <vector>

using zel::emulation::KeyKind;
using zel::program::PassResult;

namespace {

// Brings the terminal up on the program thread and then runs its endless loop. ProgramStartup
// creates the windows, sets the library path and start colours, and finally releases whoever
// waited for the start. Each ProgramPass then takes a pending key to HandleKey, or else prints
// received bytes, and in both cases offers the menus a step. A pass without work leads into a wait
// on the program's wake-up. Other threads meet this code through the started flag, the waiter list
// behind its mutex, and the idle pass counter.
constexpr uint8_t kTerminalWindow = 0;
constexpr uint8_t kGraphicsWindow = 1;
constexpr int64_t kTerminalDepth = 24, kTerminalColumns = 80, kTerminalRows = 25, kTerminalBorder = 16;
constexpr int64_t kGraphicsDepth = 4, kGraphicsWidth = 640, kGraphicsHeight = 400, kGraphicsBorder = 16;
constexpr int64_t kPreferencesHeight = 355;
constexpr uint8_t kLibraryKind = 6;
constexpr int64_t kStartFontColour = 12;  // "Grün" until a port is opened
constexpr int64_t kStartBackground = 0;

std::atomic<bool> started{false};
// Who waits for the start-up; guarded so that none is missed or run twice.
std::mutex startedMutex;
std::vector<std::function<void()>> startedWaiters;

// Setting the flag and taking the list happen under one lock, so a callback is either in the
// swapped list or sees started as true. The callbacks run after the lock is released: one that
// calls WhenProgramStarted itself would otherwise block on the mutex this thread holds.
void markStarted() {
    std::vector<std::function<void()>> waiters;
    {
        std::lock_guard lock(startedMutex);
        started = true;
        waiters.swap(startedWaiters);
    }
    for (auto& fn : waiters) fn();
}
std::atomic<uint64_t> idlePasses{0};

void printReceived(const std::vector<uint8_t>& bytes) {
    const uint8_t w = TerminalWindow();
    if (SerialConnection.CursorDuringOutput) t_CursorOff(w);
    t_Print(w, std::span<const uint8_t>(bytes));
    if (SerialConnection.CursorDuringOutput) t_CursorOn(w);
}

}  // namespace

void ProgramStartup() {
    zel::program::ProgramIdentity info;
    info.ProgramVersion = kTerminalVersion;
    info.ProgramName = kTerminalName;
    info.ProgramKind = zel::translate("MainProgram", kTerminalKind);
    info.ProgramNotice = zel::translate("MainProgram", kTerminalNotice);
    SetProgramInfo(info);

    t_InitWindow(kTerminalWindow, kTerminalDepth, kTerminalColumns, kTerminalRows, kTerminalBorder, kTerminalFontName);
    t_InitWindow(kGraphicsWindow, kGraphicsDepth, true, kGraphicsWidth, kGraphicsHeight, kGraphicsBorder,
                 kGraphicsBorder, EmptyFont, true);
    const uint8_t w = TerminalWindow();
    t_ColorBorder(w, 0);
    t_WindowTitle(kTerminalWindow, info.ProgramName + " " + info.ProgramNotice);
    PrintProgramBanner(w);
    t_Cr(w);
    t_CursorOn(w);
    t_WindowCenter(kTerminalWindow);
    t_WindowFront(kTerminalWindow);
    // The serial settings are what a user looks for next, beside the
    // terminal window, never over it; choosing the port comes first, so the
    // connection window is in front.
    t_WindowSize(zel::kPreferencesWindow, -1, -1, -1, kPreferencesHeight);
    // Comes after the height is set, because the search for room beside the terminal reads the
    // window's current frame.
    ShowPreferencesBesideTerminal(kTerminalWindow, zel::kPreferencesWindow);
    t_WindowFront(zel::kMainWindow);
    p_InitPrinter();
    FileTable = zel::files::FileSlots{};
    SetLibraryPath(kLibraryKind);
    if (!PrinterAutoUpdateRunning) zel::auxwindows::StartPrinterWorker();
    SerialConnection.FontColor = kStartFontColour;
    SerialConnection.BackgroundColor = kStartBackground;
    // From now on a key with nothing before it skips the hop to this thread.
    InstallDirectKeySend(SendKeyAtOnce);
    // Stays last: callbacks run right here, and RunReplay polls the flag before it looks at window
    // 0.
    markStarted();
}

// A handled key skips the printing, so keys already queued go out ahead of a flood of received
// text. A key event with value -1 is not handled and lets the text have its turn, yet it still
// sets keyTaken, so another pass follows without a wait.
PassResult ProgramPass() {
    PassResult pass;
    bool keyHandled = false;
    if (KeyEventPending) {
        const int64_t value = t_NextKeyEvent();
        pass.keyTaken = true;
        pass.keyValue = value;
        if (value != -1) {
            HandleKey(value, KeyKindOf(CurrentEvent));
            keyHandled = true;
        }
    }
    if (!keyHandled) {
        const std::vector<uint8_t> bytes = s_GetSerialBufferText();
        if (bytes.empty()) {
            // Counts passes that found the receive buffer empty, even if a menu event is taken
            // further down. RunReplay waits for this number to rise to know that the last print is
            // over.
            ++idlePasses;
        } else {
            printReceived(bytes);
            pass.printed = bytes.size();
        }
    }
    pass.menuTaken = ProgramMenuStep();
    return pass;
}

bool ProgramPassFoundWork(const PassResult& pass) { return pass.keyTaken || pass.printed > 0 || pass.menuTaken; }

void ProgramIdleWait(uint64_t seen, const std::atomic<bool>* stop) { zel::ProgramWake().waitPast(seen, stop); }

void RunProgramLoop(const std::atomic<bool>* stop) {
    while (!stop || !*stop) {
        // Noted before looking for work: whatever arrives from here on ends the wait.
        const uint64_t seen = zel::ProgramWake().generation();
        if (!ProgramPassFoundWork(ProgramPass())) ProgramIdleWait(seen, stop);
    }
}

void StopProgramLoop(std::atomic<bool>& stop) {
    // The flag is set before the signal, so a loop woken by it finds stop already true.
    stop = true;
    zel::ProgramWake().signal();
}

void TerminalMainProgram() {
    ProgramStartup();
    RunProgramLoop(nullptr);
}

bool ProgramStarted() { return started; }

void WhenProgramStarted(std::function<void()> fn) {
    // An empty function is dropped here, since calling it later would throw on the program thread.
    if (!fn) return;
    {
        std::lock_guard lock(startedMutex);
        // Checked under the mutex that markStarted holds while it swaps the list, so nothing can
        // be added after the swap and then never run.
        if (!started) {
            startedWaiters.push_back(std::move(fn));
            return;
        }
    }
    fn();
}
uint64_t ProgramIdlePasses() { return idlePasses; }

void ResetMainProgramForTests() {
    InstallDirectKeySend(nullptr);
    {
        std::lock_guard lock(startedMutex);
        started = false;
        // Waiters still in the list are dropped without being run.
        startedWaiters.clear();
    }
    idlePasses = 0;
    ResetProgramInfoForTests();
}
