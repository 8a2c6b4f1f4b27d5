// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network/NetworkProblems.h"

#include "platform/Translate.h"
#include "serial/network/NetworkAddress.h"
#include "serial/network/NetworkLink.h"

#include <cerrno>
#include <initializer_list>

namespace zel::net {

namespace {

// Turns a failure code and a port address into a translated sentence for the user. The code is
// looked up in a table of errno groups first and then compared with the two protocol codes from
// the header; a match gets the address filled into its text. The two protocol texts have functions
// of their own, so a caller can also get them without a code.
struct Problem {
    std::initializer_list<int> codes;
    const char* text;  // %1: the port's address
};

// QT_TRANSLATE_NOOP only marks the literals for extraction; the lookup below translates them,
// under the same context name.
const Problem kProblems[] = {
    {{EHOSTUNREACH, ENETUNREACH, EADDRNOTAVAIL},
     QT_TRANSLATE_NOOP("NetworkProblems", "Rechner von %1 nicht gefunden oder nicht erreichbar")},
    {{ECONNREFUSED},
     QT_TRANSLATE_NOOP("NetworkProblems", "%1 lehnt die Verbindung ab – läuft dort ser2net oder ein Terminal-Server?")},
    {{ETIMEDOUT}, QT_TRANSLATE_NOOP("NetworkProblems", "%1 antwortet nicht (keine Verbindung nach 5 Sekunden)")},
    {{ECONNRESET, EPIPE}, QT_TRANSLATE_NOOP("NetworkProblems", "Verbindung zu %1 wurde von der Gegenseite getrennt")},
};

}  // namespace

// Codes in one group share a sentence: ECONNRESET and EPIPE both say that the other side hung up.
// A code found nowhere, such as 0, gives nullopt.
std::optional<std::string> NetworkFailureText(int code, const std::string& url) {
    for (const Problem& p : kProblems)
        for (int c : p.codes)
            if (c == code) return zel::fillIn(zel::translate("NetworkProblems", p.text), {url});
    if (code == kNoComPortAnswer) return NoComPortText(url);
    if (code == kEndlessNegotiation) return EndlessNegotiationText(url);
    return std::nullopt;
}

std::string NoComPortText(const std::string& url) {
    return zel::fillIn(zel::translate("NetworkProblems",
                                      "%1 versteht die COM-Port-Steuerung (RFC 2217) nicht: Geschwindigkeit und "
                                      "Leitungseinstellungen gelten dort nicht, die Verbindung läuft als einfaches "
                                      "Telnet weiter"),
                       {url});
}

// %2 is filled from the limit constant, so the text follows a change of it.
std::string EndlessNegotiationText(const std::string& url) {
    return zel::fillIn(zel::translate("NetworkProblems", "Verbindung zu %1 getrennt: die Gegenseite handelt ohne Ende "
                                                         "Telnet-Optionen aus (über %2 Befehle in einer Sekunde)"),
                       {url, std::to_string(kMostNegotiationsPerSecond)});
}

}  // namespace zel::net
