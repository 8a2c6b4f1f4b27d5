// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/PortProblems.h"

#include "platform/Translate.h"

#include "serial/network/NetworkAddress.h"
#include "serial/network/NetworkProblems.h"

#include <cerrno>
#include <initializer_list>
#include <system_error>

namespace {

// Turns errno values and port names into the German texts for the user, translated at the moment
// of the call. OpenFailure and OpenPortErrorText both ask the network texts first when the path
// looks like a network address, and fall back to the device texts when those have no answer.
// OpenFailure always gives a text, while OpenPortErrorText may decide that nothing needs saying.
// No state is kept; what is known about a failed open comes in with OpenFailureFacts.
constexpr const char* kOpenFailed = QT_TRANSLATE_NOOP("PortProblems", "Verbindung fehlgeschlagen");
constexpr const char* kConnectionLost = QT_TRANSLATE_NOOP("PortProblems", "Verbindung verloren");
// Debian's group for serial devices, named when the device's own is unknown.
constexpr const char* kSerialGroup = "dialout";

// Keeps the number beside the system's message, so that an error without a text of its own here
// can still be identified.
std::string systemText(int code) {
    return zel::fillIn(zel::translate("PortProblems", "%1 (Fehler %2)"),
                       {std::system_category().message(code), std::to_string(code)});
}

std::string busy(const OpenFailureFacts& f) {
    // Without known holders the text can only say that some other program has the port.
    if (f.Holders.empty())
        return zel::fillIn(
            zel::translate("PortProblems", "%1 ist belegt: ein anderes Programm hat den Anschluss geöffnet"), {f.Path});
    std::string text;
    // Two holders read "minicom (PID 812), ? (PID 900)", the question mark standing for a process
    // whose command is empty.
    for (size_t i = 0; i < f.Holders.size(); ++i) {
        if (i) text += ", ";
        text += (f.Holders[i].command.empty() ? std::string("?") : f.Holders[i].command) + " (PID " +
                std::to_string(f.Holders[i].pid) + ")";
    }
    return zel::fillIn(zel::translate("PortProblems", "%1 ist belegt: geöffnet von %2"), {f.Path, text});
}

std::string noPermission(const OpenFailureFacts& f) {
    // The fallback is a guess at the usual group; a group found for the device itself takes
    // precedence.
    const std::string group = f.AccessGroup.empty() ? kSerialGroup : f.AccessGroup;
    return zel::fillIn(zel::translate("PortProblems", "Keine Berechtigung für %1 – Mitglied der Gruppe %2 werden "
                                                      "(sudo usermod -aG %2 $USER) und neu anmelden"),
                       {f.Path, group});
}

std::string notThere(const OpenFailureFacts& f) {
    return zel::fillIn(zel::translate("PortProblems", "Gerät %1 nicht gefunden – ist es angeschlossen?"), {f.Path});
}

std::string noAnswer(const OpenFailureFacts& f) {
    return zel::fillIn(zel::translate("PortProblems", "%1 antwortet nicht: Ein-/Ausgabefehler"), {f.Path});
}

// One row of the open errors: the codes that share an explanation and the function that words it.
// The function gets all the facts, since the texts need different ones.
struct OpenText {
    std::initializer_list<int> codes;
    std::string (*text)(const OpenFailureFacts&);
};
// A code belongs in one row only, because OpenFailure stops at the first match.
const OpenText kOpenTexts[] = {
    {{EBUSY}, busy},
    {{EACCES, EPERM}, noPermission},
    {{ENOENT, ENXIO, ENODEV}, notThere},
    {{EIO}, noAnswer},
};

// A pseudo-terminal has no modem lines; the port works all the same.
constexpr int kNoModemLines = ENOTTY;
// Reported by the device's removal, which follows.
constexpr int kGoneCodes[] = {EIO, ENXIO, ENODEV};

}  // namespace

PortProblem OpenFailure(const OpenFailureFacts& facts) {
    // A network address without a network text for this code goes on to the device table and the
    // general text below.
    if (zel::net::LooksLikeNetworkAddress(facts.Path))
        if (auto text = zel::net::NetworkFailureText(facts.Code, facts.Path))
            return {zel::translate("PortProblems", kOpenFailed), *text};
    for (const OpenText& entry : kOpenTexts)
        for (int code : entry.codes)
            if (code == facts.Code) return {zel::translate("PortProblems", kOpenFailed), entry.text(facts)};
    // For codes in no row: the system's own message, with its number.
    return {zel::translate("PortProblems", kOpenFailed),
            zel::fillIn(zel::translate("PortProblems", "%1 konnte nicht geöffnet werden: %2"),
                        {facts.Path, systemText(facts.Code)})};
}

std::optional<std::string> OpenPortErrorText(int code, const std::string& path) {
    // This comes before the silent codes, so a network connection's error is still told when its
    // code is one of them.
    if (zel::net::LooksLikeNetworkAddress(path))
        if (auto text = zel::net::NetworkFailureText(code, path)) return text;
    if (code == kNoModemLines) return std::nullopt;
    // EIO is silent here but explained by OpenFailure: on an open port the removal is told
    // separately, while a failed open has no later message.
    for (int gone : kGoneCodes)
        if (code == gone) return std::nullopt;
    return zel::fillIn(zel::translate("PortProblems", "Fehler an %1: %2"), {path, systemText(code)});
}

PortProblem ConnectionLost(const std::string& name, const std::string& path) {
    // A network connection has no device to unplug, so its text blames the far end or the network
    // and shows only the address.
    if (zel::net::LooksLikeNetworkAddress(path))
        return {zel::translate("PortProblems", kConnectionLost),
                zel::fillIn(zel::translate("PortProblems",
                                           "Verbindung zu %1 verloren – Gegenstelle beendet oder Netz unterbrochen"),
                            {path})};
    return {zel::translate("PortProblems", kConnectionLost),
            zel::fillIn(zel::translate("PortProblems",
                                       "Verbindung zu „%1“ (%2) verloren – Gerät entfernt oder Leitung getrennt"),
                        {name, path})};
}

std::string SelectedPortGone(const std::string& name, const std::string& path) {
    return zel::fillIn(zel::translate("PortProblems", "Gerät „%1“ (%2) wurde entfernt"), {name, path});
}
