// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "support/RuntimeFixture.h"

using enum zel::windows::WindowPosCode;

namespace {

class GeometryTest : public RuntimeFixture {};

// Every code t_WindowPos answers is checked against the start-up geometry. The title bar height
// and the frame origin come from the headless desktop, so the expectations hold whatever values it
// picks for them.
TEST_F(GeometryTest, StartupWindowCodes) {
    openStartupWindows();
    const int64_t title = desktop->titleBarHeight();
    const zel::Rect frame = desktop->programWindow(0).frame;
    struct Case {
        int64_t code, expected;
    };
    // The picture of 1280 x 800 has a border of 16 on each side, which gives 1280 + 2 * 16 = 1312
    // and 800 + 2 * 16 = 832; the frame adds the title bar to the height only. The frame's Y
    // counts from the bottom of the 1080-line screen, so the top is what remains above Y and the
    // frame height. The unnamed codes 21 and -1 must answer 0.
    const Case cases[] = {
        {kWindowPosTextFirstColumn, 1},
        {kWindowPosTextFirstLine, 1},
        {kWindowPosTextLastColumn, 80},
        {kWindowPosTextLastLine, 25},
        {kWindowPosTextColumns, 80},
        {kWindowPosTextLines, 25},
        {kWindowPosTextWidth, 80},
        {kWindowPosTextHeight, 25},
        {kWindowPosPictureWidth, 1280},
        {kWindowPosPictureHeight, 800},
        {kWindowPosFrameWidth, 1312},
        {kWindowPosContentHeight, 832},
        {kWindowPosFrameHeight, 832 + title},
        {kWindowPosOriginX, int64_t(frame.X)},
        {kWindowPosTop, 1080 - int64_t(frame.Y) - (832 + title)},
        {kWindowPosScreenWidth, 1920},
        {kWindowPosScreenHeight, 1080},
        {kWindowPosTitleHeight, title},
        {kWindowPosBorderWidth, 16},
        {kWindowPosBorderHeight, 16},
        {kWindowPosOriginY, int64_t(frame.Y)},
        {21, 0},
        {-1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(t_WindowPos(0, c.code), c.expected) << "code " << c.code;
    // The platform frame was sized to picture + borders + title bar.
    EXPECT_EQ(frame.Width, 1312);
    EXPECT_EQ(frame.Height, 832 + title);
    // The view lies inside the borders, so its origin is (16, 16) and its size is the bare
    // picture.
    EXPECT_EQ(desktop->view(0).frame, (zel::Rect{16, 16, 1280, 800}));
}

// An auxiliary window answers from its frame: the last text column is the width less one, 300 - 1
// = 299, and the first is 0, not 1 as in a program window. The picture height leaves out the title
// bar.
TEST_F(GeometryTest, AuxiliaryWindowAndNotReadyCodes) {
    desktop->aux(8).frame = zel::Rect{10, 20, 300, 200};
    EXPECT_EQ(t_WindowPos(8, kWindowPosTextLastColumn), 299);
    EXPECT_EQ(t_WindowPos(8, kWindowPosPictureHeight), 200 - desktop->titleBarHeight());
    EXPECT_EQ(t_WindowPos(8, kWindowPosTextFirstColumn), 0);
    // Before the runtime is ready a program window answers from its frame.
    for (int code = kWindowPosTextFirstColumn; code <= kWindowPosTextHeight; ++code) EXPECT_EQ(t_WindowPos(3, code), 0);
    EXPECT_EQ(t_WindowPos(3, kWindowPosTitleHeight), desktop->titleBarHeight());
    EXPECT_EQ(t_WindowPos(3, kWindowPosFrameWidth), int64_t(desktop->programWindow(3).frame.Width));
}

TEST_F(GeometryTest, MissingWindowsLogTheirLine) {
    zel::HeadlessOptions options;
    // The gaps must be set before start(), which takes the options.
    options.programViews[5] = false;
    options.auxWindows[4] = false;
    start(options);
    EXPECT_EQ(t_WindowPos(5, kWindowPosFrameWidth), 0);
    t_WindowSize(5, 0, 0, 10, 10);
    t_WindowCenter(12);
    t_WindowTitle(13, "x");
    t_WindowTitleVisible(5, true);
    t_WindowFront(5);
    t_WindowVisible(12, true);
    // Each function logs under its own name, so one line cannot stand in for another's.
    for (const char* line : {"t_WindowPos: Window does not exist.", "t_WindowSize: Window does not exist.",
                             "t_WindowCenter: Window does not exist.", "t_WindowTitle: Window does not exist.",
                             "t_WindowTitleVisible: Window does not exist.", "t_WindowFront: Window does not exist.",
                             "t_WindowVisible: Window does not exist."})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(GeometryTest, SizeKeepsCurrentValuesAndRefusesUninitialised) {
    openStartupWindows();
    // The frame is moved behind the runtime's back: -1 must keep the position the platform has
    // now, not one remembered from opening.
    desktop->programWindow(0).frame.X = 50;
    desktop->programWindow(0).frame.Y = 60;
    t_WindowSize(0, -1, -1, -1, -1);
    const zel::Rect f = desktop->programWindow(0).frame;
    EXPECT_EQ(f.X, 50);
    EXPECT_EQ(f.Y, 60);
    EXPECT_EQ(f.Width, 1312);
    // Window 4 exists but was not opened, so it gets another message than a missing window.
    t_WindowSize(4, 0, 0, 100, 100);
    EXPECT_TRUE(log.contains("t_WindowSize: Window #4 not initialized."));
    t_WindowSize(11, 5, 6, 400, 300);
    // The height given for an auxiliary window is that of its content; the title bar is added on
    // top.
    EXPECT_EQ(desktop->aux(11).frame, (zel::Rect{5, 6, 400, 300.0 + desktop->titleBarHeight()}));
}

TEST_F(GeometryTest, VisibilityAndFront) {
    openStartupWindows();
    t_WindowFront(0);
    EXPECT_TRUE(WindowTable[0].Visible);
    EXPECT_TRUE(desktop->programWindow(0).visible);
    EXPECT_TRUE(desktop->programWindow(0).key);
    // A value other than 0, so that the reset on hiding shows.
    WindowTable[0].UpdateDuration = 123;
    t_WindowVisible(0, false);
    EXPECT_FALSE(WindowTable[0].Visible);
    EXPECT_EQ(WindowTable[0].UpdateDuration, 0);
    EXPECT_FALSE(desktop->programWindow(0).visible);

    t_WindowTitleVisible(0, false);
    EXPECT_EQ(WindowTable[0].TitleHeight, 0);
    EXPECT_FALSE(desktop->programWindow(0).titled);
    EXPECT_EQ(desktop->programWindow(0).frame.Height, 832 + desktop->titleBarHeight());  // frame unchanged

    t_WindowCenter(0);
    // (1920 - 1312) / 2 = 304; only the horizontal position is checked.
    EXPECT_EQ(desktop->programWindow(0).frame.X, (1920 - 1312) / 2);
}

TEST_F(GeometryTest, PasteboardWindowShowsPasteboardText) {
    // The text is set before the window is shown, because showing it is what fills the view.
    desktop->setPasteboardString("Hallo");
    t_WindowVisible(8, true);
    EXPECT_EQ(desktop->textOf(8), "Hallo");
    EXPECT_TRUE(desktop->aux(8).visible);
    t_WindowVisible(8, false);
    EXPECT_FALSE(desktop->aux(8).visible);
}

TEST_F(GeometryTest, MissingTextViewsBeep) {
    zel::HeadlessOptions options;
    options.textViews[0] = options.textViews[1] = options.textViews[2] = false;
    start(options);
    t_WindowVisible(8, true);
    t_WindowVisible(9, true);
    t_WindowVisible(10, true);
    // Lets queued work run before the log and the beeps are read.
    desktop->processEvents();
    EXPECT_TRUE(log.contains("t_WindowVisible: Pasteboard window is nil, resource undefined."));
    EXPECT_TRUE(log.contains("t_WindowVisible: Virtual printer window is nil, resource undefined."));
    EXPECT_TRUE(log.contains("t_WindowVisible: System console window is nil, resource undefined."));
    // One beep for each of the three windows without a text view, and window 9 stays hidden.
    EXPECT_EQ(desktop->beepCount(), 3);
    EXPECT_FALSE(desktop->aux(9).visible);
}

}  // namespace
