// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/PortProblems.h"

#include "serial/network/NetworkAddress.h"
#include "serial/network/NetworkProblems.h"

#include <cerrno>
#include <initializer_list>
#include <system_error>

namespace {

constexpr const char* kOpenFailed = "Verbindung fehlgeschlagen";
constexpr const char* kConnectionLost = "Verbindung verloren";
// Debian's group for serial devices, named when the device's own is unknown.
constexpr const char* kSerialGroup = "dialout";

std::string systemText(int code) {
    return std::system_category().message(code) + " (Fehler " + std::to_string(code) + ")";
}

std::string busy(const OpenFailureFacts& f) {
    if (f.Holders.empty()) return f.Path + " ist belegt: ein anderes Programm hat den Anschluss geöffnet";
    std::string text = f.Path + " ist belegt: geöffnet von ";
    for (size_t i = 0; i < f.Holders.size(); ++i) {
        if (i) text += ", ";
        text += (f.Holders[i].command.empty() ? std::string("?") : f.Holders[i].command) + " (PID " +
                std::to_string(f.Holders[i].pid) + ")";
    }
    return text;
}

std::string noPermission(const OpenFailureFacts& f) {
    const std::string group = f.AccessGroup.empty() ? kSerialGroup : f.AccessGroup;
    return "Keine Berechtigung für " + f.Path + " – Mitglied der Gruppe " + group + " werden (sudo usermod -aG " +
           group + " $USER) und neu anmelden";
}

std::string notThere(const OpenFailureFacts& f) {
    return "Gerät " + f.Path + " nicht gefunden – ist es angeschlossen?";
}

std::string noAnswer(const OpenFailureFacts& f) { return f.Path + " antwortet nicht: Ein-/Ausgabefehler"; }

struct OpenText {
    std::initializer_list<int> codes;
    std::string (*text)(const OpenFailureFacts&);
};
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
    if (zel::net::LooksLikeNetworkAddress(facts.Path))
        if (auto text = zel::net::NetworkFailureText(facts.Code, facts.Path)) return {kOpenFailed, *text};
    for (const OpenText& entry : kOpenTexts)
        for (int code : entry.codes)
            if (code == facts.Code) return {kOpenFailed, entry.text(facts)};
    return {kOpenFailed, facts.Path + " konnte nicht geöffnet werden: " + systemText(facts.Code)};
}

std::optional<std::string> OpenPortErrorText(int code, const std::string& path) {
    if (zel::net::LooksLikeNetworkAddress(path))
        if (auto text = zel::net::NetworkFailureText(code, path)) return text;
    if (code == kNoModemLines) return std::nullopt;
    for (int gone : kGoneCodes)
        if (code == gone) return std::nullopt;
    return "Fehler an " + path + ": " + systemText(code);
}

PortProblem ConnectionLost(const std::string& name, const std::string& path) {
    if (zel::net::LooksLikeNetworkAddress(path))
        return {kConnectionLost, "Verbindung zu " + path + " verloren – Gegenstelle beendet oder Netz unterbrochen"};
    return {kConnectionLost,
            "Verbindung zu „" + name + "“ (" + path + ") verloren – Gerät entfernt oder Leitung getrennt"};
}

std::string SelectedPortGone(const std::string& name, const std::string& path) {
    return "Gerät „" + name + "“ (" + path + ") wurde entfernt";
}
