// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/lines/ModemLines.h"

#include <mutex>

#include <sys/ioctl.h>

#include <cerrno>

// Reads and sets modem lines by ioctl and keeps one process-wide hook for line changes. The driver
// hands its bits to the kernel untranslated, so the build must stop when a constant differs from
// its TIOCM value.
static_assert(TamModemLineDTR == TIOCM_DTR && TamModemLineRTS == TIOCM_RTS && TamModemLineCTS == TIOCM_CTS &&
              TamModemLineDCD == TIOCM_CAR && TamModemLineDSR == TIOCM_DSR);

namespace {

class SystemModemLineDriver : public TamModemLineDriver {
public:
    int getModemLines(int fd, int& bits) override { return ioctl(fd, TIOCMGET, &bits) < 0 ? errno : 0; }
    // TIOCMSET sets DTR and RTS together, so to change one, start from the bits read: 0x006
    // without DTR is 0x004.
    int setModemLines(int fd, int bits) override { return ioctl(fd, TIOCMSET, &bits) < 0 ? errno : 0; }
};

}  // namespace

std::shared_ptr<TamModemLineDriver> TamSystemModemLineDriver() {
    static auto driver = std::make_shared<SystemModemLineDriver>();
    return driver;
}

namespace {
// Never destroyed: a window may let go of its hook during process exit.
std::mutex& hookMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::function<void()>& hookSlot() {
    static auto* hook = new std::function<void()>;
    return *hook;
}
}  // namespace

void TamSetModemLinesChangedHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex());
    hookSlot() = std::move(hook);
}

void TamModemLinesChanged() {
    std::function<void()> hook;
    {
        std::lock_guard lock(hookMutex());
        // The copy runs unlocked, so a hook may itself replace the hook without a deadlock.
        hook = hookSlot();
    }
    if (hook) hook();
}
