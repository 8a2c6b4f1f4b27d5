// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/CommandLine.h"
#include "platform/Translate.h"

#include "emulation/EmulationRegistry.h"
#include "program/ProgramInfo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <limits>
#include <string_view>

using zel::program::CommandLine;
using zel::program::CommandLineResult;
using zel::program::FlowOption;
using zel::program::ParityOption;

namespace {

// Starts each error line built here; it stays outside the translated text.
constexpr std::string_view kPrefix = "zelterminal: ";

// Changes only A to Z, independent of the locale, and leaves the bytes of UTF-8 umlauts as they
// are.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return out;
}

// What an option does with its value; an empty string is the error.
using Setter = std::function<std::string(CommandLine&, const std::string& option, const std::string& value)>;

// The text names the value first and the option second, the reverse of the parameters. The option
// appears as the user typed it, "-b" or "--baud".
std::string badValue(const std::string& option, const std::string& value) {
    return std::string(kPrefix) +
           zel::fillIn(zel::translate("CommandLine", "ungültiger Wert „%1“ für „%2“"), {value, option});
}

// Makes a setter that accepts only the names in the table. The typed value is lowered but the
// table's names are not, so these must be written in lower case: "RTSCTS" matches "rtscts". The
// lambda holds its own copy of the table, because the one passed in is a temporary.
template <class T, size_t N>
Setter choice(std::optional<T> CommandLine::*field, std::array<std::pair<std::string_view, T>, N> table) {
    return [field, table](CommandLine& c, const std::string& option, const std::string& value) -> std::string {
        for (const auto& [name, v] : table)
            if (lower(value) == name) {
                c.*field = v;
                return {};
            }
        return badValue(option, value);
    };
}

// An empty value is refused because an empty string in these fields means that the option was not
// given; "--log=" is therefore an error and not silently ignored.
Setter path(std::string CommandLine::*field) {
    return [field](CommandLine& c, const std::string& option, const std::string& value) -> std::string {
        if (value.empty()) return badValue(option, value);
        c.*field = value;
        return {};
    };
}

// The whole value must be decimal digits: for "9600x" the conversion stops at the x, short of the
// end, and the value is refused, as is one with a sign or a blank. Parsing in 64 bits lets
// 4294967296 be read and then refused by the range check instead of wrapping to 0; still larger
// numbers are reported through ec.
std::string setBaud(CommandLine& c, const std::string& option, const std::string& value) {
    uint64_t rate = 0;
    const char* end = value.data() + value.size();
    const auto [p, ec] = std::from_chars(value.data(), end, rate);
    if (value.empty() || ec != std::errc{} || p != end || rate == 0 || rate > std::numeric_limits<uint32_t>::max())
        return badValue(option, value);
    c.baudRate = static_cast<uint32_t>(rate);
    return {};
}

// Stores the title from the registry, not what was typed, so later code sees one spelling
// whichever short form or letter case was used.
std::string setEmulation(CommandLine& c, const std::string&, const std::string& value) {
    const auto name = EmulationForName(value);
    if (!name)
        return std::string(kPrefix) + zel::fillIn(zel::translate("CommandLine", "unbekannte Emulation „%1“"), {value});
    c.emulation = *name;
    return {};
}

// An entry has either a setter or a flag. The parser takes an empty setter to mean a switch and
// then writes through flag without checking it, so a switch without a flag would dereference a
// null member pointer.
struct Option {
    char shortName;  // 0: none
    std::string_view longName;
    Setter set;  // empty: a switch
    bool CommandLine::*flag = nullptr;
};

// Built on the first call and never changed afterwards, so the pointers that findLong and
// findShort return into it stay valid. A new option needs a row here and its lines in kHelpLines.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {'b', "baud", setBaud},
        {'f', "flow",
         choice<FlowOption, 4>(&CommandLine::flow, {{{"none", FlowOption::None},
                                                     {"rtscts", FlowOption::RtsCts},
                                                     {"dtrdsr", FlowOption::DtrDsr},
                                                     {"dcd", FlowOption::Dcd}}})},
        {'y', "parity",
         choice<ParityOption, 3>(
             &CommandLine::parity,
             {{{"none", ParityOption::None}, {"odd", ParityOption::Odd}, {"even", ParityOption::Even}}})},
        {'s', "stopbits", choice<unsigned, 2>(&CommandLine::stopBits, {{{"1", 1u}, {"2", 2u}}})},
        {'e', "echo", {}, &CommandLine::echo},
        {'t', "emulation", setEmulation},
        {0, "cr", choice<bool, 2>(&CommandLine::crMovesToColumnOne, {{{"newline", false}, {"column1", true}}})},
        {0, "rows", choice<bool, 2>(&CommandLine::twentyFourLines, {{{"24", true}, {"25", false}}})},
        {0, "original", {}, &CommandLine::original},
        {0, "charset",
         choice<std::string, 5>(&CommandLine::charset, {{{"latin1", "Latin-1"},
                                                         {"latin-1", "Latin-1"},
                                                         {"utf8", "UTF-8"},
                                                         {"utf-8", "UTF-8"},
                                                         {"cp437", "CP437"}}})},
        {0, "port", path(&CommandLine::port)},
        {0, "demo", {}, &CommandLine::demo},
        {'l', "list", {}, &CommandLine::list},
        {0, "log", path(&CommandLine::logFile)},
        {0, "log-lines", path(&CommandLine::lineLogFile)},
        {0, "replay", path(&CommandLine::replayFile)},
        {0, "screenshot", path(&CommandLine::screenshotFile)},
        {0, "screen-text", path(&CommandLine::screenTextFile)},
        {'v', "version", {}, &CommandLine::version},
        {'h', "help", {}, &CommandLine::help},
    };
    return table;
}

// Only the full name in its exact letter case matches; "--bau" and "--Baud" are unknown options.
const Option* findLong(std::string_view name) {
    for (const Option& o : options())
        if (o.longName == name) return &o;
    return nullptr;
}

// Entries without a short form carry 0, which must not match even if the argument itself holds a
// zero byte.
const Option* findShort(char c) {
    for (const Option& o : options())
        if (o.shortName != 0 && o.shortName == c) return &o;
    return nullptr;
}

// The options of a failed result are the defaults; whatever was parsed before the error is
// dropped.
CommandLineResult failed(std::string error) {
    CommandLineResult r;
    r.ok = false;
    r.error = std::move(error);
    return r;
}

std::string unknownOption(std::string_view option) {
    return std::string(kPrefix) + zel::fillIn(zel::translate("CommandLine", "unbekannte Option „%1“"), {option});
}
std::string missingValue(std::string_view option) {
    return std::string(kPrefix) +
           zel::fillIn(zel::translate("CommandLine", "Option „%1“ braucht einen Wert"), {option});
}

}  // namespace

// Titles are compared over the whole list before any short form, so a full title wins even if an
// earlier entry uses the same word as a short form. The short forms are compared as they stand and
// must be lower case in the registry. Empty ones are skipped, so that an empty name does not match
// them.
std::optional<std::string> EmulationForName(const std::string& name) {
    const std::string wanted = lower(name);
    for (const EmulationEntry& emulation : EmulationRegistry())
        if (lower(emulation.title) == wanted) return std::string(emulation.title);
    for (const EmulationEntry& emulation : EmulationRegistry())
        for (std::string_view shortName : emulation.commandLineNames)
            if (!shortName.empty() && shortName == wanted) return std::string(emulation.title);
    return std::nullopt;
}

// Reads from left to right and stops at the first error. An option given twice keeps its last
// value, while paths are collected in order and may stand between options.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& c = result.options;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are too short to be options and count as paths, as does
        // everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            c.paths.push_back(arg);
            continue;
        }
        // Only the first "--" is swallowed; a second one is already past the end of the options
        // and becomes a path.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == '-') {
            const size_t eq = arg.find('=');
            // For "--baud=9600" the sign is at index 6, so four characters from index 2 give
            // "baud". Only the first "=" splits, so a value may contain more of them.
            const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const std::string shown = "--" + name;
            const Option* o = findLong(name);
            if (!o) return failed(unknownOption(shown));
            if (!o->set) {
                // Even an empty value is refused: "--echo=" is an error, not a switch turned on.
                if (eq != std::string::npos)
                    return failed(std::string(kPrefix) +
                                  zel::fillIn(zel::translate("CommandLine", "Option „%1“ nimmt keinen Wert"), {shown}));
                c.*(o->flag) = true;
                continue;
            }
            // A value after "=" is used even when empty and left to the setter to judge. Otherwise
            // the next argument is taken whatever it looks like, so "--log --demo" logs to a file
            // named "--demo". The ++i keeps the loop from reading that argument again.
            std::string value;
            if (eq != std::string::npos)
                value = arg.substr(eq + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return failed(missingValue(shown));
            if (std::string error = o->set(c, shown, value); !error.empty()) return failed(error);
            continue;
        }
        // A cluster of short options: switches, the last may take a value
        // (attached, or the next argument).
        for (size_t k = 1; k < arg.size(); ++k) {
            // Errors name the single letter and not the whole cluster: an unknown x in "-ex" is
            // reported as "-x".
            const std::string shown = std::string("-") + arg[k];
            const Option* o = findShort(arg[k]);
            if (!o) return failed(unknownOption(shown));
            // A switch uses up one letter and the cluster goes on, so "-el" sets echo and list.
            if (!o->set) {
                c.*(o->flag) = true;
                continue;
            }
            // "-eb9600" sets echo and then takes "9600" as the rate; "-eb 9600" does the same with
            // the next argument. There is no "=" form here: "-b=9600" hands "=9600" to the setter,
            // which refuses it.
            std::string value;
            if (k + 1 < arg.size())
                value = arg.substr(k + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return failed(missingValue(shown));
            if (std::string error = o->set(c, shown, value); !error.empty()) return failed(error);
            // The rest of the cluster was the value, so its characters must not be read as
            // options.
            break;
        }
    }
    // Checked only after all arguments are read, so that "--replay" may come before or after the
    // options that depend on it.
    if ((!c.screenshotFile.empty() || !c.screenTextFile.empty()) && c.replayFile.empty())
        return failed(std::string(kPrefix) +
                      zel::translate("CommandLine", "„--screenshot“ und „--screen-text“ gelten nur mit „--replay“"));
    return result;
}

std::string VersionLine() { return std::string(kTerminalName) + " " + VersionText(kTerminalVersion); }

// One text a line, so that a new option needs only its own translation.
constexpr const char* kHelpLines[] = {
    QT_TRANSLATE_NOOP("CommandLineHelp", "Aufruf: zelterminal [OPTIONEN] [GERÄT|DATEI...]"),
    "",
    QT_TRANSLATE_NOOP("CommandLineHelp", "Ein serielles Terminal mit neun Emulationen. Ein Gerät wird ausgewählt"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "und geöffnet; jede andere Datei wird dem Programm als Ereignisdatei"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "übergeben. Dateiübertragung (XMODEM, YMODEM, ZMODEM mit lrzsz) im Menü"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "„Ablage“. Mehr in „man zelterminal“."),
    "",
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -b, --baud RATE          Geschwindigkeit in Baud"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -f, --flow ART           Flusskontrolle: none, rtscts, dtrdsr, dcd"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -y, --parity ART         Parität: none, odd, even"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -s, --stopbits ZAHL      Stoppbits: 1 oder 2"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -e, --echo               Tastatureingaben lokal anzeigen"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -t, --emulation NAME     Emulation: ein Name der Liste oder vt52, adm3a,"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "                           tvi950, soroc, hazeltine, tty, tty-noesc, zelterminal,"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "                           ansi, vt100"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "      --cr ART             Wagenrücklauf: newline oder column1"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "      --rows 24            24 Zeilen wie das Original (25: ganzer Bildschirm)"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "      --original           die Emulation wie das Original: CR an den Zeilenanfang,"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "                           24 Zeilen, Tasten wie das Original (VT52: kein Umbruch)"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "      --charset SATZ       Zeichensatz: latin1, utf8 oder cp437"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "      --port PFAD          Gerät nach Pfad öffnen (auch Pseudo-Terminals) oder einen"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "                           Netzwerk-Anschluss: rfc2217://HOST:PORT, tcp://HOST:PORT"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "      --demo               den eingebauten Demo-Rechner öffnen (ohne Hardware)"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "  -l, --list               Anschlüsse mit Name, Gerätedatei und Treiber zeigen"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "      --log DATEI          alle empfangenen Bytes an DATEI anhängen"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "      --log-lines DATEI    die empfangenen Zeilen mit Zeitstempel als Text an DATEI"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "                           anhängen (ein Ordner: der Name aus Anschluss und Startzeit)"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "      --replay DATEI       DATEI wie empfangen abspielen und beenden"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "      --screenshot PNG     nach dem Abspielen: Bild des Terminalfensters"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "      --screen-text TXT    nach dem Abspielen: Text des Terminalfensters"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -v, --version            Version zeigen"),
    QT_TRANSLATE_NOOP("CommandLineHelp", "  -h, --help               diese Hilfe zeigen"),
};

// The table holds the untranslated texts, which are only marked for extraction there; the
// translation is looked up here, at each call.
std::string CommandLineHelp() {
    std::string help;
    // Blank lines bypass the translation. Every line, the last included, ends in a newline, so the
    // caller adds none.
    for (const char* line : kHelpLines) help += (*line ? zel::translate("CommandLineHelp", line) : "") + "\n";
    return help;
}
