// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the main program: its steps in order and their results.
#include "ProgramFixture.h"

#include "auxwindows/Printer.h"
#include "files/FileRecords.h"
#include "program/MainProgram.h"
#include "program/ProgramInfo.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"

#include <atomic>

namespace {

using StartupTest = ProgramFixture;

TEST_F(StartupTest, StepsRunInOrder) {
    // Both values are set to something the start must undo: the checks further down want the file
    // closed and the colour at 12, so they fail if the start leaves either as it was.
    FileTable[3].FileIsOpen = true;
    SerialConnection.FontColor = 3;
    startProgram();

    // Each entry is only the beginning of a timeline line, so what follows it may vary, and other
    // lines may stand between two steps.
    const std::vector<std::string> steps = {
        "log t_InitWindow: GraphicWindow #0 Start.",
        "log t_InitWindow: GraphicWindow #1 Start.",
        "title 0 ZelTerminal " + std::string(kTerminalNotice),
        "center 0",
        "front 0",
        "frame 11",
        "front 12",
    };
    // Index of the last step found. Each search begins one entry after it, and -1 makes the first
    // one begin at 0.
    long previous = -1;
    for (const std::string& step : steps) {
        long at = -1;
        const auto entries = timeline->timeline();
        for (size_t i = static_cast<size_t>(previous + 1); i < entries.size(); ++i)
            if (entries[i].rfind(step, 0) == 0) {
                at = static_cast<long>(i);
                break;
            }
        // A step that is not found leaves at at -1, which is never above previous, so one check
        // covers both a missing step and one that came too early.
        EXPECT_GT(at, previous) << step << " missing or out of order";
        // After a failure previous keeps its place, so the later steps are still looked for from
        // the last good one.
        if (at > previous) previous = at;
    }

    const zel::program::ProgramIdentity info = ProgramInfo();
    EXPECT_EQ(info.ProgramName, "ZelTerminal");
    EXPECT_EQ(info.ProgramKind, "Terminal-Emulation");
    EXPECT_EQ(info.ProgramVersion, 159);
    EXPECT_FALSE(info.ProgramNotice.empty());
    EXPECT_EQ(info.ProgramNotice.find('\n'), std::string::npos);
    EXPECT_EQ(DefaultWindow.load(), 0);
    // 355 points of content; the frame counts the title bar too.
    EXPECT_EQ(desktop->aux(11).frame.Height, 355 + desktop->titleBarHeight());
    // A 1920x1080 screen has no room beside the terminal window: the
    // preferences wait for the menu instead of covering it.
    EXPECT_FALSE(desktop->aux(11).visible);
    EXPECT_TRUE(desktop->programWindow(0).visible);
    EXPECT_FALSE(FileTable[3].FileIsOpen);
    EXPECT_EQ(LibraryPath(), "/opt/share/zelterminal/ZelBasicLibrary/");
    EXPECT_EQ(DefaultDirectory(), LibraryPath());
    EXPECT_TRUE(PrinterAutoUpdateRunning);
    EXPECT_EQ(SerialConnection.FontColor, 12);
    EXPECT_EQ(SerialConnection.BackgroundColor, 0);
    EXPECT_TRUE(ProgramStarted());
}

TEST_F(StartupTest, WhatWaitsForTheStartRunsOnceWindowZeroIsThere) {
    std::atomic<int> early{0}, late{0};
    std::atomic<bool> windowThere{false};
    WhenProgramStarted([&] {
        windowThere = WindowTable[0].Initialized;
        ++early;
    });
    // Registering alone must not run the callback.
    EXPECT_EQ(early, 0);
    startProgram();
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(windowThere);
    // No wait stands between this call and the check, so the callback has to run before
    // WhenProgramStarted returns.
    WhenProgramStarted([&] { ++late; });  // after the start: at once
    EXPECT_EQ(late, 1);
    // The second registration must not run the first callback again.
    EXPECT_EQ(early, 1);
}

TEST_F(StartupTest, TheGraphicsWindowIsPlainAndHasNoText) {
    startProgram();
    // Held to the end of the test, so it spans the reads of WindowTable below.
    RuntimeGuard guard;
    const t_Window& w = WindowTable[1];
    EXPECT_TRUE(w.Initialized);
    EXPECT_EQ(w.BitDepth, 4);
    EXPECT_FALSE(w.hasText());
    EXPECT_TRUE(WindowTable[0].hasText());
    EXPECT_EQ(WindowTable[0].TextWidth, 80);
    EXPECT_EQ(WindowTable[0].TextHeight, 25);
}

TEST(LibraryPathTest, BesideTheExecutableWhenThereElseUnderShare) {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char folder[] = "/tmp/zel-library-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string bin = std::string(folder) + "/bin";
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);

    // No library folder exists beside the executable yet, so the path goes up from bin to its
    // parent and down into share. The next check wants the same result with a slash at the end of
    // bin.
    EXPECT_EQ(LibraryPathFor(bin, 6), std::string(folder) + "/share/zelterminal/ZelBasicLibrary/");
    EXPECT_EQ(LibraryPathFor(bin + "/", 0), std::string(folder) + "/share/zelterminal/ZelBasicLibrary/");
    // From here on the folder beside the executable exists and must win over share.
    ASSERT_EQ(::mkdir((bin + "/ZelBasicLibrary").c_str(), 0700), 0);
    // The kind no longer matters: there is no development tree to look in.
    for (uint8_t kind : {0, 5, 6, 7, 255}) EXPECT_EQ(LibraryPathFor(bin, kind), bin + "/ZelBasicLibrary/");
    // The root has no parent to go up to, and the result must still begin with a single slash.
    EXPECT_EQ(LibraryPathFor("/", 6), "/share/zelterminal/ZelBasicLibrary/");

    ::rmdir((bin + "/ZelBasicLibrary").c_str());
    ::rmdir(bin.c_str());
    ::rmdir(folder);
}

}  // namespace
