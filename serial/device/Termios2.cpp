// SPDX-License-Identifier: GPL-3.0-or-later
// termios2 lives in <asm/termbits.h>, which must not meet <termios.h>.
#include "serial/device/Termios2.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace zel::serial {
namespace {

// Both memcpy calls below move a whole termios2 through the byte array in SavedAttributes, so the
// record must fit in it.
static_assert(sizeof(termios2) <= sizeof(SavedAttributes::bytes));

// Both helpers return 0 or the errno, which callers pass on unchanged.
int get(int fd, termios2& t) { return ioctl(fd, TCGETS2, &t) < 0 ? errno : 0; }
int set(int fd, const termios2& t, unsigned long request = TCSETS2) { return ioctl(fd, request, &t) < 0 ? errno : 0; }

// What cfmakeraw does.
void makeRaw(termios2& t) {
    // With IXON off, the bytes 0x11 and 0x13 arrive as data instead of starting and stopping
    // output.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
}

}  // namespace

// On failure `saved` stays untouched, so a fresh record remains invalid and restoreAttributes
// skips it.
int readAttributes(int fd, SavedAttributes& saved) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    std::memcpy(saved.bytes, &t, sizeof t);
    saved.valid = true;
    return 0;
}

// With `drain` the call first waits for written output to be transmitted, which can block while
// the line is held; without it the change is immediate.
int restoreAttributes(int fd, const SavedAttributes& saved, bool drain) {
    if (!saved.valid) return 0;
    termios2 t{};
    std::memcpy(&t, saved.bytes, sizeof t);
    return set(fd, t, drain ? TCSETSW2 : TCSETS2);
}

// Changes the current settings rather than building new ones, so fields not set here keep their
// values.
int applyLineSettings(int fd, const LineSettings& s) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    makeRaw(t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 2;
    t.c_cflag &= ~CSIZE;
    t.c_cflag |= CS8;
    // 1 is odd, 2 is even, any other value means no parity.
    switch (s.parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2:
        t.c_cflag |= PARENB;
        t.c_cflag &= ~PARODD;
        break;
    default: t.c_cflag &= ~PARENB; break;
    }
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
    // CLOCAL keeps a dropped DCD from hanging up the terminal; HUPCL lowers the modem lines on the
    // last close.
    t.c_cflag |= CREAD | HUPCL | CLOCAL;
    t.c_lflag &= ~(ICANON | ISIG);
    // Any rate, standard or not, as BOTHER for both directions.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    // BOTHER makes the kernel take the number in c_ispeed and c_ospeed, so 250000 works without a
    // Bxxx constant.
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = s.baudRate;
    t.c_ospeed = s.baudRate;
    return set(fd, t);
}

int clearFlowControl(int fd) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    t.c_cflag &= ~CRTSCTS;
    return set(fd, t);
}

// On failure neither output is written.
int readLineSpeeds(int fd, uint32_t& inputSpeed, uint32_t& outputSpeed) {
    termios2 t{};
    if (int err = get(fd, t)) return err;
    inputSpeed = t.c_ispeed;
    outputSpeed = t.c_ospeed;
    return 0;
}

}  // namespace zel::serial
