// SPDX-License-Identifier: GPL-3.0-or-later
// The command line parser: a table of good command lines and one of bad ones.
#include "program/CommandLine.h"
#include "emulation/EmulationRegistry.h"

#include "emulation/Emulations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>

using zel::program::CommandLine;
using zel::program::CommandLineResult;
using zel::program::FlowOption;
using zel::program::ParityOption;

namespace {

using Edit = std::function<void(CommandLine&)>;

// Each row pairs its arguments with a function that turns a default CommandLine into the one
// expected. The whole structure is compared, so an option that changes a field nobody asked for
// fails as well. Values such as "DTRDSR" and "ADM3A" show that case does not matter, and of a
// repeated option the last one counts: 300 and then 600 gives 600.
TEST(CommandLineTest, GoodCommandLines) {
    const struct {
        std::vector<std::string> args;
        Edit expect;
    } cases[] = {
        {{}, [](CommandLine&) {}},
        {{"/dev/ttyUSB0"}, [](CommandLine& c) { c.paths = {"/dev/ttyUSB0"}; }},
        {{"/dev/ttyUSB0", "-b", "115200"},
         [](CommandLine& c) {
             c.paths = {"/dev/ttyUSB0"};
             // Options may also follow a path.
             c.baudRate = 115200;
         }},
        {{"--baud=300"}, [](CommandLine& c) { c.baudRate = 300; }},
        {{"-b9600"}, [](CommandLine& c) { c.baudRate = 9600; }},
        {{"--baud", "4294967295"}, [](CommandLine& c) { c.baudRate = 4294967295u; }},
        {{"-f", "rtscts"}, [](CommandLine& c) { c.flow = FlowOption::RtsCts; }},
        {{"--flow", "DTRDSR"}, [](CommandLine& c) { c.flow = FlowOption::DtrDsr; }},
        {{"--flow=dcd"}, [](CommandLine& c) { c.flow = FlowOption::Dcd; }},
        {{"-f", "none"}, [](CommandLine& c) { c.flow = FlowOption::None; }},
        {{"-y", "even"}, [](CommandLine& c) { c.parity = ParityOption::Even; }},
        {{"--parity", "odd"}, [](CommandLine& c) { c.parity = ParityOption::Odd; }},
        {{"--parity=none"}, [](CommandLine& c) { c.parity = ParityOption::None; }},
        {{"-s", "2"}, [](CommandLine& c) { c.stopBits = 2u; }},
        {{"--stopbits", "1"}, [](CommandLine& c) { c.stopBits = 1u; }},
        {{"-e"}, [](CommandLine& c) { c.echo = true; }},
        {{"--echo"}, [](CommandLine& c) { c.echo = true; }},
        {{"-el"},
         [](CommandLine& c) {
             // Short options without a value can share one dash: "-el" is "-e" and "-l".
             c.echo = true;
             c.list = true;
         }},
        {{"-eb", "1200"},
         [](CommandLine& c) {
             c.echo = true;
             // The last letter of such a group may take a value, here from the next argument.
             c.baudRate = 1200;
         }},
        {{"-t", "vt52"}, [](CommandLine& c) { c.emulation = "DEC VT52"; }},
        {{"-t", "ADM3A"}, [](CommandLine& c) { c.emulation = "ADM-3A"; }},
        {{"-t", "tvi950"}, [](CommandLine& c) { c.emulation = "TeleVideo 950"; }},
        {{"-t", "soroc"}, [](CommandLine& c) { c.emulation = "Soroc IQ 120/140"; }},
        {{"-t", "hazeltine"}, [](CommandLine& c) { c.emulation = "Hazeltine 1500/1510"; }},
        {{"-t", "tty"}, [](CommandLine& c) { c.emulation = "TTY"; }},
        {{"-t", "tty-noesc"}, [](CommandLine& c) { c.emulation = "TTY ohne Esc"; }},
        {{"--emulation", "TTY ohne Esc"}, [](CommandLine& c) { c.emulation = "TTY ohne Esc"; }},
        {{"--emulation=DEC VT52"}, [](CommandLine& c) { c.emulation = "DEC VT52"; }},
        {{"--emulation", "zelterminal"}, [](CommandLine& c) { c.emulation = "ZelTerminal"; }},
        {{"-t", "ansi"}, [](CommandLine& c) { c.emulation = "ANSI/VT100"; }},
        {{"-t", "VT100"}, [](CommandLine& c) { c.emulation = "ANSI/VT100"; }},
        {{"--cr", "column1"}, [](CommandLine& c) { c.crMovesToColumnOne = true; }},
        {{"--cr", "newline"}, [](CommandLine& c) { c.crMovesToColumnOne = false; }},
        {{"--rows", "24"}, [](CommandLine& c) { c.twentyFourLines = true; }},
        {{"--rows=25"}, [](CommandLine& c) { c.twentyFourLines = false; }},
        {{"--original"}, [](CommandLine& c) { c.original = true; }},
        {{"--charset", "utf8"}, [](CommandLine& c) { c.charset = "UTF-8"; }},
        {{"--charset=Latin-1"}, [](CommandLine& c) { c.charset = "Latin-1"; }},
        {{"--charset", "cp437"}, [](CommandLine& c) { c.charset = "CP437"; }},
        {{"--port", "/dev/pts/4"}, [](CommandLine& c) { c.port = "/dev/pts/4"; }},
        {{"-l"}, [](CommandLine& c) { c.list = true; }},
        {{"--list"}, [](CommandLine& c) { c.list = true; }},
        {{"--log", "capture.bin"}, [](CommandLine& c) { c.logFile = "capture.bin"; }},
        {{"--log-lines", "lines.log"}, [](CommandLine& c) { c.lineLogFile = "lines.log"; }},
        {{"--replay", "in.cap", "--screenshot", "out.png", "--screen-text", "out.txt", "-t", "vt52"},
         [](CommandLine& c) {
             c.replayFile = "in.cap";
             c.screenshotFile = "out.png";
             c.screenTextFile = "out.txt";
             // The short form is stored as the emulation's full name, so later code needs to know
             // only that one.
             c.emulation = "DEC VT52";
         }},
        {{"--version"}, [](CommandLine& c) { c.version = true; }},
        {{"-v"}, [](CommandLine& c) { c.version = true; }},
        {{"--help"}, [](CommandLine& c) { c.help = true; }},
        {{"-h"}, [](CommandLine& c) { c.help = true; }},
        {{"a.zev", "-", "b.zev"},
         [](CommandLine& c) {
             // A lone "-" is a path and not an option, and the paths keep their order.
             c.paths = {"a.zev", "-", "b.zev"};
         }},
        {{"--", "-b", "--help"},
         [](CommandLine& c) {
             // After "--" everything is a path, even what looks like an option.
             c.paths = {"-b", "--help"};
         }},
        {{"-b", "300", "-b", "600"}, [](CommandLine& c) { c.baudRate = 600; }},
    };
    for (const auto& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        // An assertion ends the whole test, so the rows after the first rejected one are not
        // tried.
        ASSERT_TRUE(r.ok) << line << ": " << r.error;
        CommandLine expected;
        c.expect(expected);
        EXPECT_EQ(r.options, expected) << line;
    }
}

// The baud rate runs from 1 to 4294967295; 4294967296 is the first value too large for 32 bits.
// "--baud" at the end lacks a value, while "--baud=" has an empty and therefore invalid one. An
// argument after "-b" is its value even with a leading dash, as "-9600" shows. Messages name the
// option as it was typed, and "-ex" blames only "-x".
TEST(CommandLineTest, BadCommandLinesGiveOneGermanLine) {
    const struct {
        std::vector<std::string> args;
        // The full message without a line break; CommandLineFront's output has one after it.
        std::string error;
    } cases[] = {
        {{"--bogus"}, "zelterminal: unbekannte Option „--bogus“"},
        {{"-x"}, "zelterminal: unbekannte Option „-x“"},
        {{"-ex"}, "zelterminal: unbekannte Option „-x“"},
        {{"-b"}, "zelterminal: Option „-b“ braucht einen Wert"},
        {{"--baud"}, "zelterminal: Option „--baud“ braucht einen Wert"},
        {{"-b", "fast"}, "zelterminal: ungültiger Wert „fast“ für „-b“"},
        {{"-b", "0"}, "zelterminal: ungültiger Wert „0“ für „-b“"},
        {{"-b", "-9600"}, "zelterminal: ungültiger Wert „-9600“ für „-b“"},
        {{"-b", "4294967296"}, "zelterminal: ungültiger Wert „4294967296“ für „-b“"},
        {{"-b", "99999999999999999999999"}, "zelterminal: ungültiger Wert „99999999999999999999999“ für „-b“"},
        {{"--baud=9600x"}, "zelterminal: ungültiger Wert „9600x“ für „--baud“"},
        {{"--baud="}, "zelterminal: ungültiger Wert „“ für „--baud“"},
        {{"-f", "xonxoff"}, "zelterminal: ungültiger Wert „xonxoff“ für „-f“"},
        {{"-y", "mark"}, "zelterminal: ungültiger Wert „mark“ für „-y“"},
        {{"-s", "3"}, "zelterminal: ungültiger Wert „3“ für „-s“"},
        {{"--stopbits", "1.5"}, "zelterminal: ungültiger Wert „1.5“ für „--stopbits“"},
        {{"-t", "vt220"}, "zelterminal: unbekannte Emulation „vt220“"},
        {{"--emulation="}, "zelterminal: unbekannte Emulation „“"},
        {{"--cr", "lf"}, "zelterminal: ungültiger Wert „lf“ für „--cr“"},
        {{"--rows", "23"}, "zelterminal: ungültiger Wert „23“ für „--rows“"},
        {{"--echo=yes"}, "zelterminal: Option „--echo“ nimmt keinen Wert"},
        {{"--port="}, "zelterminal: ungültiger Wert „“ für „--port“"},
        {{"--screenshot", "a.png"}, "zelterminal: „--screenshot“ und „--screen-text“ gelten nur mit „--replay“"},
        {{"--screen-text", "a.txt"}, "zelterminal: „--screenshot“ und „--screen-text“ gelten nur mit „--replay“"},
    };
    for (const auto& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    // The same status that CommandLineFront gives for a bad command line.
    EXPECT_EQ(kUsageExitStatus, 2);
}

TEST(CommandLineTest, EveryEmulationNameAndShortFormIsKnown) {
    for (const char* name : {"TTY ohne Esc", "TTY", "DEC VT52", "Soroc IQ 120/140", "Hazeltine 1500/1510", "ADM-3A",
                             "TeleVideo 950", "ZelTerminal"})
        EXPECT_EQ(EmulationForName(name), std::optional<std::string>(name));
    // Case is ignored, but the answer has the emulation's own spelling.
    EXPECT_EQ(EmulationForName("dec vt52"), std::optional<std::string>("DEC VT52"));
    // The beginning of a short form is not enough: "vt52" is known, "vt5" is not.
    EXPECT_FALSE(EmulationForName("vt5"));
    EXPECT_FALSE(EmulationForName(""));
}

TEST(CommandLineTest, HelpAndVersion) {
    EXPECT_EQ(VersionLine(), "ZelTerminal 1.59");
    // The version shown is the project's as CMake writes it, digit for digit.
    EXPECT_EQ(VersionLine(), std::string("ZelTerminal ") + ZEL_VERSION_TEXT);
    // A plain search also finds "--log" inside "--log-lines". The comparison of whole names is
    // left to the test of the manual page.
    const std::string help = CommandLineHelp();
    for (const char* option :
         {"--baud", "--flow", "--parity", "--stopbits", "--echo", "--emulation", "--cr", "--rows", "--port", "--list",
          "--log", "--replay", "--screenshot", "--screen-text", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// The words of `text` that match `pattern`'s first group.
std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    // A set drops repeats and order, so two texts can be compared by the names alone.
    std::set<std::string> found;
    // The iterator keeps pointers to the text and the pattern, so both must live through the loop.
    // Each pattern needs a group, as element 1 is what gets collected.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

// `pattern`'s first group wherever it matches in `text`, one a line.
std::string joined(const std::string& text, const std::regex& pattern) {
    // Keeps order and repeats, unlike matches. The line break after each piece stops neighbouring
    // words from running together when the result is searched again.
    std::string lines;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        lines += (*it)[1].str() + "\n";
    return lines;
}

// From `start` to the first `end` after it (or the end of the text).
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const size_t from = text.find(start);
    // An empty result makes the name sets built from it empty too, so a changed heading shows up
    // in the checks below.
    if (from == std::string::npos) return {};
    // The search begins behind `start`, so `end` cannot match inside it. The result includes
    // `start` but not `end`.
    const size_t to = text.find(end, from + start.size());
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The manual page and --help name the same options, each known to the
// parser, and the same emulation names, each an emulation; together the
// names reach all nine emulations.
TEST(CommandLineTest, TheManualPageAndTheHelpNameTheSameOptionsAndEmulations) {
    std::ifstream in(ZEL_TEST_SOURCE_DIR "/../resources/zelterminal.1.in");
    ASSERT_TRUE(in) << "no manual page";
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function and not a string.
    std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // troff writes a minus as "\-".
    manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
    const std::string help = CommandLineHelp();

    // Options: in the help at the start of its lines, in the manual in the
    // bold tags of its OPTIONS section.
    const std::regex option(R"((--?[a-z][a-z-]*))");
    // Done in two steps: joined picks the option column of each help line, then matches takes the
    // names from it. A line starting "  -b, --baud" gives "-b" and "--baud". An option mentioned
    // in the running text of a description is thus not counted.
    const std::set<std::string> helpOptions =
        matches(joined(help, std::regex(R"(\n(  -[a-z], --[a-z-]+|      --[a-z-]+))")), option);
    // Ends at the next section heading, so options named elsewhere in the page do not count.
    const std::string options = between(manual, ".SH OPTIONS", "\n.SH ");
    // Without the italic arguments (RATE, KIND, PATH).
    const std::string tags =
        std::regex_replace(joined(options, std::regex(R"(\n\.BR? ([^\n]*))")), std::regex(R"(\\fI[^\\]*\\fR)"), "");
    const std::set<std::string> manualOptions = matches(tags, option);
    EXPECT_EQ(helpOptions, manualOptions);
    // Two empty sets would be equal as well; this lower bound fails if the patterns no longer fit
    // the layout of the texts.
    EXPECT_GE(helpOptions.size(), 25u);
    for (const std::string& o : helpOptions) {
        // The "1" serves options that need a value. It may still be refused, as for "--parity", or
        // be an extra argument, so only the message about an unknown option counts as a failure.
        const CommandLineResult r = ParseCommandLine({o, "1"});
        EXPECT_EQ(r.error.find("unbekannte Option"), std::string::npos) << o << ": " << r.error;
    }
    for (const char* networkPort : {"rfc2217://", "tcp://"}) {
        EXPECT_NE(help.find(networkPort), std::string::npos) << networkPort;
        EXPECT_NE(options.find(networkPort), std::string::npos) << networkPort;
    }

    // The emulation names of -t.
    const std::set<std::string> helpNames =
        matches(between(help, "ein Name der Liste oder", "\n      --") + "\n", std::regex(R"(([a-z][a-z0-9-]+)[,\n])"));
    // In the manual a name counts only when set in bold, between \fB and \fR.
    const std::set<std::string> manualNames =
        matches(between(manual, ".BR -t", ".TP"), std::regex(R"(\\fB([a-z][a-z0-9-]*)\\fR)"));
    // The help's names are recognised by the comma or line break behind them. Since the cut
    // section ends before its last line break, one was added for the final name.
    EXPECT_EQ(helpNames, manualNames);
    // Holds full names, so short forms with the same meaning count once: "ansi" and "vt100" both
    // give "ANSI/VT100".
    std::set<std::string> reached;
    for (const std::string& name : helpNames) {
        const auto emulation = EmulationForName(name);
        EXPECT_TRUE(emulation) << name;
        // The expectation above does not end the test, so an unknown name must be skipped here and
        // not dereferenced.
        if (emulation) reached.insert(*emulation);
    }
    EXPECT_EQ(reached.size(), EmulationRegistry().size());
    // A new emulation needs this number and the manual's "nine" changed together, and a short form
    // in both texts.
    EXPECT_EQ(EmulationRegistry().size(), 9u);
    EXPECT_NE(manual.find("nine terminal emulations"), std::string::npos);
}

}  // namespace
