// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/demo/DemoMachine.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

std::unique_ptr<DemoMachine> DemoMachine::start(std::function<DemoSettings()> settings) {
    std::unique_ptr<DemoMachine> m(new DemoMachine);
    m->master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // On an early return the destructor closes what was opened so far; descriptors still at -1 are
    // skipped.
    if (m->master_ < 0 || ::grantpt(m->master_) != 0 || ::unlockpt(m->master_) != 0) return nullptr;
    char name[128];
    if (::ptsname_r(m->master_, name, sizeof name) != 0) return nullptr;
    m->node_ = name;
    m->slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m->slave_ < 0) return nullptr;
    // Raw from the start: the greeting must not be echoed back before the port sets the line up.
    termios t{};
    if (::tcgetattr(m->slave_, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m->slave_, TCSANOW, &t);
    }
    m->stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m->stopFd_ < 0) return nullptr;
    DemoMachine* self = m.get();
    // Started last, because run() uses `master_` and `stopFd_` from its first moment.
    m->thread_ = std::thread([self, settings = std::move(settings)]() mutable { self->run(std::move(settings)); });
    return m;
}

DemoMachine::~DemoMachine() {
    // The thread must have ended before its descriptors are closed.
    stop();
    for (int fd : {master_, slave_, stopFd_})
        if (fd >= 0) ::close(fd);
}

void DemoMachine::stop() {
    // A second call, such as the destructor's after an explicit stop, finds no joinable thread and
    // returns.
    if (!thread_.joinable()) return;
    uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);
    thread_.join();
}

bool DemoMachine::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        // The terminal has not taken the last bytes yet: wait for room or the stop.
        pollfd p[2] = {{master_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) return false;
        // The event is left unread, so it stays readable and the poll in run() sees the same stop
        // after this one.
        if (p[1].revents & POLLIN) return false;
    }
    return true;
}

void DemoMachine::run(std::function<DemoSettings()> settings) {
    DemoSession session([this](std::string_view bytes) { return writeAll(bytes); }, std::move(settings));
    session.greet();
    char buffer[256];
    for (;;) {
        pollfd p[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents & POLLIN) return;
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0)
                session.receive(std::string_view(buffer, static_cast<size_t>(n)));
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
        } else if (p[0].revents & (POLLERR | POLLHUP)) {
            // Nobody at the other end for now; the held slave keeps this rare.
            pollfd s{stopFd_, POLLIN, 0};
            ::poll(&s, 1, 50);
        }
    }
}
