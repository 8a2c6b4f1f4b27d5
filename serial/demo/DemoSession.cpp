// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/demo/DemoSession.h"

#include "emulation/AsciiCodes.h"
#include "serial/demo/DemoScreens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <utility>

namespace {

const std::string kNewLine = "\r\n";

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

constexpr std::string_view kHelp = "Befehle des Demo-Rechners:\r\n"
                                   "  hilfe        diese Liste\r\n"
                                   "  farben       die sechzehn Farben (Emulation „ZelTerminal“)\r\n"
                                   "  grafik       eine Zeichnung im Grafik-Fenster (Emulation „ZelTerminal“)\r\n"
                                   "  test NAME    das Testbild einer Emulation (ohne NAME: die eingestellte):\r\n"
                                   "               tty0, tty, vt52, soroc, hazeltine, adm3a, tvi950, zelterminal,\r\n"
                                   "               ansi\r\n"
                                   "  flut N       N KiB nummerierte Zeilen, so schnell es geht\r\n"
                                   "  datum        Datum und Uhrzeit des Demo-Rechners\r\n";

bool isNative(const DemoSettings& s) { return s.emulation == TitleOf(EmulationId::ZelTerminal); }

std::string onlyNative(std::string_view what) {
    return DemoLatin1(std::string(what) + " gibt es nur in der Emulation „ZelTerminal“ (Einstellungen).") + kNewLine;
}

}  // namespace

const EmulationEntry* DemoEmulationNamed(std::string_view name) {
    const std::string wanted = lower(name);
    const std::span<const EmulationEntry> emulations = EmulationRegistry();
    if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] < '0' + static_cast<int>(emulations.size()))
        return &emulations[static_cast<size_t>(wanted[0] - '0')];
    for (const EmulationEntry& emulation : emulations) {
        if (wanted == lower(emulation.title)) return &emulation;
        for (std::string_view shortName : emulation.demoNames)
            if (!shortName.empty() && wanted == shortName) return &emulation;
    }
    return nullptr;
}

std::string DemoDateLine(int64_t seconds) {
    static constexpr std::array<const char*, 7> days = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                        "Donnerstag", "Freitag", "Samstag"};
    static constexpr std::array<const char*, 12> months = {"Januar",    "Februar", "März",     "April",
                                                           "Mai",       "Juni",    "Juli",     "August",
                                                           "September", "Oktober", "November", "Dezember"};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return "Datum unbekannt";
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(days[static_cast<size_t>(tm.tm_wday % 7)]) + ", " + std::to_string(tm.tm_mday) + ". " +
           months[static_cast<size_t>(tm.tm_mon % 12)] + " " + std::to_string(tm.tm_year + 1900) + ", " + clock +
           " Uhr";
}

DemoSession::DemoSession(Sink sink, std::function<DemoSettings()> settings)
        : sink_(std::move(sink)), settings_(std::move(settings)) {}

bool DemoSession::send(std::string_view bytes) { return sink_(bytes); }

void DemoSession::greet() {
    send(DemoLatin1("Guten Tag! Hier ist der Demo-Rechner von ZelTerminal.") + kNewLine +
         DemoLatin1("„hilfe“ und Eingabetaste zeigt die Befehle.") + kNewLine + kDemoPrompt);
}

void DemoSession::receive(std::string_view bytes) {
    for (const char c : bytes) {
        const auto v = static_cast<uint8_t>(c);
        const bool wasCR = lastWasCR_;
        lastWasCR_ = v == kCR;
        if (v == kCR || (v == kLF && !wasCR)) {
            lineEnded();
        } else if (v == kLF) {
            // the LF of a CR LF
        } else if (v == kBS || v == 127) {
            if (!line_.empty()) {
                line_.pop_back();
                send("\b \b");
            }
        } else if (v == 0xC2 || v == 0xC3) {
            utf8Lead_ = v;  // typed as UTF-8: the Latin-1 character follows
        } else if (v >= 0x80 && v < 0xC0 && utf8Lead_) {
            const char latin1 = static_cast<char>(((utf8Lead_ & 0x03) << 6) | (v & 0x3F));
            utf8Lead_ = 0;
            line_ += latin1;
            send(std::string_view(&latin1, 1));
        } else if (v >= kFirstPrintable && v < 127) {
            line_ += c;
            send(std::string_view(&c, 1));
        }
    }
}

void DemoSession::lineEnded() {
    const std::string line = std::exchange(line_, {});
    send(kNewLine);
    run(line);
    send(kDemoPrompt);
}

void DemoSession::run(const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return;
    const size_t end = line.find(' ', start);
    const std::string command = lower(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    std::string argument;
    if (end != std::string::npos) {
        const size_t from = line.find_first_not_of(' ', end);
        if (from != std::string::npos) argument = line.substr(from, line.find_last_not_of(' ') + 1 - from);
    }
    const DemoSettings settings = settings_ ? settings_() : DemoSettings{};
    if (command == "hilfe") {
        send(DemoLatin1(kHelp));
    } else if (command == "farben") {
        send(isNative(settings) ? DemoColours(settings.fontColour, settings.backgroundColour) : onlyNative("Farben"));
    } else if (command == "grafik") {
        send(isNative(settings) ? DemoGraphics() : onlyNative("Grafik"));
    } else if (command == "test") {
        testScreen(argument, settings);
    } else if (command == "flut") {
        flood(argument);
    } else if (command == "datum") {
        send(DemoLatin1(DemoDateLine(static_cast<int64_t>(std::time(nullptr)))) + kNewLine);
    } else {
        send(DemoLatin1("Unbekannter Befehl „" + command + "“ – „hilfe“ zeigt die Befehle.") + kNewLine);
    }
}

void DemoSession::testScreen(const std::string& argument, const DemoSettings& settings) {
    const EmulationEntry* chosen = EntryNamed(settings.emulation);
    const EmulationEntry* emulation = argument.empty() ? chosen : DemoEmulationNamed(argument);
    if (!emulation) {
        send(DemoLatin1("Unbekannte Emulation „" + argument + "“ – „hilfe“ zeigt die Namen.") + kNewLine);
        return;
    }
    send(DemoTestScreen(*emulation));
    if (emulation != chosen)
        send(DemoLatin1("Hinweis: eingestellt ist „" + settings.emulation + "“, das Testbild ist für „" +
                        std::string(emulation->title) + "“.") +
             kNewLine);
}

void DemoSession::flood(const std::string& argument) {
    int64_t kib = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), kib);
    if (argument.empty() || error != std::errc() || end != argument.data() + argument.size() || kib < 1 ||
        kib > kDemoMostFloodKiB) {
        send(DemoLatin1("Bitte „flut N“ mit N von 1 bis " + std::to_string(kDemoMostFloodKiB) + " (KiB).") + kNewLine);
        return;
    }
    const int64_t lines = kib * 1024 / static_cast<int64_t>(kDemoFloodLine);
    std::string batch;
    for (int64_t n = 1; n <= lines; ++n) {
        std::string line = "Zeile " + std::to_string(n) + " von " + std::to_string(lines) + " ";
        line.resize(kDemoFloodLine - 2, '.');
        batch += line + kNewLine;
        if (batch.size() >= 4096 || n == lines) {
            if (!send(batch)) return;
            batch.clear();
        }
    }
}
