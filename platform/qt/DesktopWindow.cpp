#include "platform/qt/DesktopWindow.h"

#include "platform/qt/Frame.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace zel::qt {
namespace {
WindowDelegate* delegate = nullptr;
// The window manager's title bar as last seen on a shown window; hidden
// windows report none of their own.
int knownDecoration = 0;
} // namespace

DesktopWindow::DesktopWindow(const QString& title) : content_(new QWidget(this)) {
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Files dropped anywhere on the window become event files (see FileDrop.h).
    setAcceptDrops(true);
    content_->setAutoFillBackground(true);
}

void DesktopWindow::setDelegate(WindowDelegate* d) { delegate = d; }

int DesktopWindow::decorationHeight() const {
    if (!titled_) return 0;
    if (isVisible()) {
        const int measured = frameGeometry().height() - geometry().height();
        if (measured > 0) knownDecoration = measured;
        return measured;
    }
    return knownDecoration;
}

int DesktopWindow::menuBarHeight() const {
    return (menuBar_ && titled_) ? menuBar_->sizeHint().height() : 0;
}

int DesktopWindow::chromeHeight() const { return menuBarHeight(); }

int DesktopWindow::contentHeight() const { return height() - menuBarHeight(); }

void DesktopWindow::placeChild(QWidget* child, const Rect& rect) {
    if (laidOutHeight_ != contentHeight() || content_->width() != width()) layoutChrome();
    child->setGeometry(childToQt(rect, contentHeight()));
}

void DesktopWindow::setMenuBar(QMenuBar* bar) {
    if (menuBar_ == bar) return;
    // The menu bar sits above the content, which keeps its size.
    const int oldBar = menuBarHeight();
    delete menuBar_;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->setNativeMenuBar(false);
        bar->setVisible(titled_);
    }
    if (const int grow = menuBarHeight() - oldBar; grow != 0) resize(width(), height() + grow);
    layoutChrome();
}

void DesktopWindow::setTitled(bool titled) {
    if (titled == titled_) return;
    titled_ = titled;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, !titled);  // hides the window
    if (menuBar_) menuBar_->setVisible(titled);
    layoutChrome();
    if (wasVisible) show();
}

void DesktopWindow::layoutChrome() {
    const int bar = menuBarHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), bar);
    // Children keep their distance to the bottom edge, as they do on a
    // desktop whose coordinates start at the bottom left.
    content_->setGeometry(0, bar, width(), std::max(0, height() - bar));
    const int shift = content_->height() - laidOutHeight_;
    laidOutHeight_ = content_->height();
    if (shift != 0) {
        for (QObject* o : content_->children()) {
            if (auto* w = qobject_cast<QWidget*>(o)) w->move(w->x(), w->y() + shift);
        }
    }
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (delegate) delegate->windowShouldClose(this);
    else hide();
}

void DesktopWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChrome();
    if (delegate) delegate->windowDidResize(this);
}

void DesktopWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    decorationHeight();  // remember the window manager's title bar
}

} // namespace zel::qt
