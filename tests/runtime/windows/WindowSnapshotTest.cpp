// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/WindowSnapshot.h"

#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"

using zel::windows::SnapshotWindow;
using zel::windows::WindowSnapshot;

namespace {

// Opens the startup windows and compares SnapshotWindow's copies with WindowTable and the desktop.
// A snapshot has two levels: Ready needs a running runtime and a graphic window's number, and
// usable() also needs that window to be initialised.
class WindowSnapshotTest : public RuntimeFixture {};

TEST_F(WindowSnapshotTest, NothingBeforeTheRuntimeIsReadyOrForOtherNumbers) {
    EXPECT_FALSE(SnapshotWindow(0).Ready);
    openStartupWindows();
    EXPECT_FALSE(SnapshotWindow(8).Ready);
    EXPECT_FALSE(SnapshotWindow(kNoWindow).usable());
    // Window 5 was not opened, so its snapshot is Ready but not usable.
    const WindowSnapshot unused = SnapshotWindow(5);
    EXPECT_TRUE(unused.Ready);
    EXPECT_FALSE(unused.usable());
}

TEST_F(WindowSnapshotTest, CopiesTheRecordOfAnInitialisedWindow) {
    openStartupWindows();
    // Both fields are set by hand before the snapshot is taken, so the checks below show that it
    // reads the current record and not the startup values.
    WindowTable[0].Visible = true;
    WindowTable[0].TextHpos = 7;
    const WindowSnapshot s = SnapshotWindow(0);
    EXPECT_TRUE(s.usable());
    EXPECT_TRUE(s.Visible);
    EXPECT_TRUE(s.AutoUpdate);
    EXPECT_EQ(s.View, desktop->programView(0));
    EXPECT_EQ(s.Window, desktop->windowOfView(desktop->programView(0)));
    EXPECT_EQ(s.Width, 1280);
    EXPECT_EQ(s.Height, 800);
    EXPECT_EQ(s.BitDepth, 24);
    EXPECT_EQ(s.BorderWidth, 16);
    EXPECT_EQ(s.BorderHeight, 16);
    EXPECT_EQ(s.TitleHeight, desktop->titleBarHeight());
    EXPECT_EQ(s.RGBColorBorder, t_PaletteColor(5));
    EXPECT_TRUE(s.HasFont);
    EXPECT_TRUE(s.HasText);
    EXPECT_EQ(s.TextWidth, 80);
    EXPECT_EQ(s.TextLastLine, 25);
    EXPECT_EQ(s.TextHpos, 7);
    EXPECT_EQ(s.TextColor, 0xC0);

    const WindowSnapshot graphics = SnapshotWindow(1);
    EXPECT_FALSE(graphics.HasFont);
    EXPECT_FALSE(graphics.HasText);
    EXPECT_EQ(graphics.BitDepth, 4);
}

}  // namespace
