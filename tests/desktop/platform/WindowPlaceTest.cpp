// SPDX-License-Identifier: GPL-3.0-or-later
// A window with a place memory opens where it was left and remembers where
// it is moved to once it rests; a place on no screen is forgotten.
#include "support/qt/QtFixture.h"

#include "desktop/platform/DesktopWindow.h"
#include "desktop/windows/DesktopMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QThread>

#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

class WindowPlaceTest : public ::testing::Test {
protected:
    void SetUp() override { zel::qt::setDesktopMemoryEnabled(true); }
    void TearDown() override { zel::qt::setDesktopMemoryEnabled(false); }
};

TEST_F(WindowPlaceTest, OpensWhereItWasLeftAndRemembersAMove) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint left = screen.topLeft() + QPoint(100, 120);
    zel::qt::rememberPlace(QStringLiteral("placeTest"), left);
    {
        zel::qt::DesktopWindow window(QStringLiteral("Ort"));
        window.resize(200, 100);
        window.setPlaceMemory(QStringLiteral("placeTest"));
        window.show();
        pump(20);
        EXPECT_EQ(window.geometry().topLeft(), left);

        const QPoint moved = screen.topLeft() + QPoint(150, 60);
        window.setGeometry(QRect(moved, window.size()));
        pump(450);
        EXPECT_EQ(zel::qt::rememberedPlace(QStringLiteral("placeTest")), moved);
    }
    // Off every screen: the window stays where it would be.
    zel::qt::rememberPlace(QStringLiteral("placeTest"), QPoint(-50000, -50000));
    zel::qt::DesktopWindow window(QStringLiteral("Ort"));
    window.setPlaceMemory(QStringLiteral("placeTest"));
    EXPECT_FALSE(window.takeRememberedPlace());
}

// A zoom in the settings file that is no number a window can take (the
// file is the user's to edit) falls back to 1 or to the nearest step.
TEST_F(WindowPlaceTest, ANonsenseZoomInTheSettingsFileKeepsTheWindowUsable) {
    const struct {
        const char* stored;
        double zoom;
    } cases[] = {
        {"nan", 1.0}, {"inf", 1.0},   {"-inf", 1.0},   {"-2", 0.5},
        {"0", 0.5},   {"1e308", 3.0}, {"Unsinn", 1.0}, {"1.5", 1.5},
    };
    for (const auto& c : cases) {
        QSettings(QStringLiteral("zelterminal"), QStringLiteral("zelterminal"))
            .setValue(QStringLiteral("windows/program7/zoom"), QString::fromLatin1(c.stored));
        zel::qt::DesktopWindow window(QStringLiteral("Zoom"));
        window.setZoomMemory(7);
        EXPECT_EQ(window.zoom(), c.zoom) << c.stored;
    }
    QSettings(QStringLiteral("zelterminal"), QStringLiteral("zelterminal")).remove(QStringLiteral("windows/program7"));
}

// Window 0 is set up, centred and shown at start, in that order: where the
// user left it wins over the centre.
class StartPlaceTest : public DesktopTest {
protected:
    void SetUp() override {
        zel::qt::setDesktopMemoryEnabled(true);
        left = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(37, 41);
        zel::qt::rememberPlace(QStringLiteral("program0"), left);
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        QSettings(QStringLiteral("zelterminal"), QStringLiteral("zelterminal"))
            .remove(QStringLiteral("windows/program0"));
        zel::qt::setDesktopMemoryEnabled(false);
    }
    QPoint left;
};

TEST_F(StartPlaceTest, Window0OpensWhereItWasLeft) {
    launch([] {
        zel::windows::WaitForRuntime();
        t_InitWindow(0, 24, true, 64, 48, 4, 4, EmptyFont, true);
        t_WindowCenter(0);
        t_WindowFront(0);
    });
    ASSERT_TRUE(pumpUntil([&] { return windowOf(0)->isVisible(); }));
    EXPECT_EQ(windowOf(0)->geometry().topLeft(), left);
    // Once shown, centring centres.
    t_WindowCenter(0);
    EXPECT_NE(windowOf(0)->geometry().topLeft(), left);
}

}  // namespace
