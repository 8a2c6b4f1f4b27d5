// SPDX-License-Identifier: GPL-3.0-or-later
// A second way out to the device for a program that writes to the line
// itself: a file of its own (its blocking mode is not the port's), opened on
// the same device while the port holds it. Our own writes and reads are
// untouched.
#include "serial/device/TamSerialPortState.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

int TamSerialPort::openOutputForProgram() {
    State& s = *state_;
    if (s.network || s.gatingWanted()) return -1;
    std::shared_lock io(s.ioMutex, std::defer_lock);
    if (!s.lockForUse(io)) return -1;
    const int descriptor = s.fd.load();
    // The same device, whatever node it was opened by. Exclusive use keeps
    // every other opener out, so it is lifted for this one open; our lock
    // (flock) holds throughout.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    ::ioctl(descriptor, TIOCNXCL);
    const int output = ::open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ::ioctl(descriptor, TIOCEXCL);
    if (output < 0) return -1;
    const int flags = ::fcntl(output, F_GETFL);
    if (flags < 0 || ::fcntl(output, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(output);
        return -1;
    }
    return output;
}
