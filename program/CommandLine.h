// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line, in the manner of picocom and tio:
//   zelterminal [OPTIONS] [DEVICE|FILE...]
// Parsing is a pure function of the arguments; applying them is elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel::program {
enum class FlowOption { None, RtsCts, DtrDsr, Dcd };
enum class ParityOption : unsigned { None = 0, Odd = 1, Even = 2 };  // as TamSerialPortParity

struct CommandLine {
    std::optional<uint32_t> baudRate;
    std::optional<FlowOption> flow;
    std::optional<ParityOption> parity;
    std::optional<unsigned> stopBits;
    bool echo = false;                       // keyboard echo
    std::optional<std::string> emulation;    // a name of the emulation list
    std::optional<bool> crMovesToColumnOne;  // --cr column1 / newline
    std::optional<bool> twentyFourLines;     // --rows 24 / 25
    bool original = false;                   // --original: the chosen emulation as its real terminal
    std::optional<std::string> charset;      // --charset latin1 / utf8 / cp437: "Latin-1", "UTF-8", "CP437"
    std::string port;                        // --port PATH
    bool demo = false;                       // open the built-in demo machine
    bool list = false;
    bool version = false;
    bool help = false;
    std::string logFile;
    std::string lineLogFile;  // --log-lines FILE, or a folder to make the file's name in
    std::string replayFile;
    std::string screenshotFile;
    std::string screenTextFile;
    std::vector<std::string> paths;  // devices and event files, in order

    bool operator==(const CommandLine&) const = default;
};

struct CommandLineResult {
    bool ok = true;
    CommandLine options;
    std::string error;  // one German line when !ok
};
}  // namespace zel::program

inline constexpr int kUsageExitStatus = 2;

// args without the program name.
zel::program::CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// The emulation list's name for a full name or a short form (vt52, adm3a,
// tvi950, soroc, hazeltine, tty, ...), any letter case; nothing when unknown.
std::optional<std::string> EmulationForName(const std::string& name);

// The German help text and the version line.
std::string CommandLineHelp();
std::string VersionLine();
