// SPDX-License-Identifier: GPL-3.0-or-later
// The program views: pictures, keys and mouse presses.
#include "support/qt/QtFixture.h"

#include "desktop/views/KeyMap.h"
#include "desktop/views/ViewPainting.h"
#include "events/InputEvents.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The largest coordinates are 63 and 47, so the products in patternAt stay within one colour byte:
// 63 * 4 = 252 and 47 * 5 = 235. A larger window would need smaller factors.
constexpr int kWidth = 64, kHeight = 48, kBorder = 4;

// A pattern that tells every pixel apart from its neighbours.
uint32_t patternAt(int x, int y) {
    // Red, green and blue sit in the order of Qt's ARGB32, with full alpha, so the value compares
    // directly with QImage::pixel. Point (17, 23) gives red 68, green 115 and blue 40, that is
    // 0xFF447328.
    return 0xFF000000u | (uint32_t(x * 4) << 16) | (uint32_t(y * 5) << 8) | uint32_t((x + y) & 0xFF);
}

void writePattern() {
    RuntimeGuard guard;
    const t_Window& w = WindowTable[0];
    // The pointer runs from row to row without a gap: 64 pixels of 3 bytes make 192 bytes a row
    // and 9216 for the picture, red first. This holds only for a 24-bit window of exactly this
    // size.
    uint8_t* p = Memory + w.MemoryStart;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = patternAt(x, y);
            *p++ = uint8_t(c >> 16);
            *p++ = uint8_t(c >> 8);
            *p++ = uint8_t(c);
        }
    }
}

class ViewTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launchWithWindow0(kWidth, kHeight);
        t_WindowFront(0);
        // Cleared last, so that nothing queued while the window was set up is taken for a test's
        // first key. The mouse queue is left to the test that reads it.
        KeyEventQueue.clear();
    }
};

TEST_F(ViewTest, ThePictureReachesTheViewAtScaleOneAndTwo) {
    writePattern();
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // The view's size is asserted before the picture is sampled, because the index arithmetic
        // below depends on it.
        t_WindowSize(0, -1, -1, kWidth * scale, kHeight * scale);
        ASSERT_EQ(view(0)->size(), QSize(kWidth * scale, kHeight * scale));
        // On a high-density screen the picture meets device pixels.
        const QImage shot = view(0)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // One picture pixel covers scale times the device pixel ratio in each direction: scale 2
        // on a screen of ratio 2 gives blocks of 4 x 4 and a shot of 256 x 192.
        const int pixels = scale * qRound(shot.devicePixelRatio());
        ASSERT_EQ(shot.size(), QSize(kWidth * pixels, kHeight * pixels));
        // The origin and its two neighbours show a shift by one pixel, the last pixel a cut edge,
        // and the two uneven points an exchange of x and y. Each block is compared pixel by pixel,
        // so smoothing would fail too.
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {kWidth - 1, kHeight - 1}, {17, 23}, {40, 3}}) {
            for (int dy = 0; dy < pixels; ++dy)
                for (int dx = 0; dx < pixels; ++dx)
                    EXPECT_EQ(shot.pixel(x * pixels + dx, y * pixels + dy), patternAt(x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(WindowTable[0].VerticalBlank);  // false only while the picture is built
}

// One image pixel stands for one picture pixel: with the view at 128 x 96 the image is still 64 x
// 48. The numbers 8 and 1 give a null image.
TEST_F(ViewTest, WindowPictureHasThePicturesOwnSize) {
    writePattern();
    t_WindowSize(0, -1, -1, kWidth * 2, kHeight * 2);  // the view's size does not matter
    const QImage picture = t_WindowPicture(0);
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(picture.pixel(17, 23), patternAt(17, 23));
    EXPECT_TRUE(t_WindowPicture(8).isNull());
    EXPECT_TRUE(t_WindowPicture(1).isNull());  // not initialised
}

TEST_F(ViewTest, BothDrawingPathsShowThePicture) {
    writePattern();
    for (bool quick : {false, true}) {
        {
            // The inner scope ends the guard before the view is asked to paint, so the test does
            // not hold it during the grab.
            RuntimeGuard guard;
            WindowTable[0].QuickUpdate = quick;
        }
        // The view's answer follows the flag with no call in between to tell it of the change.
        EXPECT_EQ(view(0)->wantsUpdateLayer(), quick);
        const QImage shot = view(0)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shot.pixel(5, 7), patternAt(5, 7)) << quick;
    }
}

// One key press as Qt would deliver it, and the event the program must read for it.
struct KeyCase {
    const char* name;
    uint32_t scanCode;  // evdev
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int64_t value;
    bool cursorKey;
    bool functionKey;
    // In the table Shift is 0x02, Control 0x04, Alt 0x08, the keypad 0x20, and 0x80 marks the
    // arrows, F1, Home, Page Down and Forward Delete.
    int64_t mods;  // flag bits 16.. shifted down
};

TEST_F(ViewTest, KeysThroughTheViewGiveTheirEvents) {
    const QString ctrlA(QChar(1));
    // The value is not simply the text's first byte. Backspace carries 8 but gives 127, Forward
    // Delete carries 127 but gives 7, Shift+Tab carries a tab but gives 20, and the arrows give a
    // value with no text at all.
    const KeyCase cases[] = {
        {"a", 30, Qt::Key_A, Qt::NoModifier, "a", 97, false, false, 0},
        {"Shift+a", 30, Qt::Key_A, Qt::ShiftModifier, "A", 65, false, false, 0x02},
        {"Alt+a", 30, Qt::Key_A, Qt::AltModifier, "a", 97, false, false, 0x08},
        {"Alt+a giving å", 30, Qt::Key_A, Qt::AltModifier, QString::fromUtf8("å"), 176, false, false, 0x08},
        {"Control+a", 30, Qt::Key_A, Qt::ControlModifier, ctrlA, 1, false, false, 0x04},
        {"Return", 28, Qt::Key_Return, Qt::NoModifier, "\r", 13, false, false, 0},
        {"Tab", 15, Qt::Key_Tab, Qt::NoModifier, "\t", 9, false, false, 0},
        {"Shift+Tab", 15, Qt::Key_Backtab, Qt::ShiftModifier, "\t", 20, false, false, 0x02},
        {"Escape", 1, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), 27, false, false, 0},
        {"Delete", 14, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)), 127, false, false, 0},
        {"Forward Delete", 111, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), 7, false, false, 0x80},
        {"Left", 105, Qt::Key_Left, Qt::NoModifier, "", 8, true, false, 0x80},
        {"Right", 106, Qt::Key_Right, Qt::NoModifier, "", 21, true, false, 0x80},
        {"Down", 108, Qt::Key_Down, Qt::NoModifier, "", 10, true, false, 0x80},
        {"Up", 103, Qt::Key_Up, Qt::NoModifier, "", 11, true, false, 0x80},
        {"F1", 59, Qt::Key_F1, Qt::NoModifier, "", 129, false, true, 0x80},
        {"Home", 102, Qt::Key_Home, Qt::NoModifier, "", 2, true, false, 0x80},
        {"Page Down", 109, Qt::Key_PageDown, Qt::NoModifier, "", 3, true, false, 0x80},
        {"keypad Enter", 96, Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, false, false, 0x20},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // X11 key codes are the evdev codes plus a fixed offset, so the offset is added to look
        // like a real native scan code.
        QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode + kX11KeyCodeOffset, 0, 0, c.text);
        QCoreApplication::sendEvent(view(0), &press);
        // Taking the event also fills CurrentEvent, so the checks below are about this key and
        // make no sense if the value is wrong.
        ASSERT_EQ(t_NextKeyEvent(), c.value);
        EXPECT_EQ(CurrentEvent.Kind, 1);
        EXPECT_EQ(CurrentEvent.Window, 0);
        EXPECT_EQ(CurrentEvent.CursorKeyPressed, c.cursorKey);
        EXPECT_EQ(CurrentEvent.FunctionKeyPressed, c.functionKey);
        EXPECT_EQ(CurrentEvent.Mods, c.mods);
        // -1 means an empty queue: one press gives exactly one event. Anything the release queued
        // would appear as a wrong value in the next round.
        EXPECT_EQ(t_NextKeyEvent(), -1);
        QKeyEvent release(QEvent::KeyRelease, c.qtKey, c.modifiers, c.scanCode + kX11KeyCodeOffset, 0, 0, c.text);
        QCoreApplication::sendEvent(view(0), &release);
        EXPECT_FALSE(KeyDown.load());
    }
    // The queue has been polled empty since that key, and CurrentEvent must still hold it.
    EXPECT_EQ(CurrentEvent.Index, 76);  // the key code of the last key, keypad Enter
}

// The keypad: with Num Lock on its characters, with Num Lock off the
// navigation keys it shows; keys with nothing to send queue nothing.
TEST_F(ViewTest, TheKeypadAndKeysWithoutBytes) {
    constexpr quint32 kNumLock = 0x10;  // X11's Mod2
    struct Case {
        const char* name;
        uint32_t scanCode;
        int qtKey;
        quint32 native;
        QString text;
        int64_t value;  // -1: no event
        int64_t keyCode = 0;
        bool cursorKey = false;
        bool numLock = false;
    };
    // The key code follows what the key means, not where it sits: scan code 83 gives 65 as the
    // full stop and 117 as Delete.
    const Case cases[] = {
        {"keypad 1 with Num Lock", 79, Qt::Key_1, kNumLock, "1", '1', 83, false, true},
        {"keypad . with Num Lock", 83, Qt::Key_Period, kNumLock, ".", '.', 65, false, true},
        {"keypad 8 as Up", 72, Qt::Key_Up, 0, "", 11, 126, true},
        {"keypad 7 as Home", 71, Qt::Key_Home, 0, "", 2, 115, true},
        {"keypad 4 as Left", 75, Qt::Key_Left, 0, "", 8, 123, true},
        {"keypad . as Delete", 83, Qt::Key_Delete, 0, "", 7, 117},
        {"keypad + without Num Lock", 78, Qt::Key_Plus, 0, "+", '+', 69},
        {"keypad 5 without Num Lock", 76, Qt::Key_Clear, 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt has no keyboard modifier for Num Lock, so its state travels in the native modifiers.
        QKeyEvent press(QEvent::KeyPress, c.qtKey, Qt::KeypadModifier, c.scanCode + kX11KeyCodeOffset, 0, c.native,
                        c.text);
        QCoreApplication::sendEvent(view(0), &press);
        ASSERT_EQ(t_NextKeyEvent(), c.value);
        // Without an event CurrentEvent still describes the row before, so there is nothing to
        // compare.
        if (c.value < 0) continue;
        EXPECT_EQ(CurrentEvent.Index, c.keyCode);
        EXPECT_EQ(CurrentEvent.CursorKeyPressed, c.cursorKey);
        EXPECT_TRUE(CurrentEvent.NumericPadPressed);
        EXPECT_EQ(CurrentEvent.NumLockOn, c.numLock);
        EXPECT_EQ(t_NextKeyEvent(), -1);
    }
    // Num Lock and Scroll Lock are locks; Menu has no position and no character.
    for (auto [key, scanCode] : {std::pair{Qt::Key_NumLock, 69u}, {Qt::Key_ScrollLock, 70u}, {Qt::Key_Menu, 127u}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, scanCode + kX11KeyCodeOffset, 0, 0, "");
        QCoreApplication::sendEvent(view(0), &press);
        EXPECT_EQ(t_NextKeyEvent(), -1) << scanCode;
    }
}

TEST_F(ViewTest, ControlKeypadSevenRedirectsOutputInsteadOfQueueing) {
    {
        RuntimeGuard guard;
        // Starts at 1, so that the 0 read at the end can only come from the key press.
        WindowTable[0].TextRedirectOutput = 1;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier, 71 + kX11KeyCodeOffset, 0, 0,
                    "7");
    QCoreApplication::sendEvent(view(0), &press);
    EXPECT_EQ(t_NextKeyEvent(), -1);
    RuntimeGuard guard;
    EXPECT_EQ(WindowTable[0].TextRedirectOutput, 0);
}

TEST_F(ViewTest, ClicksInTheViewAndItsBorderGiveTheirCells) {
    MouseEventQueue.clear();
    t_WindowSize(0, -1, -1, kWidth, kHeight);
    struct Click {
        QWidget* target;
        QPointF at;
        int64_t clickX, clickY;
    };
    QWidget* content = windowOf(0)->content();
    const int contentHeight = content->height();
    // Content rows count from the top, and the picture ends kBorder above the bottom. A y of
    // contentHeight - 9 is therefore picture row 52 - 9 = 43, which is kHeight - 5. In the border
    // the column is replaced by a mark for the side, -1 left and -2 right, while the row stays
    // real.
    const Click clicks[] = {
        {view(0), QPointF(0, 0), 0, 0},
        {view(0), QPointF(10.5, 20), 10, 20},
        {content, QPointF(1, contentHeight - kBorder - 5), -1, kHeight - 5},                     // left border
        {content, QPointF(kBorder + kWidth + 2, contentHeight - kBorder - 1), -2, kHeight - 1},  // right border
    };
    for (const Click& c : clicks) {
        const QPointF global = c.target->mapToGlobal(c.at);
        QMouseEvent press(QEvent::MouseButtonPress, c.at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.target, &press);
        const auto event = MouseEventQueue.takeOldest();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Kind, 2);
        EXPECT_EQ(event->ClickX, c.clickX) << c.at.x();
        EXPECT_EQ(event->ClickY, c.clickY) << c.at.y();
        EXPECT_EQ(event->Index, 1);
    }
}

}  // namespace
