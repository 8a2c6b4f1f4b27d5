// SPDX-License-Identifier: GPL-3.0-or-later
// A program window larger than the screen opens scaled down to fit it.
#include "support/qt/QtFixture.h"

#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

TEST_F(DesktopTest, AProgramWindowLargerThanTheScreenOpensScaledDownKeepingItsAspect) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = available.width() * 2, height = available.height() * 3 / 2;
    launchWithWindow0(width, height);
    t_WindowFront(0);
    zel::qt::DesktopWindow* window = windowOf(0);
    ASSERT_LT(window->scale(), 1.0);
    // The window itself fits; a window manager's frame comes on top of it.
    EXPECT_LE(window->width(), available.width());
    EXPECT_LE(window->height(), available.height());
    const QSize content = window->content()->size();
    const double aspect = double(width + 8) / double(height + 8);  // borders of 4 around the picture
    EXPECT_NEAR(double(content.width()) / content.height(), aspect, 0.02);
    EXPECT_NEAR(double(view(0)->width()) / view(0)->height(), double(width) / height, 0.02);

    // Smoothed when smaller: a one-pixel white grid on black averages to grey.
    {
        RuntimeGuard guard;
        const t_Window& w = WindowTable[0];
        uint8_t* p = Memory + w.MemoryStart;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, p += 3) p[0] = p[1] = p[2] = ((x + y) % 2) ? 255 : 0;
    }
    const QImage shot = view(0)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int grey = qGray(shot.pixel(shot.width() / 2, shot.height() / 2));
    EXPECT_GT(grey, 40);
    EXPECT_LT(grey, 215);
    // The runtime keeps its own sizes.
    EXPECT_EQ(t_WindowPos(0, 8), width);
    EXPECT_EQ(t_WindowPos(0, 9), height);
}

}  // namespace
