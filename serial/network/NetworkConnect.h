// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the TCP connection of a network port: resolves the host, tries its
// addresses in turn, and gives up after the connect time-out. Blocks the
// calling thread (never the main thread) but looks at `cancelled` often, so
// that a close does not wait for the time-out.
#include "serial/network/NetworkAddress.h"

#include <chrono>
#include <functional>

namespace zel::net {

inline constexpr std::chrono::milliseconds kConnectTimeout{5000};

struct Connection {
    int descriptor = -1;  // connected, non-blocking, close-on-exec
    int error = 0;        // errno; EHOSTUNREACH for a host that does not resolve
};

Connection ConnectTo(const NetworkAddress& address, const std::function<bool()>& cancelled,
                     std::chrono::milliseconds timeout = kConnectTimeout);

}  // namespace zel::net
