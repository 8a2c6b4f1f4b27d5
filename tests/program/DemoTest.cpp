// SPDX-License-Identifier: GPL-3.0-or-later
// The demo machine: its conversation on its own, and the "Demo" port with the
// real serial stack on a pseudo-terminal, the main program drawing what it sends.
#include "ProgramFixture.h"

#include "emulation/EmulationRegistry.h"
#include "emulation/NativeProtocol.h"
#include "platform/ProgramWake.h"
#include "platform/Utf8.h"
#include "program/MainProgram.h"
#include "program/Replay.h"
#include "program/StartOptions.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/demo/DemoDevice.h"
#include "serial/demo/DemoScreens.h"
#include "serial/demo/DemoSession.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using zel::program::ReplayResult;
using zel::program::StartPlan;
using zel::render::ImageRef;
using zel::serial::SetReceiveCapture;

namespace {

// Runs a whole conversation in one call: the first callback collects what the machine sends, the
// second hands out a copy of the settings whenever the session asks. The session lives only for
// this call, so no typed text carries over to the next one. The result is read straight after
// receive() returns, so an answer has to be produced inside that call.
std::string talk(const std::string& typed, DemoSettings settings = {}) {
    std::string out;
    DemoSession session(
        [&](std::string_view bytes) {
            out += bytes;
            return true;
        },
        [settings] { return settings; });
    session.receive(typed);
    return out;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(DemoSessionTest, CommandsAnswerAndEndWithThePrompt) {
    struct Case {
        const char* typed;
        const char* answerContains;
    };
    // Upper case, surrounding blanks and a trailing line feed must not matter. In the third case
    // \b takes back the x and \x7f the f, so "hil" plus "fe" is run; the literal is split because
    // \x7f would otherwise swallow the f as another hex digit. The long number has 23 digits, more
    // than 64 bits can hold, and must be refused like 0 or "3x".
    const Case cases[] = {
        {"hilfe\r", "Befehle des Demo-Rechners"},
        {"  HILFE  \r\n", "Befehle des Demo-Rechners"},
        {"hilfx\b\x7f"
         "fe\r",
         "Befehle des Demo-Rechners"},
        {"datum\r", " Uhr"},
        {"gibtsnicht\r", "Unbekannter Befehl"},
        {"flut\r", "Bitte"},
        {"flut 0\r", "Bitte"},
        {"flut 3x\r", "Bitte"},
        {"flut 99999999999999999999999\r", "Bitte"},
        {"test nix\r", "Unbekannte Emulation"},
    };
    for (const Case& c : cases) {
        const std::string out = talk(c.typed);
        EXPECT_NE(out.find(c.answerContains), std::string::npos) << c.typed;
        // Refused commands must end with the prompt as well, or the user could not tell that the
        // machine is ready again.
        EXPECT_TRUE(out.ends_with(kDemoPrompt)) << c.typed;
    }
}

TEST(DemoSessionTest, HelpFitsAnEightyColumnScreen) {
    const std::string out = talk("hilfe\r");
    size_t lines = 0;
    // Each step measures from one line start to the next CR LF and then skips those two bytes.
    // What follows the last line end, the prompt, is not measured.
    for (size_t start = 0, end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
        EXPECT_LE(end - start, 80u) << out.substr(start, end - start);
    EXPECT_GE(lines, 8u);
}

TEST(DemoSessionTest, BackspaceTakesBackTheLastCharacterOnScreenToo) {
    // Each backspace answers "\b \b": step left, overwrite with a blank, step left again. So a and
    // b are echoed, both wiped, then c is echoed and wiped.
    const std::string out = talk("ab\b\bc\b");
    EXPECT_EQ(out, "ab\b \b\b \bc\b \b");
    EXPECT_EQ(talk("\b"), "");  // nothing typed, nothing taken back
}

TEST(DemoSessionTest, FloodSendsExactlyTheKibibytesAsked) {
    const std::string out = talk("flut 3\r");
    const size_t first = out.find("Zeile 1 ");
    ASSERT_NE(first, std::string::npos);
    // The measured stretch runs from the first flood line up to the closing prompt, leaving out
    // the echoed command. 3 KiB are 3072 bytes, which over 48 lines makes 64 bytes a line, line
    // ends included.
    const size_t end = out.rfind(kDemoPrompt);
    EXPECT_EQ(end - first, 3u * 1024);
    EXPECT_EQ(count(out, "Zeile "), 48u);
    EXPECT_NE(out.find("Zeile 48 von 48"), std::string::npos);
}

TEST(DemoSessionTest, ColoursAndGraphicsOnlyInTheNativeEmulation) {
    DemoSettings tty;
    tty.emulation = "TTY";
    // The same two commands are run twice: refused under TTY, and accepted with default settings,
    // which shows that the refusal depends on the emulation alone.
    for (const char* command : {"farben\r", "grafik\r"}) {
        EXPECT_NE(talk(command, tty).find("nur in der Emulation"), std::string::npos) << command;
        EXPECT_EQ(talk(command).find("nur in der Emulation"), std::string::npos) << command;
    }
    // All sixteen text colours, then back to the terminal's own.
    const std::string colours = DemoColours(12, 0);
    // The colour is one character after ESC f, counted from '@': 0 gives '@', 12 gives 'L', 15
    // gives 'O'. ESC and f are separate literals because f is a hex digit and would be read into
    // \x1b.
    for (int n = 0; n < 16; ++n)
        EXPECT_NE(colours.find(std::string("\x1b"
                                           "f") +
                               char(64 + n)),
                  std::string::npos)
            << n;
    EXPECT_NE(colours.rfind("\x1b"
                            "f"
                            "L"),
              std::string::npos);
}

TEST(DemoSessionTest, CoordinatesDecodeToWhatWasEncoded) {
    // Both numbers have 12 bits, so 4095 is the largest. The unequal pairs would reveal swapped
    // halves, and 63 next to 64 sits on either side of a six-bit boundary.
    const std::pair<int64_t, int64_t> cases[] = {{0, 0}, {320, 200}, {4095, 4095}, {1, 4094}, {63, 64}};
    for (const auto& [first, second] : cases) {
        const std::string bytes = DemoCoordinates(first, second);
        ASSERT_EQ(bytes.size(), 4u);
        uint32_t value = 0;
        // Puts the four bytes together with the first as the highest. The cast keeps a byte above
        // 127 from counting as negative where char is signed.
        for (char c : bytes) value = value * 256 + static_cast<uint8_t>(c);
        EXPECT_EQ(s_SerialDecode2x12bit(value), std::make_pair(first, second)) << first << "," << second;
    }
}

TEST(DemoSessionTest, EmulationNamesAndShortForms) {
    // The place in the list; -1: unknown.
    const std::pair<const char*, int> cases[] = {{"tty0", 0},   {"TTY", 1},         {"vt52", 2},  {"dec vt52", 2},
                                                 {"soroc", 3},  {"hazeltine", 4},   {"ADM3A", 5}, {"tvi950", 6},
                                                 {"7", 7},      {"zelterminal", 7}, {"ansi", 8},  {"8", 8},
                                                 {"vt220", -1}, {"", -1},           {"9", -1}};
    // Addresses are compared, so the lookup has to return the registry's own entry and not a copy.
    // The sign is tested first, so -1 never becomes an index.
    for (const auto& [name, index] : cases)
        EXPECT_EQ(DemoEmulationNamed(name), index < 0 ? nullptr : &EmulationRegistry()[static_cast<size_t>(index)])
            << name;
    for (const EmulationEntry& emulation : EmulationRegistry())
        EXPECT_FALSE(DemoTestScreen(emulation).empty()) << emulation.title;
}

// A file that cannot be opened reads as an empty string, so a caller that polls simply tries
// again. The file may still be growing, in which case the result is what had been written so far.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// mkstemp fills in the X's in place, hence the writable array, and creates the file. Only the name
// is needed afterwards, so the descriptor is closed; the file stays until the caller deletes it.
std::string tempPath() {
    char path[] = "/tmp/zel-demo-XXXXXX";
    const int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    ::close(fd);
    return path;
}

// Drives the demo port through the real controller and watches it through a capture file. Call
// capture() before openDemo(), or the greeting is missing from the file and the prompt count is
// off. Tests that look at the screen also need startProgramLoop(), since receiving alone draws
// nothing.
class DemoPortTest : public ProgramFixture {
protected:
    // The loop thread is joined before the base fixture takes down what it works on. This also
    // covers a test that an ASSERT ended early: destroying a thread that is still joinable would
    // terminate the process.
    void TearDown() override {
        SetReceiveCapture("");
        stopProgram();
        ProgramFixture::TearDown();
        for (const std::string& path : files_) ::unlink(path.c_str());
    }

    std::string capture() {
        // The path is noted before the capture starts, so TearDown deletes the file even when
        // starting fails.
        files_.push_back(tempPath());
        EXPECT_TRUE(SetReceiveCapture(files_.back()));
        return files_.back();
    }

    TamSerialPortPtr openDemo(const std::string& emulation = "ZelTerminal") {
        TamSerialPortPtr port = TamSerialPort::serialPortWithDevice(TamDemoDeviceInfo());
        EXPECT_TRUE(port);
        // The same device yields the same port object, so the emulation is set on every opening;
        // otherwise the one from an earlier opening would remain.
        port->setTerminalEmulation(emulation);
        controller->setSerialPort(port);
        controller->openOrClosePort();
        EXPECT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
        return port;
    }

    // openOrClosePort() toggles, so this may only be called while the port is open. The zero
    // timeout turns waitUntilClosed() into a mere question, leaving pumpUntil() free to keep
    // handling events between tries.
    void closeDemo(const TamSerialPortPtr& port) {
        controller->openOrClosePort();
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        EXPECT_FALSE(SerialConnection.connected());
    }

    // Waits until the capture holds `prompts` prompts.
    std::string waitForPrompts(const std::string& file, size_t prompts) {
        // Prompts are counted from the start of the file, not since the last call: 1 after the
        // greeting, 2 after one command. On a timeout the last text read is still returned.
        std::string got;
        EXPECT_TRUE(pumpUntil([&] {
            got = readFile(file);
            return count(got, kDemoPrompt) >= prompts;
        })) << got;
        return got;
    }

    void startProgramLoop() {
        startProgram();
        program_ = std::thread([this] { RunProgramLoop(&stop_); });
    }

    void stopProgram() {
        // Without a running loop there is nothing to do, so TearDown can call this for every test.
        if (!program_.joinable()) return;
        stopLoopAndJoin(stop_, {&program_});
    }

    // Everything received is printed: the buffer read to its end, then a pass that found nothing.
    void waitUntilPrinted() {
        // The read position counts from 1, so size + 1 - position is the number of unread bytes:
        // with 5 bytes, position 1 leaves 5 and position 6 leaves none.
        ASSERT_TRUE(pumpUntil([] {
            return static_cast<int64_t>(SerialReceiveBuffer.size()) + 1 - SerialReceiveBuffer.readPosition() <= 0;
        }));
        // An idle loop waits for work: each wake-up makes it look once more.
        const uint64_t idle = ProgramIdlePasses();
        // Two further idle passes are needed, because the first one counted may have begun before
        // the buffer ran empty. From 7, the wait ends at 9.
        ASSERT_TRUE(pumpUntil([idle] {
            zel::ProgramWake().signal();
            return ProgramIdlePasses() > idle + 1;
        }));
    }

    // Runs the replay on its own thread while this one keeps handling events. The result is read
    // only after the join, and the picture stays null if the replay never delivers one.
    ReplayResult replay(const std::string& file, const std::string& emulation, ImageRef* picture) {
        const zel::program::CommandLineResult parsed = ParseCommandLine({"--replay", file, "-t", emulation});
        EXPECT_TRUE(parsed.ok) << parsed.error;
        std::atomic<bool> done{false};
        ReplayResult result;
        std::thread replayer([&] {
            result = RunReplay(*controller, parsed.options, [&](const ImageRef& image) { *picture = image; });
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
        replayer.join();
        return result;
    }

private:
    std::vector<std::string> files_;
    // Shared with the loop thread, which holds its address, so it must outlive that thread.
    std::atomic<bool> stop_{false};
    std::thread program_;
};

TEST_F(DemoPortTest, TheDemoGreetsAnswersHilfeAndSurvivesCloseAndReopen) {
    // The second round reopens the same port. It gets its own capture file, so its prompts count
    // from 1 again.
    for (int round = 0; round < 2; ++round) {
        const std::string file = capture();
        TamSerialPortPtr port = openDemo();
        EXPECT_NE(waitForPrompts(file, 1).find("Guten Tag"), std::string::npos);
        ASSERT_TRUE(port->sendData(std::string_view("hilfe\r")));
        const std::string got = waitForPrompts(file, 2);
        EXPECT_NE(got.find("hilfe\r\nBefehle des Demo-Rechners"), std::string::npos) << got;
        closeDemo(port);
    }
}

TEST_F(DemoPortTest, ClosingDuringAFloodEndsTheMachineAndReportsTheClose) {
    const std::string file = capture();
    TamSerialPortPtr port = openDemo();
    waitForPrompts(file, 1);
    // 4096 KiB are far more than the hundred lines awaited below, so the machine is still sending
    // when the port closes.
    ASSERT_TRUE(port->sendData(std::string_view("flut 4096\r")));
    ASSERT_TRUE(pumpUntil([&] { return readFile(file).find("Zeile 100 ") != std::string::npos; }));
    closeDemo(port);
    // And it opens again, fresh.
    TamSerialPortPtr again = openDemo();
    EXPECT_EQ(again, port);
    closeDemo(again);
}

TEST_F(DemoPortTest, TheDemoIsListedAndFoundByItsPath) {
    auto registry = TamWithDemoDevice(nullptr);
    ASSERT_EQ(registry->serialDevices().size(), 1u);
    EXPECT_EQ(registry->serialDevices()[0].ttyDevice, "Demo");
    EXPECT_TRUE(registry->deviceWithPath(kDemoDevicePath));
    EXPECT_FALSE(registry->deviceWithPath("/dev/nothing"));
    // Here no path counts as a device, yet --demo still finds its port. Below, every path does,
    // and naming two ports at once must fail.
    const StartPlan plan = PlanStart(ParseCommandLine({"--demo"}).options, [](const std::string&) { return false; });
    EXPECT_TRUE(plan.ok);
    EXPECT_EQ(plan.device, kDemoDevicePath);
    const StartPlan both = PlanStart(ParseCommandLine({"--demo", "--port", "/dev/ttyUSB0"}).options,
                                     [](const std::string&) { return true; });
    EXPECT_FALSE(both.ok);
}

// The parameter is the place in the emulation registry; it selects both the port's emulation and
// the number typed after "test".
class DemoScreenTest : public DemoPortTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoScreenTest, TheLiveTestScreenEqualsItsReplay) {
    const std::string emulation(EmulationRegistry()[static_cast<size_t>(GetParam())].title);
    startProgramLoop();
    const std::string file = capture();
    TamSerialPortPtr port = openDemo(emulation);
    waitForPrompts(file, 1);
    ASSERT_TRUE(port->sendData("test " + std::to_string(GetParam()) + "\r"));
    const std::string got = waitForPrompts(file, 2);
    EXPECT_NE(got.find("Ende des Testbilds."), std::string::npos);
    EXPECT_EQ(got.find("Hinweis"), std::string::npos);
    // The capture holds bytes as they are received, so a second prompt in the file does not mean
    // that it has been drawn yet.
    waitUntilPrinted();
    const std::string liveText = zel::render::GetScreenAsShown(0, "\n");
    const ImageRef livePicture = t_WindowImage(0);
    EXPECT_NE(liveText.find("Ende des Testbilds."), std::string::npos) << liveText;
    // The first two entries, tty0 and TTY, are left out of the frame check.
    if (GetParam() >= 2) {
        // The frame's borders stay in their columns on every row, whatever
        // is done inside it (ANSI/VT100's line edit too).
        constexpr size_t kTop = 3, kBottom = 12, kLeft = 5, kRight = 60;
        std::istringstream rows(liveText);
        std::string row;
        // Rows count from 1, and the two border rows are skipped, so rows 4 to 11 are checked.
        for (size_t number = 1; std::getline(rows, row) && number <= kBottom; ++number) {
            if (number <= kTop || number >= kBottom) continue;
            std::u32string cells;
            // Decoded to code points so that one element is one column: an umlaut takes two bytes
            // in UTF-8 but a single cell.
            for (size_t at = 0; at < row.size();) {
                const zel::utf8::Decoded d = zel::utf8::decode(row, at);
                cells += d.codePoint;
                at += d.length;
            }
            // On a blank row nothing is found, and npos + 1 wraps to 0, so the whole row is
            // erased.
            cells.erase(cells.find_last_not_of(U' ') + 1);
            EXPECT_EQ(cells.size(), kRight) << "row " << number << ": " << row;
            // A row that is too short has already been reported; indexing it below would read past
            // its end.
            if (cells.size() < kRight) continue;
            EXPECT_EQ(cells[kLeft - 1], U'|') << "row " << number << ": " << row;
            EXPECT_EQ(cells[kRight - 1], U'|') << "row " << number << ": " << row;
        }
    }
    // The port is closed before the replay, so the file has stopped growing when it is read.
    closeDemo(port);
    SetReceiveCapture("");

    ImageRef replayed;
    const ReplayResult result = replay(file, emulation, &replayed);
    ASSERT_EQ(result.exitStatus, 0) << result.error;
    EXPECT_EQ(result.screenText, liveText);
    ASSERT_TRUE(livePicture && replayed);
    ASSERT_EQ(livePicture->Width, replayed->Width);
    ASSERT_EQ(livePicture->Height, replayed->Height);
    // Four bytes a pixel. Equal width and height are asserted first, so both buffers have the
    // length compared.
    EXPECT_EQ(std::memcmp(livePicture->bytes(), replayed->bytes(), livePicture->pixelCount() * 4), 0);
}

// The end of the range is excluded, so the indexes run from 0 to kEmulationCount - 1.
INSTANTIATE_TEST_SUITE_P(EachEmulation, DemoScreenTest, ::testing::Range(0, static_cast<int>(kEmulationCount)));

}  // namespace
