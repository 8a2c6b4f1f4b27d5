// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting text with the mouse in a program view: the cells a drag or a
// double click selects, drawn inverted over the picture while video memory
// stays as it was, and the program's own mouse events as before.
#include "support/qt/QtFixture.h"

#include "events/InputEvents.h"
#include "events/MenuEvents.h"
#include "render/TextSelection.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <string>

using zel::events::WindowCopyText;
using zel::render::CellRange;
using zel::render::CurrentSelection;
using zel::render::SelectCells;

namespace {

// Window 0: 64 x 48 pixels at 24 bits, 8 x 3 cells of 8 x 16.
constexpr int kWidth = 64, kHeight = 48, kCellWidth = 8, kCellHeight = 16;

t_Font blankFont() {
    t_Font font;
    font.Format = kFontFormatGrey;
    font.End = 255;
    font.Width = kCellWidth;
    font.Height = kCellHeight;
    font.Data.assign(static_cast<size_t>(256 * kCellWidth * kCellHeight), 0);
    return font;
}

uint32_t patternAt(int x, int y) {
    return 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | uint32_t(x + y);
}
uint32_t inverted(uint32_t argb) { return argb ^ 0x00FFFFFFu; }

class SelectionViewTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launch([] {
            zel::windows::WaitForRuntime();
            t_InitWindow(0, 24, true, kWidth, kHeight, 4, 4, blankFont(), true);
        });
        t_WindowFront(0);
        SelectCells(0, std::nullopt);
        put(1, "ab cd");
        put(2, "Zeile zwei");  // cut at the eighth column
        writePattern();
        MouseEventQueue.clear();
    }
    void TearDown() override {
        SelectCells(0, std::nullopt);
        DesktopTest::TearDown();
    }

    static void put(int64_t line, const std::string& text) {
        for (size_t i = 0; i < text.size() && i < 8; ++i)
            t_PrintSymbol(0, static_cast<uint8_t>(text[i]), 0xC0, static_cast<int64_t>(i) + 1, line);
    }
    // Over the glyphs: a picture whose every pixel differs from its inverse.
    static void writePattern() {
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
    // Window 0's graphic and text video memory.
    static std::string videoMemory() {
        RuntimeGuard guard;
        const t_Window& w = WindowTable[0];
        std::string bytes(reinterpret_cast<const char*>(Memory + w.MemoryStart), size_t(kWidth * kHeight * 3));
        bytes.append(reinterpret_cast<const char*>(Memory + w.TextMemoryStart),
                     size_t(w.TextMemoryEnd - w.TextMemoryStart + 1));
        return bytes;
    }

    // A picture point in the view's coordinates at the view's present scale.
    QPointF at(double x, double y) { return {x * view(0)->width() / kWidth, y * view(0)->height() / kHeight}; }
    void mouse(QEvent::Type type, QPointF where, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, where, view(0)->mapToGlobal(where), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view(0), &event);
    }
    void drag(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void doubleClick(QPointF where) {
        mouse(QEvent::MouseButtonPress, where, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, where, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, where, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, where, Qt::NoButton);
    }
    size_t queuedPresses() {
        size_t presses = 0;
        while (MouseEventQueue.takeOldest()) ++presses;
        return presses;
    }
    // The view as shown, in picture pixels (one sample per picture pixel).
    QImage shown() {
        const QImage shot = view(0)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        return shot.scaled(kWidth, kHeight);
    }
};

TEST_F(SelectionViewTest, DragInvertsTheCellsOnScreenWhileVideoMemoryStays) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        t_WindowSize(0, -1, -1, kWidth * scale, kHeight * scale);
        ASSERT_EQ(view(0)->size(), QSize(kWidth * scale, kHeight * scale));
        const std::string memoryBefore = videoMemory();

        // From the left edge of column 2 to the right edge of column 4, on line 2.
        drag(at(1 * kCellWidth + 2, 20), at(4 * kCellWidth - 3, 21));
        EXPECT_EQ(CurrentSelection(0), (CellRange{2, 2, 2, 4}));
        EXPECT_EQ(WindowCopyText(0), "eil");
        EXPECT_EQ(queuedPresses(), 1u);  // the press, and nothing for the moves
        EXPECT_FALSE(LeftButtonDown.load());

        const QImage screen = shown();
        for (auto [x, y] : {std::pair{8, 16}, {31, 31}, {20, 24}})
            EXPECT_EQ(screen.pixel(x, y), inverted(patternAt(x, y))) << x << "," << y;
        for (auto [x, y] : {std::pair{7, 16}, {32, 24}, {20, 15}, {20, 32}, {0, 0}})
            EXPECT_EQ(screen.pixel(x, y), patternAt(x, y)) << x << "," << y;
        EXPECT_EQ(videoMemory(), memoryBefore);

        // A click takes it away; the picture is as it was.
        drag(at(50, 40), at(50, 40));
        EXPECT_EQ(CurrentSelection(0), std::nullopt);
        EXPECT_EQ(shown().pixel(20, 24), patternAt(20, 24));
        EXPECT_EQ(queuedPresses(), 1u);
    }
}

TEST_F(SelectionViewTest, ADragOverLinesTakesThemWholeAndADoubleClickAWord) {
    drag(at(20, 8), at(3, 40));
    EXPECT_EQ(CurrentSelection(0), (CellRange{1, 3, 1, 8}));
    EXPECT_EQ(WindowCopyText(0), "ab cd\nZeile zw\n");
    EXPECT_EQ(shown().pixel(60, 47), inverted(patternAt(60, 47)));

    // The program hears both presses of a double click, as before.
    doubleClick(at(4 * kCellWidth + 1, 5));
    EXPECT_EQ(CurrentSelection(0), (CellRange{1, 1, 4, 5}));
    EXPECT_EQ(WindowCopyText(0), "cd");
    EXPECT_EQ(queuedPresses(), 3u);

    // Output over the selected cells takes the selection away.
    put(1, "xy zw");
    EXPECT_EQ(CurrentSelection(0), std::nullopt);
    EXPECT_EQ(WindowCopyText(0), "xy zw\nZeile zw");
}

}  // namespace
