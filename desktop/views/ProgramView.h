// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of a program window. It holds no terminal state, only its window
// number: it paints what t_WindowImage gives and forwards keys and mouse
// presses to the runtime's view functions.
#include "platform/Platform.h"
#include "render/TextSelection.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QPainter;

namespace zel::events {
struct KeyInput;
struct MouseInput;
}  // namespace zel::events

class QKeyEvent;
class QMouseEvent;

class ProgramView : public QWidget, public zel::PlatformView {
    Q_OBJECT
public:
    explicit ProgramView(uint8_t window, QWidget* parent = nullptr);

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

    uint8_t window_;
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
