// SPDX-License-Identifier: GPL-3.0-or-later
// termios2 lives in <asm/termbits.h>, which must not meet <termios.h>.
#include "serial/device/Termios2.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace zel::serial {
namespace {

static_assert(sizeof(termios2) <= sizeof(SavedAttributes::bytes));

int get(int fd, termios2& t) { return ioctl(fd, TCGETS2, &t) < 0 ? errno : 0; }
int set(int fd, const termios2& t, unsigned long request = TCSETS2) { return ioctl(fd, request, &t) < 0 ? errno : 0; }

// What cfmakeraw does.
void makeRaw(termios2& t) {
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
}

constexpr unsigned char kXon = 0x11, kXoff = 0x13;

tcflag_t characterSize(unsigned dataBits) {
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// Mark and space are a fixed parity bit (CMSPAR): PARODD picks mark.
tcflag_t parityBits(unsigned parity) {
    constexpr tcflag_t kParities[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD, PARENB | CMSPAR};
    return parity < std::size(kParities) ? kParities[parity] : 0;
}

}  // namespace

int readAttributes(int fd, SavedAttributes& saved) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    std::memcpy(saved.bytes, &t, sizeof t);
    saved.valid = true;
    return 0;
}

int restoreAttributes(int fd, const SavedAttributes& saved, bool drain) {
    if (!saved.valid) return 0;
    termios2 t{};
    std::memcpy(&t, saved.bytes, sizeof t);
    return set(fd, t, drain ? TCSETSW2 : TCSETS2);
}

void clearHangUpOnClose(SavedAttributes& saved) {
    if (!saved.valid) return;
    termios2 t{};
    std::memcpy(&t, saved.bytes, sizeof t);
    t.c_cflag &= ~HUPCL;
    std::memcpy(saved.bytes, &t, sizeof t);
}

int applyLineSettings(int fd, const LineSettings& s) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    makeRaw(t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 2;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR);
    t.c_cflag |= characterSize(s.dataBits) | parityBits(s.parity);
    if (s.numberOfStopBits > 1)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~CSTOPB;
    if (s.echo)
        t.c_lflag |= ECHO;
    else
        t.c_lflag &= ~ECHO;
    // DTR/DSR and DCD flow control have no termios bits on Linux; the port
    // gates its own writes for them.
    if (s.rtsCtsFlowControl)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~CRTSCTS;
    // XON and XOFF both ways; any other byte must not restart output, or a
    // stray byte would undo the far end's XOFF.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.xonXoffFlowControl) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = kXon;
        t.c_cc[VSTOP] = kXoff;
    }
    t.c_cflag |= CREAD | CLOCAL;
    if (s.keepLinesOnClose)
        t.c_cflag &= ~HUPCL;
    else
        t.c_cflag |= HUPCL;
    t.c_lflag &= ~(ICANON | ISIG);
    // Any rate, standard or not, as BOTHER for both directions.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = s.baudRate;
    t.c_ospeed = s.baudRate;
    return set(fd, t);
}

int clearFlowControl(int fd) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    t.c_cflag &= ~CRTSCTS;
    // A far end's XOFF would hold the drain just as well.
    t.c_iflag &= ~(IXON | IXOFF);
    return set(fd, t);
}

int readLineSpeeds(int fd, uint32_t& inputSpeed, uint32_t& outputSpeed) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    inputSpeed = t.c_ispeed;
    outputSpeed = t.c_ospeed;
    return 0;
}

}  // namespace zel::serial
