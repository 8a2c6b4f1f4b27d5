// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/NetworkProblems.h"

#include "serial/network/NetworkAddress.h"
#include "serial/network/NetworkLink.h"

#include <cerrno>
#include <initializer_list>

namespace zel::net {

namespace {

struct Problem {
    std::initializer_list<int> codes;
    const char* before;  // the text around the name of the port
    const char* after;
};

const Problem kProblems[] = {
    {{EHOSTUNREACH, ENETUNREACH, EADDRNOTAVAIL}, "Rechner von ", " nicht gefunden oder nicht erreichbar"},
    {{ECONNREFUSED}, "", " lehnt die Verbindung ab – läuft dort ser2net oder ein Terminal-Server?"},
    {{ETIMEDOUT}, "", " antwortet nicht (keine Verbindung nach 5 Sekunden)"},
    {{ECONNRESET, EPIPE}, "Verbindung zu ", " wurde von der Gegenseite getrennt"},
};

}  // namespace

std::optional<std::string> NetworkFailureText(int code, const std::string& url) {
    for (const Problem& p : kProblems)
        for (int c : p.codes)
            if (c == code) return p.before + url + p.after;
    if (code == kNoComPortAnswer) return NoComPortText(url);
    if (code == kEndlessNegotiation) return EndlessNegotiationText(url);
    return std::nullopt;
}

std::string NoComPortText(const std::string& url) {
    return url + " versteht die COM-Port-Steuerung (RFC 2217) nicht: Geschwindigkeit und Leitungseinstellungen "
                 "gelten dort nicht, die Verbindung läuft als einfaches Telnet weiter";
}

std::string EndlessNegotiationText(const std::string& url) {
    return "Verbindung zu " + url + " getrennt: die Gegenseite handelt ohne Ende Telnet-Optionen aus (über " +
           std::to_string(kMostNegotiationsPerSecond) + " Befehle in einer Sekunde)";
}

}  // namespace zel::net
