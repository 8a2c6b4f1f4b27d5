// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/demo/DemoSession.h"

#include "emulation/AsciiCodes.h"
#include "platform/Translate.h"
#include "serial/demo/DemoScreens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <utility>

namespace {

// Plays a small command-line computer at the far end of a terminal line. Typed bytes come in
// through receive, which echoes and edits them into a Latin-1 line; a CR or LF hands that line to
// run, which picks the command, and the prompt follows the answer. Output goes through send to the
// sink, in Latin-1 with CR LF line ends. The settings are fetched anew for a command, so a change
// made between two commands takes effect at the next one.
const std::string kNewLine = "\r\n";

// The unsigned char parameter matters: tolower is undefined for negative values, which Latin-1
// letters would be where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// One text a line; the commands keep their German names in every language,
// and the English ones are understood too.
constexpr const char* kHelp[] = {
    QT_TRANSLATE_NOOP("DemoSession", "Befehle des Demo-Rechners:"),
    QT_TRANSLATE_NOOP("DemoSession", "  hilfe        diese Liste"),
    QT_TRANSLATE_NOOP("DemoSession", "  farben       die sechzehn Farben (Emulation „ZelTerminal“)"),
    QT_TRANSLATE_NOOP("DemoSession", "  grafik       eine Zeichnung im Grafik-Fenster (Emulation „ZelTerminal“)"),
    QT_TRANSLATE_NOOP("DemoSession", "  test NAME    das Testbild einer Emulation (ohne NAME: die eingestellte):"),
    QT_TRANSLATE_NOOP("DemoSession", "               tty0, tty, vt52, soroc, hazeltine, adm3a, tvi950, zelterminal,"),
    QT_TRANSLATE_NOOP("DemoSession", "               ansi"),
    QT_TRANSLATE_NOOP("DemoSession", "  flut N       N KiB nummerierte Zeilen, so schnell es geht"),
    QT_TRANSLATE_NOOP("DemoSession", "  datum        Datum und Uhrzeit des Demo-Rechners"),
};

// English command names beside the German ones.
constexpr std::pair<std::string_view, std::string_view> kEnglishCommands[] = {
    {"help", "hilfe"},      {"colours", "farben"}, {"colors", "farben"},
    {"graphics", "grafik"}, {"flood", "flut"},     {"date", "datum"},
};

// Maps "flood" to "flut", so run has to compare the German names alone. Words without an entry,
// such as "test", come back unchanged.
std::string germanCommand(std::string command) {
    for (const auto& [english, german] : kEnglishCommands)
        if (command == english) return std::string(german);
    return command;
}

// The settings carry the emulation's title as text, so the comparison needs it spelled exactly as
// in the registry.
bool isNative(const DemoSettings& s) { return s.emulation == TitleOf(EmulationId::ZelTerminal); }

// The caller passes the untranslated German text marked with QT_TRANSLATE_NOOP; it is translated
// here and then put in place of %1.
std::string onlyNative(const char* what) {
    return DemoLatin1(zel::fillIn(
               zel::translate("DemoSession", "%1 gibt es nur in der Emulation „ZelTerminal“ (Einstellungen)."),
               {zel::translate("DemoSession", what)})) +
           kNewLine;
}

}  // namespace

// Tries a digit first, then the title, then the short names. The digit counts from zero, so "0" is
// the first entry of the registry and "3" the fourth.
const EmulationEntry* DemoEmulationNamed(std::string_view name) {
    const std::string wanted = lower(name);
    const std::span<const EmulationEntry> emulations = EmulationRegistry();
    // The upper bound follows the size of the registry: with five entries "4" is accepted, while
    // "5" goes on to the name search.
    if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] < '0' + static_cast<int>(emulations.size()))
        return &emulations[static_cast<size_t>(wanted[0] - '0')];
    for (const EmulationEntry& emulation : emulations) {
        if (wanted == lower(emulation.title)) return &emulation;
        // Short names are compared as they stand against the lowered input, so they must be
        // written in lower case in the registry. Empty ones are skipped, or an empty name would
        // match them.
        for (std::string_view shortName : emulation.demoNames)
            if (!shortName.empty() && wanted == shortName) return &emulation;
    }
    return nullptr;
}

std::string DemoDateLine(int64_t seconds) {
    // Indexed by tm_wday, which counts from Sunday as 0, so the order must stay as it is.
    static constexpr std::array<const char*, 7> days = {
        QT_TRANSLATE_NOOP("DemoSession", "Sonntag"),    QT_TRANSLATE_NOOP("DemoSession", "Montag"),
        QT_TRANSLATE_NOOP("DemoSession", "Dienstag"),   QT_TRANSLATE_NOOP("DemoSession", "Mittwoch"),
        QT_TRANSLATE_NOOP("DemoSession", "Donnerstag"), QT_TRANSLATE_NOOP("DemoSession", "Freitag"),
        QT_TRANSLATE_NOOP("DemoSession", "Samstag")};
    static constexpr std::array<const char*, 12> months = {
        QT_TRANSLATE_NOOP("DemoSession", "Januar"),    QT_TRANSLATE_NOOP("DemoSession", "Februar"),
        QT_TRANSLATE_NOOP("DemoSession", "März"),      QT_TRANSLATE_NOOP("DemoSession", "April"),
        QT_TRANSLATE_NOOP("DemoSession", "Mai"),       QT_TRANSLATE_NOOP("DemoSession", "Juni"),
        QT_TRANSLATE_NOOP("DemoSession", "Juli"),      QT_TRANSLATE_NOOP("DemoSession", "August"),
        QT_TRANSLATE_NOOP("DemoSession", "September"), QT_TRANSLATE_NOOP("DemoSession", "Oktober"),
        QT_TRANSLATE_NOOP("DemoSession", "November"),  QT_TRANSLATE_NOOP("DemoSession", "Dezember")};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // localtime_r gives null when the year does not fit into tm, for instance for an enormous
    // seconds value.
    if (!localtime_r(&t, &tm)) return zel::translate("DemoSession", "Datum unbekannt");
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    // %1 the day, %2 its number in the month, %3 the month, %4 the year, %5 the time.
    return zel::fillIn(zel::translate("DemoSession", "%1, %2. %3 %4, %5 Uhr"),
                       {zel::translate("DemoSession", days[static_cast<size_t>(tm.tm_wday % 7)]),
                        std::to_string(tm.tm_mday),
                        zel::translate("DemoSession", months[static_cast<size_t>(tm.tm_mon % 12)]),
                        std::to_string(tm.tm_year + 1900), clock});
}

DemoSession::DemoSession(Sink sink, std::function<DemoSettings()> settings)
        : sink_(std::move(sink)), settings_(std::move(settings)) {}

// The result is the sink's word on whether the line still stands. The short answers ignore it;
// flood stops on false.
bool DemoSession::send(std::string_view bytes) { return sink_(bytes); }

void DemoSession::greet() {
    send(DemoLatin1(zel::translate("DemoSession", "Guten Tag! Hier ist der Demo-Rechner von ZelTerminal.")) + kNewLine +
         DemoLatin1(zel::translate("DemoSession", "„hilfe“ und Eingabetaste zeigt die Befehle.")) + kNewLine +
         DemoLatin1(zel::translate("DemoSession", kDemoPrompt)));
}

// Works byte by byte and keeps its state in members, so a CR LF or a UTF-8 pair may be split
// between two calls.
void DemoSession::receive(std::string_view bytes) {
    for (const char c : bytes) {
        const auto v = static_cast<uint8_t>(c);
        // The old value is needed below, because lastWasCR_ already describes the current byte by
        // then. With "\r\n" the CR ends the line and the LF is swallowed, while a lone LF ends a
        // line too.
        const bool wasCR = lastWasCR_;
        lastWasCR_ = v == kCR;
        if (v == kCR || (v == kLF && !wasCR)) {
            lineEnded();
        } else if (v == kLF) {
            // the LF of a CR LF
        } else if (v == kBS || v == 127) {
            // On an empty line nothing is sent, so the prompt cannot be rubbed out. One byte is
            // one character here, since line_ holds Latin-1.
            if (!line_.empty()) {
                line_.pop_back();
                // Backspace moves the cursor without erasing, hence the blank over the character
                // and a second step back.
                send("\b \b");
            }
        } else if (v == 0xC2 || v == 0xC3) {
            utf8Lead_ = v;  // typed as UTF-8: the Latin-1 character follows
        } else if (v >= 0x80 && v < 0xC0 && utf8Lead_) {
            // The lead byte gives the top two bits, the following byte the lower six: C3 A4
            // becomes C0 | 24 = E4, the Latin-1 "ä".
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
    // Empties line_ before the command runs, so the next line starts fresh whatever the command
    // does.
    const std::string line = std::exchange(line_, {});
    // The echo left the cursor behind the typed text; the answer has to start on a line of its
    // own.
    send(kNewLine);
    run(line);
    send(DemoLatin1(zel::translate("DemoSession", kDemoPrompt)));
}

// Splits the line into a command word, matched without regard to case, and the rest as its
// argument. For "  Test  adm3a " start is 2 and end is 6, giving "test"; the argument runs from 8
// for five characters, "adm3a".
void DemoSession::run(const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    // An empty or blank line gets no answer, just the next prompt from lineEnded.
    if (start == std::string::npos) return;
    const size_t end = line.find(' ', start);
    const std::string command =
        germanCommand(lower(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    std::string argument;
    if (end != std::string::npos) {
        const size_t from = line.find_first_not_of(' ', end);
        // Trailing blanks are cut off, as flood accepts nothing behind its number; blanks within
        // the argument stay.
        if (from != std::string::npos) argument = line.substr(from, line.find_last_not_of(' ') + 1 - from);
    }
    // Without a settings function the defaults of DemoSettings apply.
    const DemoSettings settings = settings_ ? settings_() : DemoSettings{};
    if (command == "hilfe") {
        std::string help;
        for (const char* text : kHelp) help += zel::translate("DemoSession", text) + kNewLine;
        send(DemoLatin1(help));
    } else if (command == "farben") {
        send(isNative(settings) ? DemoColours(settings.fontColour, settings.backgroundColour)
                                : onlyNative(QT_TRANSLATE_NOOP("DemoSession", "Farben")));
    } else if (command == "grafik") {
        send(isNative(settings) ? DemoGraphics() : onlyNative(QT_TRANSLATE_NOOP("DemoSession", "Grafik")));
    } else if (command == "test") {
        testScreen(argument, settings);
    } else if (command == "flut") {
        flood(argument);
    } else if (command == "datum") {
        send(DemoLatin1(DemoDateLine(static_cast<int64_t>(std::time(nullptr)))) + kNewLine);
    } else {
        send(DemoLatin1(zel::fillIn(
                 zel::translate("DemoSession", "Unbekannter Befehl „%1“ – „hilfe“ zeigt die Befehle."), {command})) +
             kNewLine);
    }
}

void DemoSession::testScreen(const std::string& argument, const DemoSettings& settings) {
    // Null when the settings name no known emulation; a test with an explicit name still works
    // then.
    const EmulationEntry* chosen = EntryNamed(settings.emulation);
    const EmulationEntry* emulation = argument.empty() ? chosen : DemoEmulationNamed(argument);
    if (!emulation) {
        send(DemoLatin1(zel::fillIn(
                 zel::translate("DemoSession", "Unbekannte Emulation „%1“ – „hilfe“ zeigt die Namen."), {argument})) +
             kNewLine);
        return;
    }
    send(DemoTestScreen(*emulation));
    // Without an argument both pointers are the same, so the hint appears only after a typed name
    // that differs from the setting.
    if (emulation != chosen)
        send(DemoLatin1(
                 zel::fillIn(zel::translate("DemoSession", "Hinweis: eingestellt ist „%1“, das Testbild ist für „%2“."),
                             {settings.emulation, emulation->title})) +
             kNewLine);
}

void DemoSession::flood(const std::string& argument) {
    int64_t kib = 0;
    // from_chars takes neither leading blanks nor a plus sign, and reports overflow as an error.
    // Checking end as well refuses "12x", of which it would read the 12.
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), kib);
    if (argument.empty() || error != std::errc() || end != argument.data() + argument.size() || kib < 1 ||
        kib > kDemoMostFloodKiB) {
        send(DemoLatin1(zel::fillIn(zel::translate("DemoSession", "Bitte „flut N“ mit N von 1 bis %1 (KiB)."),
                                    {std::to_string(kDemoMostFloodKiB)})) +
             kNewLine);
        return;
    }
    // Sixteen lines of 64 bytes make one KiB, so "flut 2" sends 32 lines.
    const int64_t lines = kib * 1024 / static_cast<int64_t>(kDemoFloodLine);
    std::string batch;
    // Translated and converted once, outside the loop, which may run over a million times at the
    // largest N.
    const std::string text = DemoLatin1(zel::translate("DemoSession", "Zeile %1 von %2 "));
    for (int64_t n = 1; n <= lines; ++n) {
        std::string line = zel::fillIn(text, {std::to_string(n), std::to_string(lines)});
        // Leaves two bytes for the line end, so a line is exactly kDemoFloodLine bytes long and
        // the total comes out as asked.
        line.resize(kDemoFloodLine - 2, '.');
        batch += line + kNewLine;
        // Collects 64 lines, 4096 bytes, for one call of the sink; the second condition sends a
        // remainder that does not fill a batch.
        if (batch.size() >= 4096 || n == lines) {
            if (!send(batch)) return;
            batch.clear();
        }
    }
}
