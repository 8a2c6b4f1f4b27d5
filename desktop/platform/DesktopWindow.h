// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A top-level window of the terminal: an optional menu bar on top and a
// content area below it in which children are placed from the bottom left.
// Its close box never closes it; the delegate decides (and hides it).
#include "desktop/views/ViewHolder.h"
#include "platform/Platform.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QMenuBar;
class QTimer;

namespace zel::qt {

class DesktopWindow;

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowShouldClose(DesktopWindow* window) = 0;
    virtual void windowDidResize(DesktopWindow* window) = 0;
};

class DesktopWindow : public QWidget, public PlatformWindow, public ViewHolder {
    Q_OBJECT
public:
    explicit DesktopWindow(const QString& title);

    static void setDelegate(WindowDelegate* delegate);

    QWidget* content() const { return content_; }
    int contentHeight() const;
    // Places a child of the content area from its bottom left.
    void placeChild(QWidget* child, const Rect& rect);

    // The menu bar belongs to the window; a borderless window hides it.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const { return menuBar_; }

    bool titled() const { return titled_; }
    void setTitled(bool titled);

    // Height above the content inside the window: the menu bar, which is what
    // the runtime counts as the title bar.
    int chromeHeight() const;
    // The window manager's title bar outside the window (0 without one).
    // Before one has been measured, a title bar of kAssumedDecoration is
    // assumed where a window manager may frame the window.
    int decorationHeight() const;
    static constexpr int kAssumedDecoration = 32;

    // The content area (below the menu bar) the window keeps, whatever frame
    // is asked for: the window is sized to its content.
    void setFixedContentSize(QSize size);
    int menuBarHeight() const;

    // Program windows opened larger than the screen are shown scaled by this.
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }
    bool fitsToScreen() const { return fitsToScreen_; }
    void setFitsToScreen(bool fits) { fitsToScreen_ = fits; }

    // Program windows: the picture's own content size (set with the frame)
    // and the children placed in its points. They are drawn at scale(), the
    // largest that fits, from the bottom left like every child: a window
    // resized freely keeps the picture's aspect ratio, with the spare room
    // left empty to the right or at the top.
    QSizeF baseContentSize() const { return base_; }
    void setBaseContentSize(QSizeF size) { base_ = size; }
    void placeScaled(QWidget* child, const Rect& unscaled);

    // The user's zoom of a program window: 0.5 to 3, and never more than
    // the window with its frame fits the screen's free area (it stops there,
    // also below 100 %); the window is resized to the picture at that zoom
    // and kept on the screen. Steps go through kZoomSteps.
    static constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0};
    double zoom() const { return zoom_; }
    // A zoom as the window takes it: within the steps' range, 1 for NaN and infinities.
    static double boundedZoom(double zoom);
    void setZoom(double zoom);
    void zoomStep(int direction);  // +1 larger, -1 smaller
    // Number of the program window whose zoom is remembered (-1: none).
    void setZoomMemory(int window);
    // A program window whose picture follows its size ("dem Fenster
    // folgen"): a resize keeps the scale (the picture gets other cells
    // instead), a zoom keeps the window's size, and the delegate hears both.
    bool followsSize() const { return followsSize_; }
    void setFollowsSize(bool on) { followsSize_ = on; }
    // The scale at which the picture with the window's menu bar and frame
    // fills the free area of its screen.
    double largestFittingScale() const;

    // A program view's zoom keys and its presses.
    void zoomView(int step) override;
    double viewScale() const override { return scale_; }
    int viewAreaHeight() const override;

    // Name under which the window's place is remembered (empty: not remembered).
    void setPlaceMemory(const QString& name);
    // The remembered place: every frame set and centring before the window
    // is first shown keeps to it; showing takes it, once.
    std::optional<QPoint> rememberedPlace() const;
    std::optional<QPoint> takeRememberedPlace();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Moves the window, with its frame, into its screen's free area.
    void keepOnScreen();

private:
    void layoutChrome();
    void placeScaledChildren();
    // The least size of a laid-out content, with the menu bar above it.
    void keepContentMinimum();

    QWidget* content_;
    QMenuBar* menuBar_ = nullptr;
    bool titled_ = true;
    double scale_ = 1.0;
    int laidOutHeight_ = 0;  // the content height the children are placed for
    bool fitsToScreen_ = false;
    QSizeF base_;
    QSize fixedContent_;
    std::vector<std::pair<QPointer<QWidget>, Rect>> scaled_;
    double zoom_ = 1.0;
    int zoomMemory_ = -1;
    bool followsSize_ = false;
    QString placeMemory_;
    std::optional<QPoint> rememberedPlace_;
    QTimer* placeTimer_ = nullptr;
};

}  // namespace zel::qt
