// SPDX-License-Identifier: GPL-3.0-or-later
// Window 0's view over its history: the keys and the wheel move it and go no
// further, output that arrives leaves a scrolled-back view on its lines, a
// typed key returns to the screen and goes to the line, and copying takes
// what the view shows.
#include "support/qt/QtFixture.h"

#include "desktop/views/KeyMap.h"
#include "events/InputEvents.h"
#include "events/MenuEvents.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/History.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <string>

using zel::events::WindowCopyText;

namespace {

// Window 0: 8 x 3 cells of 8 x 16.
constexpr int kWidth = 64, kHeight = 48;

t_Font blankFont() {
    t_Font font;
    font.Format = kFontFormatGrey;
    font.End = 255;
    font.Width = 8;
    font.Height = 16;
    font.Data.assign(static_cast<size_t>(256 * 8 * 16), 0);
    return font;
}

class HistoryViewTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launch([] {
            zel::windows::WaitForRuntime();
            t_InitWindow(0, 24, true, kWidth, kHeight, 4, 4, blankFont(), true);
        });
        t_WindowFront(0);
        zel::text::SetHistoryLines(zel::windows::History::kDefaultLines);
        zel::text::ClearHistory();
        KeyEventQueue.clear();
    }
    void TearDown() override {
        zel::text::ClearHistory();
        DesktopTest::TearDown();
    }
    // "L<from>" .. "L<to>", the cursor after the last.
    static void lines(int from, int to) {
        for (int i = from; i <= to; ++i) t_Print(0, "\rL" + std::to_string(i));
    }
    void key(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text = {}, int scanCode = 0) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, scanCode ? scanCode + kX11KeyCodeOffset : 0, 0, 0, text);
        QCoreApplication::sendEvent(view(0), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, scanCode ? scanCode + kX11KeyCodeOffset : 0, 0, 0,
                          text);
        QCoreApplication::sendEvent(view(0), &release);
    }
    // The view as the next picture shows it: painting follows the history.
    std::string shown() {
        view(0)->grab();
        return WindowCopyText(0);
    }
};

TEST_F(HistoryViewTest, KeysAndWheelMoveTheViewAndNothingReachesTheLine) {
    t_Print(0, std::string("\x0c") + "L1");
    lines(2, 10);  // L1..L7 kept, L8..L10 on the screen
    ASSERT_EQ(shown(), "L8\nL9\nL10");
    struct Step {
        const char* name;
        int key;  // 0: the wheel, one notch up (+) or down (-) by `notches`
        int notches;
        int64_t back;
        const char* view;
    };
    const Step steps[] = {
        {"Shift+PgUp: a page less a line", Qt::Key_PageUp, 0, 2, "L6\nL7\nL8"},
        {"Shift+Up: one more", Qt::Key_Up, 0, 3, "L5\nL6\nL7"},
        {"Shift+Home: the oldest", Qt::Key_Home, 0, 7, "L1\nL2\nL3"},
        {"Shift+Up at the oldest stays", Qt::Key_Up, 0, 7, "L1\nL2\nL3"},
        {"Shift+PgDn", Qt::Key_PageDown, 0, 5, "L3\nL4\nL5"},
        {"Shift+Down", Qt::Key_Down, 0, 4, "L4\nL5\nL6"},
        {"Shift+End: the screen", Qt::Key_End, 0, 0, "L8\nL9\nL10"},
        {"the wheel up", 0, 1, 3, "L5\nL6\nL7"},
        {"the wheel down past the screen", 0, -5, 0, "L8\nL9\nL10"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.key) {
            key(s.key, Qt::ShiftModifier);
        } else {
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120 * s.notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view(0), &wheel);
        }
        EXPECT_EQ(view(0)->historyBack(), s.back);
        EXPECT_EQ(shown(), s.view);
    }
    EXPECT_EQ(KeyEventQueue.size(), 0u);
}

TEST_F(HistoryViewTest, OutputLeavesAScrolledBackViewWhereItIsAndATypedKeyReturns) {
    t_Print(0, std::string("\x0c") + "L1");
    lines(2, 10);
    key(Qt::Key_PageUp, Qt::ShiftModifier);
    ASSERT_EQ(shown(), "L6\nL7\nL8");
    lines(11, 14);  // four lines more leave the screen
    EXPECT_EQ(shown(), "L6\nL7\nL8");
    EXPECT_EQ(view(0)->historyBack(), 6);
    // Lines given up under the view: it keeps to what there is.
    zel::text::SetHistoryLines(3);
    EXPECT_EQ(shown(), "L9\nL10\nL11");
    // A typed key returns to the screen and goes to the line.
    key(Qt::Key_A, Qt::NoModifier, "a", 30);
    EXPECT_EQ(view(0)->historyBack(), 0);
    EXPECT_EQ(shown(), "L12\nL13\nL14");
    EXPECT_EQ(t_NextKeyEvent(), 'a');
    // Without history the keys are the line's.
    zel::text::ClearHistory();
    key(Qt::Key_PageUp, Qt::ShiftModifier, {}, 104);
    EXPECT_EQ(view(0)->historyBack(), 0);
    EXPECT_NE(t_NextKeyEvent(), -1);
}

}  // namespace

namespace {

class HistorySearchTest : public HistoryViewTest {
protected:
    QLineEdit* field() { return view(0)->findChild<QLineEdit*>("historySearchField"); }
    QCheckBox* option(const char* label) {
        for (QCheckBox* box : view(0)->findChildren<QCheckBox*>())
            if (box->text() == QString::fromUtf8(label)) return box;
        return nullptr;
    }
    void enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, modifiers);
        QCoreApplication::sendEvent(field(), &press);
    }
    // The first line the view shows.
    std::string top() {
        const std::string text = shown();
        return text.substr(0, text.find('\n'));
    }
};

TEST_F(HistorySearchTest, EnterGoesUpShiftEnterDownPlainOrRegularAndTheLineGetsNoKey) {
    // Lines shorter than the window's eight columns.
    t_Print(0, std::string("\x0c") + "a1 Err");
    for (int i = 2; i <= 12; ++i) t_Print(0, "\ra" + std::to_string(i) + (i % 4 == 0 ? " err" : ""));
    key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, {}, 33);
    ASSERT_TRUE(field());
    ASSERT_TRUE(field()->isVisible());
    field()->setText("ERR");
    // From the screen up: a12 is on it, a8 and a4 are kept, a1's "Err" too.
    struct Step {
        Qt::KeyboardModifiers modifiers;
        const char* top;  // the line the view shows first (the match in its middle)
    };
    const Step up[] = {
        {Qt::NoModifier, "a7"}, {Qt::NoModifier, "a3"}, {Qt::NoModifier, "a1 Err"}, {Qt::ShiftModifier, "a3"}};
    // a12's match is on the screen: the view stays at the bottom for it.
    enter();
    EXPECT_EQ(view(0)->historyBack(), 0);
    for (const Step& s : up) {
        SCOPED_TRACE(s.top);
        enter(s.modifiers);
        EXPECT_EQ(top(), s.top);
    }
    // Case kept: only a1's.
    option("Groß-/Kleinschreibung beachten")->setChecked(true);
    field()->setText("Err");
    enter();
    EXPECT_EQ(top(), "a1 Err");
    // A regular expression.
    option("Groß-/Kleinschreibung beachten")->setChecked(false);
    option("Regulärer Ausdruck")->setChecked(true);
    field()->setText("a[15] e");
    enter();
    EXPECT_EQ(top(), "a1 Err");  // a5 is followed by blanks only
    EXPECT_EQ(KeyEventQueue.size(), 0u);
}

}  // namespace
