// SPDX-License-Identifier: GPL-3.0-or-later
// Replaying a small capture per emulation through the decoder, the receive
// buffer and the main program; the screen text is compared with the expected
// text beside the capture (tests/program/replay/NAME.cap and NAME.txt).
#include "ProgramFixture.h"

#include "program/MainProgram.h"
#include "program/Replay.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/ReceiveBacklog.h"

#include <sys/stat.h>

#include <clocale>
#include <cwchar>
#include <locale.h>
#include <wchar.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using zel::program::CommandLine;
using zel::program::CommandLineResult;
using zel::program::ReplayResult;
using zel::render::ImageRef;

namespace {

// Reads bytes without any translation. A file that cannot be opened gives an empty string, so a
// missing expected text shows up as a difference and not as an error of its own.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows without their trailing blanks, and no empty rows at the end.
std::string tidy(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = 0;
    // The comparison includes the end, so text that ends in a line feed yields one more empty row,
    // which is removed below. For example "a  \nb\n\n" gives the rows a, b and two empty ones, and
    // comes out as "a\nb\n".
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        // A last row without a line feed ends at the end of the text; start then moves past the
        // size and the loop stops.
        if (nl == std::string::npos) nl = text.size();
        std::string row = text.substr(start, nl - start);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
        start = nl + 1;
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    // Every row gets a line feed, the last one too, so a non-empty expected file has to end in
    // exactly one. A blank screen becomes the empty string.
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

// A capture NAME.cap with its expected screen NAME.txt, replayed in an
// emulation with more options.
struct ReplayCase {
    // Serves as the stem of both files and, with its hyphens replaced, as the name of the test, so
    // it must be unique within its suite.
    const char* name;
    // The short name that -t takes. The port reports a longer one, for example "vt52" becomes "DEC
    // VT52".
    const char* emulation;
    std::vector<std::string> options;
};

class ReplayTest : public ProgramFixture, public ::testing::WithParamInterface<ReplayCase> {
protected:
    // Runs the program loop and a replay of options on their own threads
    // while this (main) thread serves them.
    ReplayResult replay(const CommandLine& options, ImageRef* picture) {
        startProgram();
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        ReplayResult result;
        std::thread program([&] { RunProgramLoop(&stop); });
        std::thread replayer([&] {
            result = RunReplay(*controller, options, [&](const ImageRef& image) { *picture = image; });
            done = true;
        });
        // A long capture under a sanitizer on a loaded machine takes a while.
        bool finished = false;
        for (int tries = 0; tries < 6 && !finished; ++tries) finished = pumpUntil([&] { return done.load(); });
        stopLoopAndJoin(stop, {&program, &replayer});
        EXPECT_TRUE(finished);
        return result;
    }
};

TEST_P(ReplayTest, ScreenTextAsExpected) {
    const std::string name = GetParam().name;
    const std::string emulation = GetParam().emulation;
    const std::string folder = std::string(ZEL_TEST_SOURCE_DIR) + "/program/replay/";
    char out[] = "/tmp/zel-screen-XXXXXX";
    const int fd = ::mkstemp(out);
    ASSERT_GE(fd, 0);
    ::close(fd);

    std::vector<std::string> args = {"--replay", folder + name + ".cap", "-t", emulation, "--screen-text", out};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const CommandLineResult parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ImageRef picture;
    const ReplayResult result = replay(parsed.options, &picture);
    ASSERT_EQ(result.exitStatus, 0) << result.error;

    EXPECT_EQ(readFile(out), result.screenText);
    EXPECT_EQ(tidy(result.screenText), readFile(folder + name + ".txt")) << result.screenText;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 80 * 16);
    EXPECT_EQ(picture->Height, 25 * 32);
    EXPECT_EQ(controller->serialPort()->terminalEmulation(), *EmulationForName(emulation));
    EXPECT_EQ(SerialConnection.PortName(), kReplayPortName);
    ::unlink(out);
}

INSTANTIATE_TEST_SUITE_P(Emulations, ReplayTest,
                         ::testing::Values(ReplayCase{"tty-noesc", "tty-noesc", {}}, ReplayCase{"tty", "tty", {}},
                                           ReplayCase{"vt52", "vt52", {}}, ReplayCase{"soroc", "soroc", {}},
                                           ReplayCase{"hazeltine", "hazeltine", {}}, ReplayCase{"adm3a", "adm3a", {}},
                                           ReplayCase{"tvi950", "tvi950", {}},
                                           ReplayCase{"zelterminal", "zelterminal", {}},
                                           // The real terminals' own behaviour and the character set.
                                           ReplayCase{"vt52-original", "vt52", {"--original"}},
                                           ReplayCase{"hazeltine-lines", "hazeltine", {}},
                                           ReplayCase{"tvi950-edit", "tvi950", {}},
                                           ReplayCase{"tty-utf8", "tty", {"--charset", "utf8"}}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so tty-noesc becomes tty_noesc.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

// The ANSI/VT100 emulation, one capture per capability, and a curses-style
// session of a pager written for TERM=vt100.
class AnsiReplayTest : public ReplayTest {};

TEST_P(AnsiReplayTest, ScreenTextAsExpected) {
    const std::string name = GetParam().name;
    const std::string folder = std::string(ZEL_TEST_SOURCE_DIR) + "/program/replay/";
    char out[] = "/tmp/zel-screen-XXXXXX";
    const int fd = ::mkstemp(out);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const CommandLineResult parsed =
        ParseCommandLine({"--replay", folder + name + ".cap", "-t", "vt100", "--screen-text", out});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ImageRef picture;
    const ReplayResult result = replay(parsed.options, &picture);
    ASSERT_EQ(result.exitStatus, 0) << result.error;
    EXPECT_EQ(tidy(result.screenText), readFile(folder + name + ".txt")) << result.screenText;
    EXPECT_EQ(controller->serialPort()->terminalEmulation(), "ANSI/VT100");
    EXPECT_TRUE(controller->serialPort()->twentyFourLines());  // a VT100's screen unless told otherwise
    ::unlink(out);
}

INSTANTIATE_TEST_SUITE_P(Capabilities, AnsiReplayTest,
                         ::testing::Values(ReplayCase{"ansi-cursor", "vt100", {}}, ReplayCase{"ansi-edit", "vt100", {}},
                                           ReplayCase{"ansi-sgr", "vt100", {}}, ReplayCase{"ansi-modes", "vt100", {}},
                                           ReplayCase{"ansi-curses", "vt100", {}},
                                           // DEC special graphics and UTF-8 box drawing, written as shown.
                                           ReplayCase{"ansi-graphics", "vt100", {}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

using ReplayRunTest = ReplayTest;

// Columns of a UTF-8 line as glibc's wcwidth counts them.
size_t columnsOf(const std::string& line) {
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    EXPECT_NE(utf8, locale_t{}) << "no C.UTF-8 locale";
    if (utf8 == locale_t{}) return 0;
    const locale_t before = ::uselocale(utf8);
    size_t columns = 0;
    std::mbstate_t state{};
    for (size_t at = 0; at < line.size();) {
        wchar_t wc = 0;
        const size_t length = std::mbrtowc(&wc, line.data() + at, line.size() - at, &state);
        if (length == 0 || length > line.size()) break;
        columns += static_cast<size_t>(std::max(0, ::wcwidth(wc)));
        at += length;
    }
    ::uselocale(before);
    ::freelocale(utf8);
    return columns;
}

// A UTF-8 sample of each block the fonts cover, a wide pair and marks that
// have no composed form, comes back from the screen text byte for byte:
// each row is the sample's line and blanks to the screen's width, so a
// wide character held in one cell, or a mark lost, shows.
TEST_F(ReplayRunTest, AUtf8SampleComesBackByteForByte) {
    const std::string folder = std::string(ZEL_TEST_SOURCE_DIR) + "/program/replay/";
    char out[] = "/tmp/zel-screen-XXXXXX";
    const int fd = ::mkstemp(out);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const CommandLineResult parsed = ParseCommandLine(
        {"--replay", folder + "ansi-utf8.cap", "-t", "ansi", "--charset", "utf8", "--screen-text", out});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ImageRef picture;
    const ReplayResult result = replay(parsed.options, &picture);
    ASSERT_EQ(result.exitStatus, 0) << result.error;
    const std::string text = readFile(out);
    ::unlink(out);

    constexpr size_t kColumns = 80;
    std::istringstream sample(readFile(folder + "ansi-utf8.txt"));
    std::string expected;
    for (std::string line; std::getline(sample, line);) {
        ASSERT_LE(columnsOf(line), kColumns) << line;
        expected += line + std::string(kColumns - columnsOf(line), ' ') + "\n";
    }
    ASSERT_GT(expected.size(), kColumns);
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    // Below the sample the screen is blank.
    EXPECT_EQ(text.find_first_not_of(" \n", expected.size()), std::string::npos) << text;
}

TEST_F(ReplayRunTest, AMissingCaptureIsOneGermanLine) {
    CommandLine options;
    options.replayFile = "/nonexistent/capture.cap";
    ImageRef picture;
    const ReplayResult result = replay(options, &picture);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.error, "zelterminal: Datei „/nonexistent/capture.cap“ kann nicht gelesen werden");
    EXPECT_FALSE(picture);
}

// Nothing but a regular file is read, and never past its length: each of
// these once aborted, hung or read without end.
TEST_F(ReplayRunTest, WhatIsNoRegularFileFailsWithOneLineAtOnce) {
    const std::string folder = std::filesystem::temp_directory_path() / ("zel-hostile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {folder, "zelterminal: Datei „" + folder + "“ ist keine gewöhnliche Datei"},
        {"/dev/zero", "zelterminal: Datei „/dev/zero“ ist keine gewöhnliche Datei"},
        {fifo, "zelterminal: Datei „" + fifo + "“ ist keine gewöhnliche Datei"},
        {"/proc/self/mem", "zelterminal: Datei „/proc/self/mem“ kann nicht gelesen werden"},
    };
    for (const auto& c : cases) {
        CommandLine options;
        options.replayFile = c.path;
        ImageRef picture;
        const ReplayResult result = replay(options, &picture);
        EXPECT_EQ(result.exitStatus, 1) << c.path;
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(picture) << c.path;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(ReplayRunTest, AScreenTextThatCannotBeWrittenFails) {
    const std::string folder = std::string(ZEL_TEST_SOURCE_DIR) + "/program/replay/";
    CommandLine options;
    options.replayFile = folder + "tty.cap";
    options.screenTextFile = "/nonexistent/screen.txt";
    ImageRef picture;
    const ReplayResult result = replay(options, &picture);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.error, "zelterminal: Datei „/nonexistent/screen.txt“ kann nicht geschrieben werden");
}

// A capture larger than the backlog is fed no faster than it is
// printed, as a port reader would be: the text waiting never grows past
// the backlog's pause mark by more than a chunk's worth of decoded text.
TEST_F(ReplayRunTest, ALargeCaptureWaitsForThePrinterLikeAPortReader) {
    char cap[] = "/tmp/zel-large-XXXXXX";
    const int fd = ::mkstemp(cap);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        std::ofstream out(cap, std::ios::binary);
        const std::string line = std::string(78, 'x') + "\r\n";
        for (size_t written = 0; written < zel::serial::kBacklogPauseAbove + (1u << 20); written += line.size())
            out << line;
        out << "Ende";
    }
    zel::serial::receiveBacklog().resetMostWaiting();
    CommandLine options;
    options.replayFile = cap;
    ImageRef picture;
    const ReplayResult result = replay(options, &picture);
    ASSERT_EQ(result.exitStatus, 0) << result.error;
    EXPECT_NE(result.screenText.find("Ende"), std::string::npos);
    EXPECT_LT(zel::serial::receiveBacklog().mostWaiting(), zel::serial::kBacklogPauseAbove + 64 * kReplayChunk);
    ::unlink(cap);
}

TEST_F(ReplayRunTest, ALongCaptureComesInChunksAndIsPrintedToTheEnd) {
    char cap[] = "/tmp/zel-long-XXXXXX";
    const int fd = ::mkstemp(cap);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::string data = "\x0c";
    for (int i = 0; i < 400; ++i) data += "Zeile " + std::to_string(i) + " mit etwas Text\r\n";
    data += "Ende";
    std::ofstream(cap, std::ios::binary) << data;
    CommandLine options;
    options.replayFile = cap;
    ImageRef picture;
    const ReplayResult result = replay(options, &picture);
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.screenText.find("Zeile 399 mit etwas Text"), std::string::npos);
    EXPECT_NE(result.screenText.find("Ende"), std::string::npos);
    ::unlink(cap);
}

TEST_F(ReplayRunTest, ConnectionOptionsApplyAsForAFreshPort) {
    char cap[] = "/tmp/zel-rows-XXXXXX";
    const int fd = ::mkstemp(cap);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::string data = "\x1b*";
    for (int i = 1; i < 30; ++i) data += "Zeile " + std::to_string(i) + "\r\n";
    data += "Zeile 30";
    std::ofstream(cap, std::ios::binary) << data;
    const CommandLineResult parsed = ParseCommandLine({"--replay", cap, "-t", "tvi950", "--rows", "24", "-e"});
    ASSERT_TRUE(parsed.ok);
    ImageRef picture;
    const ReplayResult result = replay(parsed.options, &picture);
    ASSERT_EQ(result.exitStatus, 0);
    std::string expected;
    for (int i = 7; i <= 30; ++i) expected += "Zeile " + std::to_string(i) + "\n";
    EXPECT_EQ(tidy(result.screenText), expected);  // scrolled within lines 1 to 24; line 25 stays blank
    EXPECT_TRUE(SerialConnection.EchoKeyboard);
    ::unlink(cap);
}

}  // namespace
