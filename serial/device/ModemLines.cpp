/*
 * Reads and sets a serial port's modem lines through ioctl, behind one driver object shared by all
 * callers.
 */
#include "serial/device/ModemLines.h"

#include <sys/ioctl.h>

#include <cerrno>

// The bits go to the kernel unconverted, so the values must agree.
static_assert(TamModemLineDTR == TIOCM_DTR && TamModemLineRTS == TIOCM_RTS && TamModemLineCTS == TIOCM_CTS &&
              TamModemLineDCD == TIOCM_CAR && TamModemLineDSR == TIOCM_DSR);

namespace {

class SystemModemLineDriver : public TamModemLineDriver {
public:
    int getModemLines(int fd, int& bits) override { return ioctl(fd, TIOCMGET, &bits) < 0 ? errno : 0; }
    // TIOCMSET replaces the whole set of lines: to change one, read the others first.
    int setModemLines(int fd, int bits) override { return ioctl(fd, TIOCMSET, &bits) < 0 ? errno : 0; }
};

} // namespace

std::shared_ptr<TamModemLineDriver> TamSystemModemLineDriver() {
    static auto driver = std::make_shared<SystemModemLineDriver>();
    return driver;
}
