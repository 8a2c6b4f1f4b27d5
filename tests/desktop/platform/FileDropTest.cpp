// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on any window of the terminal become event files in order.
#include "support/qt/QtFixture.h"

#include "desktop/platform/FileDrop.h"
#include "desktop/platform/TextWindow.h"
#include "desktop/windows/MainWindow.h"
#include "events/EventFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

using zel::events::ResetEventFilesForTests;

namespace {

// Drives drops by sending Qt's events straight to a widget and reads the result from the global
// event file queue, so no real drag or pointer is needed.
class FileDropTest : public DesktopTest {
protected:
    void TearDown() override {
        // The queue is global: paths left in it would show up in the next test.
        ResetEventFilesForTests();
        DesktopTest::TearDown();
    }

    // Sends enter, move and drop of `data` to `target` as Qt would; true when the drop was accepted.
    static bool drop(QWidget* target, const QMimeData& data) {
        const QPointF at(2, 2);
        // The source offers both copy and move, which leaves the choice to the target; the return
        // value below checks what it chose.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers at once and returns when the target has handled the event, so
        // `data` may be a local of the caller.
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Accepting is not enough: a target that settled on a move would tell the source that it
        // may remove its files.
        return dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
    }

    // Paths in queue order; a file event carries its path in Description.
    static std::vector<std::string> queuedPaths() {
        std::vector<std::string> paths;
        for (const t_Event& e : EventFileQueue.snapshot()) paths.push_back(e.Description);
        return paths;
    }
};

TEST_F(FileDropTest, OnlyLocalFilesAreTakenInTheOrderOfTheDrop) {
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile("/tmp/b one.zev"), QUrl("https://example.org/x.zev"), QUrl::fromLocalFile("/tmp/a.zev")});
    // The web address in the middle is left out without disturbing the order of the others, and
    // the blank in the first name stays a blank instead of being percent-encoded.
    EXPECT_EQ(zel::qt::droppedFiles(&data), (std::vector<std::string>{"/tmp/b one.zev", "/tmp/a.zev"}));
    QMimeData text;
    // Text that merely looks like a path is not a file; only URLs count. Missing data gives an
    // empty list too.
    text.setText("/tmp/a.zev");
    EXPECT_TRUE(zel::qt::droppedFiles(&text).empty());
    EXPECT_TRUE(zel::qt::droppedFiles(nullptr).empty());
}

TEST_F(FileDropTest, FilesDroppedOnEveryKindOfWindowBecomeEventFilesInOrder) {
    launchWithWindow0();
    auto* main = qobject_cast<zel::qt::MainWindow*>(delegate->MainWindow);
    auto* pasteboard = qobject_cast<zel::qt::TextWindow*>(delegate->PasteboardWindow);
    // The table below dereferences both, so a failed cast has to stop the test here.
    ASSERT_TRUE(main && pasteboard);
    // Both windows and widgets inside them are listed, because a drop goes to the widget under the
    // pointer. The text widgets matter most: Qt gives them a drop handling of their own, which
    // would insert the file's name as text.
    struct {
        const char* what;
        QWidget* target;
    } cases[] = {
        {"program view", view(0)},
        {"program window", windowOf(0)},
        {"main window send field", main->sendTextField()},
        {"main window", main},
        {"preferences window", delegate->PreferencesWindow},
        {"text view of a text window", pasteboard->textView()},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty queue; otherwise the second one would find four paths
        // instead of two.
        ResetEventFilesForTests();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/first.zev"), QUrl::fromLocalFile("/tmp/second.zev")});
        EXPECT_TRUE(drop(c.target, data)) << c.what;
        EXPECT_EQ(queuedPaths(), (std::vector<std::string>{"/tmp/first.zev", "/tmp/second.zev"})) << c.what;
    }
    // The send field keeps its text: the file's name was not dropped into it.
    EXPECT_TRUE(main->sendTextField()->text().isEmpty());
}

TEST_F(FileDropTest, TextAndWidgetsOutsideTheTerminalAreLeftAlone) {
    launchWithWindow0();
    auto* main = qobject_cast<zel::qt::MainWindow*>(delegate->MainWindow);
    ASSERT_TRUE(main);
    QMimeData text;
    text.setText("hallo");
    // The result is ignored on purpose: the field may well take the text itself, as long as no
    // event file comes of it.
    drop(main->sendTextField(), text);
    QWidget stranger;
    // With drops switched on, the widget's own setting cannot be what keeps the files out of the
    // queue.
    stranger.setAcceptDrops(true);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/first.zev")});
    drop(&stranger, files);
    EXPECT_TRUE(queuedPaths().empty());
}

}  // namespace
