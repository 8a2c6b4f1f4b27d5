// SPDX-License-Identifier: GPL-3.0-or-later
// Putting the command line to work: port settings over the name defaults,
// opening the device at start, the port list, and the capture of received bytes.
#include "ProgramFixture.h"

#include "program/CommandLine.h"
#include "program/CommandLineFront.h"
#include "program/StartOptions.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/settings/EmulationChoice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using zel::serial::SetReceiveCapture;

namespace {

using StartOptionsTest = ProgramFixture;

zel::program::CommandLine parsed(const std::vector<std::string>& args) {
    const zel::program::CommandLineResult r = ParseCommandLine(args);
    EXPECT_TRUE(r.ok) << r.error;
    return r.options;
}

TEST_F(StartOptionsTest, OptionsGoOverTheNameDefaults) {
    TamSerialPortPtr port = listedPort("/dev/ttyFAKE1", "usbmodem1234");
    const uint32_t nameBaud = port->baudRate();
    const TamTerminalSettings before = port->terminalSettings();

    ApplyPortOptions(*port, parsed({}));
    EXPECT_EQ(port->baudRate(), nameBaud);
    EXPECT_EQ(port->terminalSettings().terminalEmulation, before.terminalEmulation);

    ApplyPortOptions(*port, parsed({"-b", "57600", "-f", "rtscts", "-y", "even", "-s", "2", "-e", "-t", "adm3a", "--cr",
                                    "column1", "--rows", "24"}));
    EXPECT_EQ(port->baudRate(), 57600u);
    EXPECT_TRUE(port->usesRTSCTSFlowControl());
    EXPECT_FALSE(port->usesDTRDSRFlowControl());
    EXPECT_FALSE(port->usesDCDOutputFlowControl());
    EXPECT_EQ(port->parity(), TamSerialPortParityEven);
    EXPECT_EQ(port->numberOfStopBits(), 2u);
    const TamTerminalSettings after = port->terminalSettings();
    EXPECT_TRUE(after.shouldEchoKeyboardData);
    EXPECT_EQ(after.terminalEmulation, "ADM-3A");
    EXPECT_TRUE(after.crMovesToColumnOne);
    EXPECT_TRUE(after.twentyFourLines);
    EXPECT_EQ(after.ignoreCRLF, before.ignoreCRLF);
    EXPECT_EQ(after.fontColor, before.fontColor);

    ApplyPortOptions(*port, parsed({"-f", "dcd"}));
    EXPECT_FALSE(port->usesRTSCTSFlowControl());
    EXPECT_TRUE(port->usesDCDOutputFlowControl());
}

// --original turns on what the chosen emulation's real terminal did; --cr
// and --rows still choose, and an emulation of no real terminal keeps its settings.
TEST_F(StartOptionsTest, OriginalSettingsPerEmulation) {
    // The four results are listed in the order of the fields. With hazeltine, --cr and --rows take
    // back two of them and the original keys remain. The tvi950 case differs from the vt52 one
    // only in that it still wraps at the margin.
    const struct {
        std::vector<std::string> args;
        bool columnOne, twentyFour, keys, noWrap;
    } cases[] = {
        {{"-t", "vt52", "--original"}, true, true, true, true},
        {{"-t", "tvi950", "--original"}, true, true, true, false},
        {{"-t", "hazeltine", "--original", "--cr", "newline", "--rows", "25"}, false, false, true, false},
        {{"-t", "zelterminal", "--original"}, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The second argument is the name of the emulation, so every case has to begin with -t.
        SCOPED_TRACE(c.args[1]);
        // Starts from default settings, in which all four switches are off, so whatever is on
        // afterwards comes from the arguments.
        const TamTerminalSettings s = TerminalSettingsWith(TamTerminalSettings{}, parsed(c.args));
        EXPECT_EQ(s.crMovesToColumnOne, c.columnOne);
        EXPECT_EQ(s.twentyFourLines, c.twentyFour);
        EXPECT_EQ(s.originalKeys, c.keys);
        EXPECT_EQ(s.noWrapAtMargin, c.noWrap);
    }
    // The short "utf8" is turned into the name that the settings keep.
    EXPECT_EQ(TerminalSettingsWith(TamTerminalSettings{}, parsed({"--charset", "utf8"})).charset, "UTF-8");
}

// A VT100 had 24 lines: chosen at start, ANSI/VT100 gets them unless --rows says otherwise.
TEST_F(StartOptionsTest, AnsiChosenAtStartHasTwentyFourLinesUnlessTold) {
    // True means 24 lines. The default settings have the switch off, so only the arguments can
    // turn it on.
    const auto rowsOf = [](std::vector<std::string> args) {
        return TerminalSettingsWith(TamTerminalSettings{}, ParseCommandLine(args).options).twentyFourLines;
    };
    EXPECT_TRUE(rowsOf({"-t", "vt100"}));
    EXPECT_FALSE(rowsOf({"-t", "ansi", "--rows", "25"}));
    EXPECT_FALSE(rowsOf({"-t", "vt52"}));
}

// The command line and the preferences choose an emulation alike: the lines
// follow it unless the user chose them against the emulation in use.
TEST_F(StartOptionsTest, TheLinesFollowTheChosenEmulationUnlessChosenAgainstIt) {
    // 24 lines are the normal state of ANSI/VT100, the whole window that of the others. A port in
    // the normal state of its emulation takes over that of the new one: VT100 with 24 goes to VT52
    // with 25. A port that departs from it keeps its lines: VT52 with 24 goes to ADM-3A with 24.
    const struct {
        const char* from;
        bool fromTwentyFour;
        const char* to;
        bool twentyFour;
    } cases[] = {
        {"DEC VT52", false, "ANSI/VT100", true},
        {"ANSI/VT100", true, "DEC VT52", false},        // back to the whole window
        {"ANSI/VT100", false, "TeleVideo 950", false},  // 25 chosen for the VT100 stays
        {"DEC VT52", true, "ANSI/VT100", true},         // 24 chosen for the VT52 stays
        {"DEC VT52", true, "ADM-3A", true},
        {"ANSI/VT100", false, "ANSI/VT100", false},  // chosen again: the user's choice stays
        {"TTY", false, "ZelTerminal", false},
    };
    for (const auto& c : cases) {
        // Names the pair in a failure message, since all cases share the same checks.
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        TamTerminalSettings s;
        s.terminalEmulation = c.from;
        s.twentyFourLines = c.fromTwentyFour;
        const TamTerminalSettings chosen = WithEmulation(s, c.to);
        EXPECT_EQ(chosen.terminalEmulation, c.to);
        EXPECT_EQ(chosen.twentyFourLines, c.twentyFour);
    }
    // A port left in the VT100's 24 lines gets the whole window with a vintage emulation.
    TamTerminalSettings ansi;
    ansi.terminalEmulation = "ANSI/VT100";
    ansi.twentyFourLines = true;
    EXPECT_FALSE(TerminalSettingsWith(ansi, parsed({"-t", "vt52"})).twentyFourLines);
    // The same change with --original: the 24 lines that came with the VT100 are dropped, but the
    // real VT52 had 24 as well, so they are on in the end.
    EXPECT_TRUE(TerminalSettingsWith(ansi, parsed({"-t", "vt52", "--original"})).twentyFourLines);
}

TEST_F(StartOptionsTest, ADeviceGivenAtStartIsSelectedAndOpenedWithTheOptions) {
    RemoteEnd remote;
    // True says that a port was found and its opening begun. The connection is reported only while
    // the test pumps, hence the wait that follows.
    ASSERT_TRUE(OpenStartDevice(*controller, remote.path(), parsed({"-b", "38400", "-t", "vt52", "-e"})));
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    // The port is dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(controller->serialPort());
    EXPECT_EQ(controller->serialPort()->path(), remote.path());
    EXPECT_EQ(controller->serialPort()->baudRate(), 38400u);
    EXPECT_EQ(controller->serialPort()->terminalEmulation(), "DEC VT52");
    EXPECT_TRUE(SerialConnection.EchoKeyboard);
    // Opening a device at start clears the screen once, and applying the options must not clear it
    // again.
    EXPECT_EQ(controls.clears, 1);
}

// A path given with --port that the registry does not know (here a link to a
// pseudo-terminal, as socat makes one) is treated like a device: it stays in
// the port list, and when its far end goes and comes back under the same
// path it is opened again with its settings.
TEST_F(StartOptionsTest, APathGivenAtStartIsListedAndReopenedWhenItComesBack) {
    char folder[] = "/tmp/zel-link-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/ttyV0";
    const auto pointTo = [&](const RemoteEnd& remote) {
        const std::string fresh = link + ".new";
        ::unlink(fresh.c_str());
        ASSERT_EQ(::symlink(remote.path().c_str(), fresh.c_str()), 0);
        ASSERT_EQ(::rename(fresh.c_str(), link.c_str()), 0);
    };
    const auto listed = [&](const TamSerialPortPtr& port) {
        const auto ports = manager->availablePorts();
        return std::find(ports.begin(), ports.end(), port) != ports.end();
    };
    auto remote = std::make_unique<RemoteEnd>();
    pointTo(*remote);
    ASSERT_TRUE(OpenStartDevice(*controller, link, parsed({"-b", "38400"})));
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    const TamSerialPortPtr port = controller->serialPort();
    ASSERT_TRUE(port);
    EXPECT_TRUE(listed(port));

    // The far end goes: the port is waited for and stays listed.
    remote.reset();
    ASSERT_TRUE(pumpUntil([&] { return controller->waitingForDevice(); }));
    EXPECT_EQ(controls.titles.back(), "Warte auf Gerät…");
    EXPECT_EQ(controller->awaitedPort(), port);
    EXPECT_TRUE(listed(port));

    // A pseudo-terminal that another program holds (a shell in a new
    // terminal tab that got the number) is not taken from it.
    {
        RemoteEnd taken;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, taken.path().c_str(), O_RDWR | O_NOCTTY, 0);
        char sleep[] = "sleep", seconds[] = "30";
        char* argv[] = {sleep, seconds, nullptr};
        pid_t holder = 0;
        ASSERT_EQ(::posix_spawnp(&holder, "sleep", &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        pointTo(taken);
        const std::string held =
            "Reconnect: " + link + " is held by sleep (PID " + std::to_string(holder) + "), not taken over.";
        EXPECT_TRUE(pumpUntil([&] { return log.contains(held); }));
        EXPECT_FALSE(SerialConnection.connected());
        EXPECT_TRUE(controller->waitingForDevice());
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        ::unlink(link.c_str());
    }

    // A new far end under the same path is opened, the speed kept.
    RemoteEnd back;
    pointTo(back);
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    EXPECT_EQ(controller->serialPort(), port);
    EXPECT_EQ(port->baudRate(), 38400u);
    EXPECT_FALSE(controller->waitingForDevice());
    EXPECT_EQ(controls.titles.back(), "Trennen");
    s_SerialSendString("da");
    EXPECT_EQ(readRemote(back, 2), "da");
    EXPECT_TRUE(listed(port));

    controller->setSerialPort(nullptr);
    ::unlink(link.c_str());
    ::rmdir(folder);
}

TEST_F(StartOptionsTest, NoPortAtTheGivenPathIsALogLine) {
    // The failure leaves no port selected, so the program can go on without a connection.
    EXPECT_FALSE(OpenStartDevice(*controller, "/nonexistent/tty", parsed({})));
    EXPECT_TRUE(log.contains("OpenStartDevice: No serial port at '/nonexistent/tty'."));
    EXPECT_FALSE(controller->serialPort());
}

// A device not plugged in is the device all the same, whether named with
// --port or alone: it is said missing, not handed on as an event file.
TEST_F(StartOptionsTest, WhichPathOnTheCommandLineNamesTheDevice) {
    char file[] = "/tmp/zel-event-XXXXXX";
    const int fd = ::mkstemp(file);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const struct {
        std::string path;
        bool device;
    } cases[] = {
        {"/dev/null", true},  // a character device
        {"rfc2217://lab-pi:2000", true},
        {"tcp://[fe80::2]:2001", true},
        {"/dev/ttyZELMISSING9", true},  // not there
        {file, false},                  // an existing file of any name is an event file
        {"/tmp", false},
        {"/tmp/zel-missing-folder/sitzung.zelev", false},  // a missing event file stays one
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NamesDevice(c.path), c.device) << c.path;
    ::unlink(file);
}

// A device named at start that is not there is said where the user looks:
// the status line, a desktop notification and standard error; nothing else
// is selected in its place (the last port used stays unselected).
TEST_F(StartOptionsTest, AMissingDeviceIsToldAndNothingIsSelected) {
    const std::string missing = "/dev/ttyZELMISSING9";
    const std::string told = "Gerät " + missing + " nicht gefunden – ist es angeschlossen?";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--port", missing}, {missing}}) {
        SCOPED_TRACE(args.front());
        zel::program::CommandLineOutcome front;
        front.options = parsed(args);
        front.plan = PlanStart(front.options);
        ASSERT_TRUE(front.plan.ok);
        EXPECT_EQ(front.plan.device, missing);
        EXPECT_TRUE(front.plan.eventFiles.empty());
        std::ostringstream err;
        log.clear();
        ApplyStartPlan(*controller, front, err);
        EXPECT_EQ(err.str(), "zelterminal: " + told + "\n");
        EXPECT_EQ(controls.status(), told);
        EXPECT_FALSE(desktop->notifications().empty());
        if (!desktop->notifications().empty()) {
            EXPECT_EQ(desktop->notifications().back(), std::make_pair(std::string("Verbindung fehlgeschlagen"), told));
        }
        EXPECT_FALSE(controller->serialPort());
        EXPECT_TRUE(log.contains("OpenStartDevice: No serial port at '" + missing + "'."));
    }
}

TEST_F(StartOptionsTest, ThePortListShowsNameNodeAndDriver) {
    char dir[] = "/tmp/zel-sysfs-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string sys = dir;
    ASSERT_EQ(::mkdir((sys + "/device").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("../../../bus/usb-serial/drivers/ftdi_sio", (sys + "/device/driver").c_str()), 0);

    TamSerialPortPtr ftdi =
        TamSerialPort::serialPortWithDevice({"/dev/ttyFAKE2", "/dev/ttyFAKE2", "usbserial-A1", sys});
    TamSerialPortPtr bare = TamSerialPort::serialPortWithDevice({"/dev/ttyFAKE3", "/dev/ttyFAKE3", "ttyS0", ""});
    EXPECT_EQ(PortListText({ftdi, nullptr, bare}), "usbserial-A1\t/dev/ttyFAKE2\tftdi_sio\nttyS0\t/dev/ttyFAKE3\t-\n");
    EXPECT_EQ(PortListText({}), "");

    ::unlink((sys + "/device/driver").c_str());
    ::rmdir((sys + "/device").c_str());
    ::rmdir(dir);
}

TEST_F(StartOptionsTest, TheLogKeepsEveryReceivedByteRaw) {
    char name[] = "/tmp/zel-capture-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    { std::ofstream(name, std::ios::binary) << "old:"; }
    ASSERT_TRUE(SetReceiveCapture(name));
    RemoteEnd remote;
    openRemote(remote);
    const std::string bytes("A\0\x1b"
                            "Y!!\xff\r\n",
                            9);
    remote.write(bytes);
    EXPECT_TRUE(pumpUntil([] { return SerialReceiveBuffer.LastLength >= 9; }));
    // A chunk that arrives while received text is being dropped is kept too.
    SerialReceiveBuffer.Enabled = false;
    remote.write("zz");
    EXPECT_TRUE(pumpUntil([&] { return log.contains("serialPort, didReceiveData: 2 Bytes discarded"); }));
    SerialReceiveBuffer.Enabled = true;
    ASSERT_TRUE(SetReceiveCapture(""));

    std::ifstream in(name, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old:" + bytes + "zz");
    ::unlink(name);

    EXPECT_FALSE(SetReceiveCapture("/nonexistent/folder/capture"));
    EXPECT_EQ(log.count("SetReceiveCapture: Cannot open '/nonexistent/folder/capture': No such file or directory"), 1u);
}

}  // namespace
