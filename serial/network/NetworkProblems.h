// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The German words for a network port that cannot be reached or stopped
// making sense, by errno; nullopt for the codes that need no network words.
#include <optional>
#include <string>

namespace zel::net {

std::optional<std::string> NetworkFailureText(int code, const std::string& url);

// The server answered nothing sensible to the COM port option (not an
// RFC 2217 server, or garbage): the connection goes on as plain Telnet.
inline constexpr int kNoComPortAnswer = 0x2217;
std::string NoComPortText(const std::string& url);

// The server negotiated without end (kMostNegotiationsPerSecond): the
// connection was closed. Beyond every errno, like kNoComPortAnswer.
inline constexpr int kEndlessNegotiation = 0x2218;
std::string EndlessNegotiationText(const std::string& url);

}  // namespace zel::net
