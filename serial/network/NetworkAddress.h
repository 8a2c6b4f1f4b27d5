// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of network ports: rfc2217://HOST:PORT (Telnet with the COM port
// control option) and tcp://HOST:PORT (the bytes as they are). HOST is a
// host name, an IPv4 address or an IPv6 address in brackets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::net {

enum class NetworkKind : uint8_t { Rfc2217, RawTcp };

struct NetworkAddress {
    NetworkKind kind = NetworkKind::Rfc2217;
    std::string host;  // without brackets
    uint16_t port = 0;
    // The canonical name: the scheme in lower case, IPv6 in brackets.
    std::string url() const;
    bool operator==(const NetworkAddress&) const = default;
};

// nullopt for anything that is not a well-formed network port name.
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view text);
// Whether the text starts like a network port name (and so is no device path).
bool LooksLikeNetworkAddress(std::string_view text);

}  // namespace zel::net
