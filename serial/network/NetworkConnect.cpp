// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/NetworkConnect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

namespace zel::net {

namespace {

using Clock = std::chrono::steady_clock;
// How often a waiting connect looks whether it was cancelled.
constexpr int kCancelCheckMs = 50;

// Resolves a host and tries its addresses one after another until one connects, the deadline
// passes or the caller cancels. ConnectTo owns the address list and tryOne makes a single attempt,
// handing out its descriptor even on failure, so that ConnectTo closes it. The addresses share one
// deadline, which starts after the name lookup; neither the time-out nor the cancel check
// interrupts that lookup.
struct AddressListFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

int tryOne(const addrinfo& a, int& descriptor, Clock::time_point deadline, const std::function<bool()>& cancelled) {
    descriptor = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (descriptor < 0) return errno;
    // 0 means closed to the port; keep the connection on another number.
    if (descriptor == 0) {
        // The copy gets the lowest free number from 1 up. Close-on-exec has to be asked for again,
        // while the non-blocking mode is shared by both descriptors.
        const int moved = ::fcntl(0, F_DUPFD_CLOEXEC, 1);
        ::close(0);
        descriptor = moved;
        if (descriptor < 0) return errno;
    }
    // Keys go out at once, not gathered by Nagle's algorithm.
    const int one = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(descriptor, a.ai_addr, a.ai_addrlen) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    for (;;) {
        if (cancelled && cancelled()) return ECANCELED;
        // Rounded up, so that a remaining 0.4 ms counts as 1 ms and not as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return ETIMEDOUT;
        pollfd p = {descriptor, POLLOUT, 0};
        // With 120 ms left the waits are 50, 50 and 20 ms, with a look at cancelled before each.
        const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kCancelCheckMs)));
        if (r < 0 && errno != EINTR) return errno;
        if (r > 0) break;
    }
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
    return err;
}

}  // namespace

Connection ConnectTo(const NetworkAddress& address, const std::function<bool()>& cancelled,
                     std::chrono::milliseconds timeout) {
    Connection result;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address.port);
    const int r = ::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
    if (r != 0) {
        // errno belongs to the lookup only when the result is EAI_SYSTEM.
        result.error = r == EAI_SYSTEM && errno ? errno : EHOSTUNREACH;
        return result;
    }
    std::unique_ptr<addrinfo, AddressListFree> list(found);
    const auto deadline = Clock::now() + std::max(timeout, std::chrono::milliseconds(0));
    result.error = EHOSTUNREACH;
    for (const addrinfo* a = list.get(); a; a = a->ai_next) {
        int descriptor = -1;
        const int err = tryOne(*a, descriptor, deadline, cancelled);
        if (err == 0) {
            result.descriptor = descriptor;
            result.error = 0;
            return result;
        }
        if (descriptor >= 0) ::close(descriptor);
        result.error = err;
        // Cancelling and the shared deadline concern the remaining addresses too. After another
        // error, such as a refusal, the next address is tried, and the last error is the one
        // returned.
        if (err == ECANCELED || err == ETIMEDOUT) break;
    }
    return result;
}

}  // namespace zel::net
