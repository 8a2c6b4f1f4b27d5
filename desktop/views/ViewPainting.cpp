// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/views/ViewPainting.h"

#include "desktop/views/ProgramView.h"
#include "desktop/views/ViewSearch.h"
#include "runtime/windows/VideoMemory.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

using zel::render::Image;

QImage wrapPicture(const zel::render::ImageRef& picture) {
    if (!picture || picture->Width <= 0 || picture->Height <= 0) return {};
    return QImage(picture->bytes(), static_cast<int>(picture->Width), static_cast<int>(picture->Height),
                  static_cast<qsizetype>(picture->bytesPerLine()), QImage::Format_ARGB32, Image::release,
                  Image::retain(picture));
}

void paintPicture(QPainter& painter, const QImage& picture, const QRectF& target) {
    if (picture.isNull() || target.isEmpty()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Whole multiples stay crisp (each pixel a block); any other size,
    // smaller or larger, is smoothed.
    auto whole = [](double factor) { return factor >= 1.0 - 1e-3 && std::abs(factor - std::round(factor)) < 1e-3; };
    const double fx = target.width() * ratio / picture.width(), fy = target.height() * ratio / picture.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !(whole(fx) && whole(fy)));
    painter.drawImage(target, picture);
}

// Window 0's picture as its view shows it: scrolled back over the history
// when it is.
zel::render::ImageRef ProgramView::viewPicture() {
    zel::render::ImageRef picture = t_WindowImage(windowNumber());
    if (windowNumber() != 0) return picture;
    followHistory();
    if (picture && back_ > 0) zel::text::DrawScrolledBack(0, back_, picture->pixels(), picture->Width, picture->Height);
    if (search_) search_->remark();
    return picture;
}

// The layer path: the picture replaces the view's contents as a whole.
void ProgramView::updateLayer(QPainter& painter) {
    if (!MemoryReady.load()) return;
    setVerticalBlank(false);
    if (QImage picture = wrapPicture(viewPicture()); !picture.isNull()) {
        picture.setDevicePixelRatio(1.0);
        paintPicture(painter, picture, QRectF(rect()));
    }
    setVerticalBlank(true);
}

// The drawing path: the picture is drawn over the whole view, clipped to the
// part that needs it.
void ProgramView::drawRect(QPainter& painter, const QRect& dirty) {
    if (!MemoryReady.load()) return;
    setVerticalBlank(false);
    if (QImage picture = wrapPicture(viewPicture()); !picture.isNull()) {
        painter.setClipRect(dirty);
        paintPicture(painter, picture, QRectF(rect()));
    }
    setVerticalBlank(true);
}

QImage t_WindowPicture(uint8_t n) {
    if (n > 7 || !t_ViewOf(n)) return {};
    return wrapPicture(t_WindowImage(n));
}
