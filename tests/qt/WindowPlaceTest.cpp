// A window with a place memory opens where it was left and remembers where
// it is moved to once it rests; a place on no screen is forgotten.
#include "app/windows/DesktopMemory.h"
#include "platform/qt/DesktopWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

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

} // namespace
