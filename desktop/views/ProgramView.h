// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of a program window. It holds no terminal state, only its window
// number: it paints what t_WindowImage gives and forwards keys and mouse
// presses to the runtime's view functions.
#include "platform/Platform.h"
#include "render/TextSelection.h"
#include "render/WindowImage.h"
#include "runtime/text/HistoryView.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace zel::events {
struct KeyInput;
struct MouseInput;
}  // namespace zel::events

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QWheelEvent;
class QResizeEvent;
class HistorySearch;

class ProgramView : public QWidget, public zel::PlatformView {
    Q_OBJECT
public:
    explicit ProgramView(uint8_t window, QWidget* parent = nullptr);

    // The terminal window's view over its history (ViewHistory.cpp): how many
    // lines it stands above the screen, moved by lines (positive: back) or to
    // a place; 0 is the screen itself.
    int64_t historyBack() const { return back_; }
    void scrollHistoryBy(int64_t lines);
    void scrollHistoryTo(int64_t back);
    // Brings line `line` (HistoryView.h's numbers) into view.
    void showViewLine(int64_t line);
    // Ctrl+Shift+F: the search field over the view (ViewSearch.cpp).
    void openSearch();
    // The matches the search field marks, in HistoryView.h's numbers.
    void setSearchMarks(std::vector<zel::text::ViewMatch> marks, std::optional<zel::text::ViewMatch> current);

    uint8_t windowNumber() const { return window_; }

    // The middle button in the terminal window pastes the primary selection;
    // the program's windows install what a paste does.
    using MiddleButtonPaste = void (*)(QWidget* parent);
    static void setMiddleButtonPaste(MiddleButtonPaste paste);

    bool acceptsFirstResponder() const { return true; }
    // Quick-update windows take the layer path, the others the drawing path.
    bool wantsUpdateLayer() const;
    void updateLayer(QPainter& painter);
    void drawRect(QPainter& painter, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Presses in the window's border around the view belong to the view too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window 0's VerticalBlank is false while its picture is being built and shown.
    void setVerticalBlank(bool value);
    // inContent: the press in the window's content area, Qt coordinates.
    zel::events::MouseInput mouseInput(const QMouseEvent* event, QPointF inContent) const;
    void mouseDown(const QMouseEvent* event, QPointF inContent);

    // Ctrl+Shift+plus/minus/0 zoom the window; true when the key was one.
    bool zoomKey(const QKeyEvent* event);

    // Selecting text with the left button (ViewSelection.cpp). A press starts
    // a selection by cells, a double click one by words; `at` is in the
    // view's coordinates.
    void beginSelection(QPointF at, bool byWords);
    void extendSelection(QPointF at);
    // The button is up: the selection becomes the primary selection.
    void endSelection();
    // Inverts the selected cells over the picture just drawn.
    void paintSelection(QPainter& painter);

    // The history view: keys that move it (true when the key was one), the
    // view kept on its lines while output goes on, the mark of new lines.
    bool historyKey(const QKeyEvent* event);
    zel::render::ImageRef viewPicture();
    void followHistory();
    void updateScrollBar();
    void publishView();
    void paintHistory(QPainter& painter);
    // A selection while scrolled back, in HistoryView.h's line numbers.
    bool selectingInHistory() const { return window_ == 0 && back_ > 0; }
    std::pair<int64_t, int64_t> viewCellAt(QPointF at) const;  // (line, column)

    uint8_t window_;
    int64_t back_ = 0;
    uint64_t seenAdded_ = 0;  // the history's added() when the view last looked
    int64_t newLines_ = 0;    // lines come since the view was scrolled back
    QScrollBar* scrollBar_ = nullptr;
    HistorySearch* search_ = nullptr;
    std::vector<zel::text::ViewMatch> searchMarks_;
    std::optional<zel::text::ViewMatch> currentMark_;
    std::optional<std::pair<int64_t, int64_t>> historyAnchor_;
    std::optional<zel::text::ViewRange> historySelection_;
    int swallowedKey_ = 0;                                      // a zoom key whose release is not the program's either
    std::optional<zel::render::PicturePoint> selectionAnchor_;  // set while the button is down
    bool selectingWords_ = false;
    std::optional<zel::render::CellRange> dragRange_;  // what the drag selected last
};

class View00 : public ProgramView {
    Q_OBJECT
public:
    explicit View00(QWidget* parent = nullptr) : ProgramView(0, parent) {}
};
class View01 : public ProgramView {
    Q_OBJECT
public:
    explicit View01(QWidget* parent = nullptr) : ProgramView(1, parent) {}
};
class View02 : public ProgramView {
    Q_OBJECT
public:
    explicit View02(QWidget* parent = nullptr) : ProgramView(2, parent) {}
};
class View03 : public ProgramView {
    Q_OBJECT
public:
    explicit View03(QWidget* parent = nullptr) : ProgramView(3, parent) {}
};
class View04 : public ProgramView {
    Q_OBJECT
public:
    explicit View04(QWidget* parent = nullptr) : ProgramView(4, parent) {}
};
class View05 : public ProgramView {
    Q_OBJECT
public:
    explicit View05(QWidget* parent = nullptr) : ProgramView(5, parent) {}
};
class View06 : public ProgramView {
    Q_OBJECT
public:
    explicit View06(QWidget* parent = nullptr) : ProgramView(6, parent) {}
};
class View07 : public ProgramView {
    Q_OBJECT
public:
    explicit View07(QWidget* parent = nullptr) : ProgramView(7, parent) {}
};
