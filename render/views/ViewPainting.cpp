/*
 * Shows a program window's video memory in its view. Both paint paths do nothing until the memory
 * is ready, then clear the vertical blank, take a fresh picture, wrap it without a copy, stretch
 * it over the view and set the blank again.
 */
#include "render/views/ViewPainting.h"

#include "render/views/ProgramView.h"
#include "runtime/windows/VideoMemory.h"

#include <QPaintDevice>
#include <QPainter>

// A missing or empty picture gives a null QImage, which the callers test for. Otherwise the
// retained handle is dropped by release when the last QImage sharing the pixels goes.
QImage wrapPicture(const t_ImageRef& picture) {
    if (!picture || picture->Width <= 0 || picture->Height <= 0) return {};
    return QImage(picture->bytes(), static_cast<int>(picture->Width), static_cast<int>(picture->Height),
                  static_cast<qsizetype>(picture->bytesPerLine()), QImage::Format_ARGB32, t_Image::release,
                  t_Image::retain(picture));
}

void paintPicture(QPainter& painter, const QImage& picture, const QRectF& target) {
    if (picture.isNull() || target.isEmpty()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Compared in device pixels: a target 400 wide at ratio 2 covers 800, so a picture 640 wide
    // counts as enlarged. One shrinking axis is enough to smooth.
    const bool shrinking = target.width() * ratio < picture.width() || target.height() * ratio < picture.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    painter.drawImage(target, picture);
}

// The layer path: the picture replaces the view's contents as a whole.
void ProgramView::updateLayer(QPainter& painter) {
    if (!MemoryReady.load()) return;
    setVerticalBlank(false);
    if (QImage picture = wrapPicture(t_WindowImage(windowNumber())); !picture.isNull()) {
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
    if (QImage picture = wrapPicture(t_WindowImage(windowNumber())); !picture.isNull()) {
        painter.setClipRect(dirty);
        paintPicture(painter, picture, QRectF(rect()));
    }
    // Outside the null check, so the blank returns even when there was no picture.
    setVerticalBlank(true);
}
