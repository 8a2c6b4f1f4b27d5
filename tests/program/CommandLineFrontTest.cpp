// SPDX-License-Identifier: GPL-3.0-or-later
// The command line before any window: what ends the process at once, with
// which output and status, and what goes on to the start.
#include "program/CommandLineFront.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/monitor/LineLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

using zel::program::CommandLineOutcome;

namespace {

// A fixed device list makes the output of -l independent of what is plugged into the machine.
std::vector<TamSerialDeviceInfo> twoDevices() {
    return {{"/dev/ttyUSB0", "/dev/ttyUSB0", "usbserial-A1", ""}, {"/dev/ttyACM0", "/dev/ttyACM0", "usbmodem1", ""}};
}

// Status 0 stands for a request that was answered, 2 for a command line that cannot be accepted
// and 1 for a log file that cannot be opened. Each row hands in its own streams, so nothing goes
// to the real standard output or error.
TEST(CommandLineFrontTest, WhatEndsTheProcessAtOnce) {
    const struct {
        std::vector<std::string> args;
        int status;
        // An empty string is found in any output, so the rows with an error do not check standard
        // output.
        std::string out;  // a part of standard output
        std::string err;  // all of standard error
    } cases[] = {
        {{"--version"}, 0, "ZelTerminal 1.59\n", ""},
        {{"--help"}, 0, "Aufruf: zelterminal [OPTIONEN] [GERÄT|DATEI...]", ""},
        {{"-l"}, 0, "usbserial-A1\t/dev/ttyUSB0\t-\nusbmodem1\t/dev/ttyACM0\t-\n", ""},
        {{"--frobnicate"}, 2, "", "zelterminal: unbekannte Option „--frobnicate“\n"},
        {{"-t", "vt220", "/dev/ttyUSB0"}, 2, "", "zelterminal: unbekannte Emulation „vt220“\n"},
        {{"--port", "/dev/null", "/dev/zero"},
         2,
         "",
         "zelterminal: nur ein Gerät kann geöffnet werden („/dev/null“, „/dev/zero“)\n"},
        {{"--log", "/nonexistent/folder/log"},
         1,
         "",
         "zelterminal: Datei „/nonexistent/folder/log“ kann nicht geöffnet werden\n"},
        {{"--log-lines", "/nonexistent/folder/lines.log"},
         1,
         "",
         "zelterminal: Datei „/nonexistent/folder/lines.log“ kann nicht geöffnet werden\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        const CommandLineOutcome front = CommandLineFront(c.args, out, err, twoDevices);
        // An assertion, because the next line dereferences the optional.
        ASSERT_TRUE(front.exitStatus) << c.args[0];
        EXPECT_EQ(*front.exitStatus, c.status) << c.args[0];
        EXPECT_NE(out.str().find(c.out), std::string::npos) << c.args[0] << ": " << out.str();
        // Compared whole, with the line break that ends the message; on success nothing may be
        // written here.
        EXPECT_EQ(err.str(), c.err) << c.args[0];
    }
}

TEST(CommandLineFrontTest, ARunGoesOnWithItsPlan) {
    std::ostringstream out, err;
    const CommandLineOutcome front =
        CommandLineFront({"-b", "115200", "/dev/null", "/tmp/a.zev"}, out, err, twoDevices);
    // No exit status is the sign to go on with the start, using the options and the plan.
    EXPECT_FALSE(front.exitStatus);
    EXPECT_EQ(front.options.baudRate, 115200u);
    // Both paths are given without an option. /dev/null goes to the device and /tmp/a.zev to the
    // event files.
    EXPECT_EQ(front.plan.device, "/dev/null");  // a character device
    EXPECT_EQ(front.plan.eventFiles, std::vector<std::string>{"/tmp/a.zev"});
    EXPECT_EQ(out.str() + err.str(), "");
    zel::serial::SetReceiveCapture("");
}

// Given a folder, the text log gets a file in it named from the device.
TEST(CommandLineFrontTest, ALineLogInAFolderIsNamedFromTheDevice) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zel-front-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ostringstream out, err;
    const CommandLineOutcome front = CommandLineFront({"--log-lines", folder.string(), "/dev/null"}, out, err, {});
    EXPECT_FALSE(front.exitStatus) << err.str();
    // The log belongs to the whole process, so the path that was chosen is read from it and not
    // from the outcome.
    const std::string path = zel::serial::SharedLineLog().path();
    // Stopped before the checks, so that a failing one cannot leave it running for later tests.
    zel::serial::SharedLineLog().stop();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder);
    // rfind with position 0 looks only at the start of the name: "null_" comes from /dev/null, and
    // what follows is left open.
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("null_", 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    std::filesystem::remove_all(folder);
}

}  // namespace
