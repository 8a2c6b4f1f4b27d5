// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/NetworkAddress.h"

#include <algorithm>
#include <cctype>

namespace zel::net {

namespace {

// Recognises network port names, splits them into kind, host and port, and writes them back in one
// canonical form. Both LooksLikeNetworkAddress and ParseNetworkAddress go by the kSchemes table,
// but the first looks at the prefix only, so a text it accepts can still fail to parse. Parsing
// narrows a view of the text step by step and copies the host only once every check has passed.
struct Scheme {
    std::string_view prefix;
    NetworkKind kind;
};
constexpr Scheme kSchemes[] = {
    {"rfc2217://", NetworkKind::Rfc2217},
    {"tcp://", NetworkKind::RawTcp},
};

// Longest host name (RFC 1035).
constexpr size_t kMaxHost = 253;

// Only the text is lowered, so the prefix must be given in lower case. The size test comes first
// because std::equal reads as many characters of the text as the prefix has.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool hostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

bool ipv6Character(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

std::optional<uint16_t> parsePort(std::string_view digits) {
    // Five digits reach at most 99999, so the sum below cannot overflow; "00080" is still accepted
    // as 80.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

std::string NetworkAddress::url() const {
    const std::string scheme = kind == NetworkKind::Rfc2217 ? "rfc2217://" : "tcp://";
    // The parser lets a colon into a host only between brackets, so a colon here means IPv6.
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool LooksLikeNetworkAddress(std::string_view text) {
    return std::any_of(std::begin(kSchemes), std::end(kSchemes),
                       [&](const Scheme& s) { return startsWithNoCase(text, s.prefix); });
}

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view text) {
    NetworkAddress address;
    bool known = false;
    for (const Scheme& s : kSchemes) {
        if (startsWithNoCase(text, s.prefix)) {
            address.kind = s.kind;
            text.remove_prefix(s.prefix.size());
            known = true;
            break;
        }
    }
    if (!known) return std::nullopt;
    // A trailing slash is how URLs are often written.
    if (text.ends_with('/')) text.remove_suffix(1);
    std::string_view host, port;
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        // The bound is tested before the character after the bracket is read. In "[::1]:23" close
        // is 4, the host is the 3 characters from 1 and the port starts at 6.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        if (host.empty() || !std::all_of(host.begin(), host.end(), ipv6Character) ||
            host.find(':') == std::string_view::npos)
            return std::nullopt;
    } else {
        // The last colon splits off the port; an earlier one stays in the host and fails
        // hostCharacter, so IPv6 without brackets is refused.
        const size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), hostCharacter)) return std::nullopt;
    }
    if (host.size() > kMaxHost) return std::nullopt;
    const auto number = parsePort(port);
    if (!number) return std::nullopt;
    address.host = std::string(host);
    // Lower case makes names that differ only in case compare equal and give the same url().
    std::transform(address.host.begin(), address.host.end(), address.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    address.port = *number;
    return address;
}

}  // namespace zel::net
