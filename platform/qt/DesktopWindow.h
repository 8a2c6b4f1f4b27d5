#pragma once
// A top-level window of the terminal: an optional menu bar on top and a
// content area below it in which children are placed from the bottom left.
// Its close box never closes it; the delegate decides (and hides it).
#include "platform/Platform.h"

#include <QWidget>

class QMenuBar;

namespace zel::qt {

class DesktopWindow;

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowShouldClose(DesktopWindow* window) = 0;
    virtual void windowDidResize(DesktopWindow* window) = 0;
};

class DesktopWindow : public QWidget, public PlatformWindow {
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

    // Height above the content: the window manager's title bar and the menu bar.
    int chromeHeight() const;
    int decorationHeight() const;
    int menuBarHeight() const;

    // Program windows opened larger than the screen are shown scaled by this.
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }
    bool fitsToScreen() const { return fitsToScreen_; }
    void setFitsToScreen(bool fits) { fitsToScreen_ = fits; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutChrome();

    QWidget* content_;
    QMenuBar* menuBar_ = nullptr;
    bool titled_ = true;
    double scale_ = 1.0;
    int laidOutHeight_ = 0;  // the content height the children are placed for
    bool fitsToScreen_ = false;
};

} // namespace zel::qt
