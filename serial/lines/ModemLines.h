// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Access to a device's modem-control lines. The system driver uses
// TIOCMGET/TIOCMSET; tests install a scripted one to play a device with lines.
#include <functional>
#include <memory>

// The line bits (the values of TIOCM_*).
enum : int {
    TamModemLineDTR = 0x002,
    TamModemLineRTS = 0x004,
    TamModemLineCTS = 0x020,
    TamModemLineDCD = 0x040,
    TamModemLineDSR = 0x100,
};

class TamModemLineDriver {
public:
    virtual ~TamModemLineDriver() = default;
    // Both return 0 or the errno of the failure. Called from any thread.
    virtual int getModemLines(int fd, int& bits) = 0;
    virtual int setModemLines(int fd, int bits) = 0;
};

std::shared_ptr<TamModemLineDriver> TamSystemModemLineDriver();

// Main thread: run after an open port's modem lines were seen to change, so
// that a window showing them follows without polling. One hook for the
// process; an empty one removes it.
void TamSetModemLinesChangedHook(std::function<void()> hook);
void TamModemLinesChanged();
