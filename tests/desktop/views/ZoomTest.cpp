// SPDX-License-Identifier: GPL-3.0-or-later
// Zooming program windows: the keys, the steps, crisp whole multiples, a
// freely resized window keeping the picture's aspect ratio, the zoom kept.
#include "support/qt/QtFixture.h"

#include "desktop/views/KeyMap.h"
#include "desktop/windows/DesktopMemory.h"
#include "events/InputEvents.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace {

constexpr int kWidth = 64, kHeight = 48, kBorder = 4;

uint32_t patternAt(int x, int y) {
    return 0xFF000000u | (uint32_t(x * 3) << 16) | (uint32_t(y * 5) << 8) | uint32_t((x * y) & 0xFF);
}

class ZoomTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launchWithWindow0(kWidth, kHeight);
        t_WindowFront(0);
        KeyEventQueue.clear();
        RuntimeGuard guard;
        uint8_t* p = Memory + WindowTable[0].MemoryStart;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t c = patternAt(x, y);
                *p++ = uint8_t(c >> 16);
                *p++ = uint8_t(c >> 8);
                *p++ = uint8_t(c);
            }
    }
    void TearDown() override {
        zel::qt::setDesktopMemoryEnabled(false);
        DesktopTest::TearDown();
    }
    // Ctrl+Shift and a key, pressed and released on window 0's view.
    void chord(int key, const QString& text) {
        const auto mods = Qt::ControlModifier | Qt::ShiftModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, 0, 0, 0, text);
        QCoreApplication::sendEvent(view(0), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, 0, 0, 0, text);
        QCoreApplication::sendEvent(view(0), &release);
    }
    QSize picture() const { return {kWidth + 2 * kBorder, kHeight + 2 * kBorder}; }
};

TEST_F(ZoomTest, TheKeysStepFromHalfToThreeTimesAndNeverReachTheProgram) {
    zel::qt::DesktopWindow* window = windowOf(0);
    struct Step {
        int key;
        const char* text;
        double zoom;
    };
    const Step steps[] = {
        {Qt::Key_Plus, "+", 1.25}, {Qt::Key_Asterisk, "*", 1.5},    {Qt::Key_Minus, "-", 1.25},
        {Qt::Key_0, "0", 1.0},     {Qt::Key_Underscore, "_", 0.75}, {Qt::Key_Minus, "-", 0.5},
        {Qt::Key_Minus, "-", 0.5}, {Qt::Key_ParenRight, ")", 1.0},  {Qt::Key_Plus, "+", 1.25},
        {Qt::Key_Plus, "+", 1.5},  {Qt::Key_Plus, "+", 2.0},        {Qt::Key_Plus, "+", 2.5},
        {Qt::Key_Plus, "+", 3.0},  {Qt::Key_Plus, "+", 3.0},        {Qt::Key_Equal, "=", 1.0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        chord(s.key, QString::fromLatin1(s.text));
        EXPECT_DOUBLE_EQ(window->zoom(), s.zoom);
        EXPECT_EQ(view(0)->width(), std::lround(kWidth * s.zoom));
        EXPECT_EQ(view(0)->height(), std::lround(kHeight * s.zoom));
        EXPECT_EQ(window->content()->width(), std::lround(picture().width() * s.zoom));
        EXPECT_EQ(t_NextKeyEvent(), -1);
        EXPECT_FALSE(KeyDown.load());
    }
    // Without Shift the same key is the program's.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, 0, 0, 0, QStringLiteral("+"));
    QCoreApplication::sendEvent(view(0), &plain);
    EXPECT_DOUBLE_EQ(window->zoom(), 1.0);
    EXPECT_NE(t_NextKeyEvent(), -1);
}

TEST_F(ZoomTest, AtTwiceTheSizeEverySourcePixelIsAnExactBlock) {
    zel::qt::DesktopWindow* window = windowOf(0);
    chord(Qt::Key_0, QStringLiteral("0"));
    for (int i = 0; i < 3; ++i) chord(Qt::Key_Plus, QStringLiteral("+"));  // 1.25, 1.5, 2
    ASSERT_DOUBLE_EQ(window->zoom(), 2.0);
    const QImage shot = view(0)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), QSize(kWidth * 2, kHeight * 2));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int d = 0; d < 4; ++d)
                if (shot.pixel(2 * x + d % 2, 2 * y + d / 2) != patternAt(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);

    // At 150 % the picture is smoothed: some pixels are blends of two.
    window->setZoom(1.5);
    const QImage smooth = view(0)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int blended = 0;
    for (int x = 0; x < smooth.width(); ++x) {
        const QRgb p = smooth.pixel(x, 0);
        bool source = false;
        for (int sx = 0; sx < kWidth && !source; ++sx) source = p == patternAt(sx, 0);
        if (!source) ++blended;
    }
    EXPECT_GT(blended, 0);
}

TEST_F(ZoomTest, AFreelyResizedWindowKeepsThePicturesAspectRatioAndMouseMapping) {
    zel::qt::DesktopWindow* window = windowOf(0);
    struct Size {
        int width, height;
    };
    for (Size s : {Size{400, 150}, Size{150, 400}, Size{300, 300}, Size{720, 560}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        window->resize(s.width, s.height + window->chromeHeight());
        pump(std::chrono::milliseconds(5));
        const QSize content = window->content()->size();
        const double scale =
            std::min(double(content.width()) / picture().width(), double(content.height()) / picture().height());
        EXPECT_DOUBLE_EQ(window->scale(), scale);
        EXPECT_NEAR(double(view(0)->width()) / view(0)->height(), double(kWidth) / kHeight, 0.03);
        // Inside the content, at the bottom left like every child, its border scaled too.
        const QRect v = view(0)->geometry();
        EXPECT_GE(v.top(), 0);
        EXPECT_LE(v.right(), content.width() - 1);
        EXPECT_NEAR(v.left(), kBorder * scale, 1.0);
        EXPECT_NEAR(content.height() - v.bottom() - 1, kBorder * scale, 1.0);

        // A press lands on the picture's cell under it (rows count from the
        // bottom edge, columns from the left).
        MouseEventQueue.clear();
        const QPointF at(window->scale() * 10.5, window->scale() * 19.5);
        QMouseEvent press(QEvent::MouseButtonPress, at, view(0)->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view(0), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view(0)->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(view(0), &release);
        const auto event = MouseEventQueue.takeOldest();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->ClickX, 10);
        EXPECT_EQ(event->ClickY, 20);
    }
}

// Zooming in stops where the window with its frame fills the screen's free
// area, and back to 100 % too when 100 % would not fit; the window stays on
// the screen, so its last rows and the cursor can be seen.
class ZoomToScreenTest : public DesktopTest {
protected:
    // A picture of `part` of the free area's height, placed near the bottom
    // right, zoomed with the keys (Ctrl+Shift held).
    void zoomWith(double part, const std::vector<std::pair<int, const char*>>& keys) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const int height = int(available.height() * part), width = height * 4 / 3;
        launchWithWindow0(width, height);
        t_WindowFront(0);
        zel::qt::DesktopWindow* window = windowOf(0);
        window->move(available.right() - window->width() / 2, available.bottom() - window->height() / 2);
        for (const auto& [key, text] : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, 0,
                            QString::fromLatin1(text));
            QCoreApplication::sendEvent(view(0), &press);
            const QRect frame = window->frameGeometry();
            EXPECT_TRUE(available.contains(frame))
                << text << ": " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            EXPECT_DOUBLE_EQ(window->zoom(), window->scale()) << text;
        }
        // At the end the window fills the free area in one direction.
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(frame.height() >= available.height() - 2 || frame.width() >= available.width() - 2)
            << frame.width() << "x" << frame.height() << " at " << window->scale();
    }
};

TEST_F(ZoomToScreenTest, ZoomingInStopsWhereTheWindowFillsTheScreen) {
    zoomWith(0.5, {{Qt::Key_0, "0"}, {Qt::Key_Plus, "+"}, {Qt::Key_Plus, "+"}, {Qt::Key_Plus, "+"}});
    // From there one step smaller is the next step below.
    const double filled = windowOf(0)->zoom();
    QKeyEvent smaller(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, 0,
                      QStringLiteral("-"));
    QCoreApplication::sendEvent(view(0), &smaller);
    EXPECT_LT(windowOf(0)->zoom(), filled);
}

TEST_F(ZoomToScreenTest, BackToOneHundredPercentStopsWhereTheWindowFillsTheScreen) {
    zoomWith(1.3, {{Qt::Key_0, "0"}});
    EXPECT_LT(windowOf(0)->zoom(), 1.0);
}

TEST_F(ZoomTest, TheZoomIsRememberedPerWindowNumber) {
    zel::qt::setDesktopMemoryEnabled(true);
    windowOf(0)->setZoom(2.5);
    EXPECT_DOUBLE_EQ(zel::qt::rememberedZoom(0), 2.5);
    zel::qt::DesktopWindow again(QStringLiteral("Fenster 0"));
    again.setZoomMemory(0);
    EXPECT_DOUBLE_EQ(again.zoom(), 2.5);
    zel::qt::DesktopWindow other(QStringLiteral("Fenster 3"));
    other.setZoomMemory(3);
    EXPECT_DOUBLE_EQ(other.zoom(), 1.0);
    windowOf(0)->setZoom(1.0);
    EXPECT_DOUBLE_EQ(zel::qt::rememberedZoom(0), 1.0);
    // Switched off (as in every other test), nothing is read or written.
    zel::qt::setDesktopMemoryEnabled(false);
    windowOf(0)->setZoom(2.0);
    zel::qt::setDesktopMemoryEnabled(true);
    EXPECT_DOUBLE_EQ(zel::qt::rememberedZoom(0), 1.0);
}

}  // namespace
