// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/DesktopWindow.h"

#include "desktop/platform/Frame.h"
#include "desktop/platform/TestState.h"
#include "desktop/platform/WindowMemory.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zel::qt {
namespace {
WindowDelegate* delegate = nullptr;
// The window manager's title bar as last seen on a shown window; hidden
// windows report none of their own.
int knownDecoration = 0;
}  // namespace

DesktopWindow::DesktopWindow(const QString& title) : content_(new QWidget(this)) {
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Files dropped anywhere on the window become event files (see FileDrop.h).
    setAcceptDrops(true);
    content_->setAutoFillBackground(true);
    content_->installEventFilter(this);
}

void DesktopWindow::setDelegate(WindowDelegate* d) { delegate = d; }

int DesktopWindow::decorationHeight() const {
    if (!titled_) return 0;
    if (isVisible()) {
        const int measured = frameGeometry().height() - geometry().height();
        if (measured > 0) knownDecoration = measured;
        if (measured > 0) return measured;
    }
    if (knownDecoration > 0) return knownDecoration;
    // Framed only after it is shown: on a fresh start a window would be fitted
    // to the screen without its title bar and reach below the screen.
    static const bool framed = QGuiApplication::platformName() == QStringLiteral("xcb") ||
                               QGuiApplication::platformName() == QStringLiteral("wayland");
    return framed ? kAssumedDecoration : 0;
}

void DesktopWindow::setFixedContentSize(QSize size) {
    fixedContent_ = size;
    layoutChrome();
}

int DesktopWindow::menuBarHeight() const { return (menuBar_ && titled_) ? menuBar_->sizeHint().height() : 0; }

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
    if (fixedContent_.isValid()) setFixedSize(fixedContent_.width(), fixedContent_.height() + bar);
    keepContentMinimum();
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

void DesktopWindow::keepContentMinimum() {
    // A window whose content is laid out is never smaller than its controls.
    if (fixedContent_.isValid() || !content_->layout()) return;
    const QSize least = content_->minimumSizeHint() + QSize(0, menuBarHeight());
    if (least != minimumSize()) setMinimumSize(least);
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event) {
    // A control's text changed (a button's title): the least size may have.
    if (watched == content_ && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, &DesktopWindow::keepContentMinimum);
    return QWidget::eventFilter(watched, event);
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (delegate)
        delegate->windowShouldClose(this);
    else
        hide();
}

void DesktopWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChrome();
    if (!base_.isEmpty()) {
        // A size other than the picture's at the current scale was chosen by
        // the user: the picture takes the largest scale that fits.
        const double w = width(), h = contentHeight();
        const bool ours = std::abs(w - std::round(base_.width() * scale_)) <= 1 &&
                          std::abs(h - std::round(base_.height() * scale_)) <= 1;
        const double fit = std::min(w / base_.width(), h / base_.height());
        if (!ours && fit > 0) scale_ = fit;
        placeScaledChildren();
    }
    if (delegate) delegate->windowDidResize(this);
}

void DesktopWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    decorationHeight();  // remember the window manager's title bar
    if (auto place = takeRememberedPlace()) setGeometry(QRect(*place, size()));
}

void DesktopWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A key sent to a window reaches the menu only once the window is active,
    // which follows the X focus later: the end-to-end scripts wait for this.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        recordTestState("active", std::to_string(winId()));
}

void DesktopWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (placeMemory_.isEmpty() || !isVisible() || !desktopMemoryEnabled()) return;
    if (!placeTimer_) {
        // A dragged window moves many times; its place is written once it rests.
        placeTimer_ = new QTimer(this);
        placeTimer_->setSingleShot(true);
        placeTimer_->setInterval(300);
        connect(placeTimer_, &QTimer::timeout, this, [this] { rememberPlace(placeMemory_, geometry().topLeft()); });
    }
    placeTimer_->start();
}

void DesktopWindow::setPlaceMemory(const QString& name) {
    placeMemory_ = name;
    rememberedPlace_ = zel::qt::rememberedPlace(name);
}

std::optional<QPoint> DesktopWindow::rememberedPlace() const {
    // A place on a screen that is no longer there is forgotten.
    if (!rememberedPlace_ || !QGuiApplication::screenAt(*rememberedPlace_ + QPoint(8, 8))) return std::nullopt;
    return rememberedPlace_;
}

std::optional<QPoint> DesktopWindow::takeRememberedPlace() {
    const std::optional<QPoint> place = rememberedPlace();
    rememberedPlace_.reset();
    return place;
}

void DesktopWindow::placeScaled(QWidget* child, const Rect& unscaled) {
    auto it = std::find_if(scaled_.begin(), scaled_.end(), [child](const auto& e) { return e.first == child; });
    if (it == scaled_.end())
        scaled_.emplace_back(child, unscaled);
    else
        it->second = unscaled;
    const double s = scale_;
    placeChild(child, Rect{unscaled.X * s, unscaled.Y * s, unscaled.Width * s, unscaled.Height * s});
}

void DesktopWindow::placeScaledChildren() {
    std::erase_if(scaled_, [](const auto& e) { return e.first.isNull(); });
    const auto children = scaled_;
    for (const auto& [child, rect] : children) placeScaled(child, rect);
}

double DesktopWindow::boundedZoom(double zoom) {
    // std::clamp lets NaN through, and a NaN zoom makes the window vanish.
    if (!std::isfinite(zoom)) return 1.0;
    return std::clamp(zoom, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
}

double DesktopWindow::largestFittingScale() const {
    if (base_.isEmpty()) return kZoomSteps[std::size(kZoomSteps) - 1];
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return kZoomSteps[std::size(kZoomSteps) - 1];
    const QRect available = shown->availableGeometry();
    // The window manager's frame: its title bar and borders.
    const int sides = isVisible() ? frameGeometry().width() - width() : 0;
    const double roomWidth = available.width() - sides;
    const double roomHeight = available.height() - decorationHeight() - chromeHeight();
    return std::max(0.0, std::min(roomWidth / base_.width(), roomHeight / base_.height()));
}

void DesktopWindow::setZoom(double zoom) {
    zoom_ = boundedZoom(zoom);
    if (!base_.isEmpty()) {
        // Never larger than the screen: the last rows and the cursor stay in sight.
        const double fit = largestFittingScale();
        if (fit > 0) zoom_ = std::min(zoom_, fit);
    }
    if (zoomMemory_ >= 0) rememberZoom(zoomMemory_, zoom_);
    if (base_.isEmpty()) return;
    scale_ = zoom_;
    resize(int(std::lround(base_.width() * scale_)), int(std::lround(base_.height() * scale_)) + chromeHeight());
    keepOnScreen();
    placeScaledChildren();
}

void DesktopWindow::keepOnScreen() {
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    const QRect available = shown->availableGeometry();
    QRect frame = frameGeometry();
    // Not framed yet: count the title bar the window manager will add.
    if (frame.height() == height()) frame.setTop(frame.top() - decorationHeight());
    QPoint shift;
    if (frame.right() > available.right()) shift.rx() = available.right() - frame.right();
    if (frame.left() + shift.x() < available.left()) shift.rx() = available.left() - frame.left();
    if (frame.bottom() > available.bottom()) shift.ry() = available.bottom() - frame.bottom();
    if (frame.top() + shift.y() < available.top()) shift.ry() = available.top() - frame.top();
    if (!shift.isNull()) move(pos() + shift);
}

void DesktopWindow::zoomStep(int direction) {
    const double* begin = std::begin(kZoomSteps);
    const double* end = std::end(kZoomSteps);
    // From the zoom in use, also one reached by resizing freely.
    const double now = base_.isEmpty() ? zoom_ : scale_;
    double next = now;
    if (direction > 0) {
        const double* up = std::upper_bound(begin, end, now + 1e-6);
        next = up == end ? *(end - 1) : *up;
    } else if (direction < 0) {
        const double* down = std::lower_bound(begin, end, now - 1e-6);
        next = down == begin ? *begin : *(down - 1);
    }
    setZoom(next);
}

void DesktopWindow::zoomView(int step) {
    if (step == 0)
        setZoom(1.0);
    else
        zoomStep(step);
}

int DesktopWindow::viewAreaHeight() const { return content_->height(); }

void DesktopWindow::setZoomMemory(int window) {
    zoomMemory_ = window;
    if (window >= 0) zoom_ = boundedZoom(rememberedZoom(window));
}

}  // namespace zel::qt
