// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Showing a window picture in a view.
#include "render/WindowImage.h"

#include <QImage>

class QPainter;
class QRectF;

// The picture as a QImage over the same pixels (no copy); the image keeps
// the picture alive.
QImage wrapPicture(const zel::render::ImageRef& picture);

// Draws the whole picture into target: unsmoothed at whole multiples of its
// size, so that text stays crisp, smoothed at any other size. The painter's
// device pixel ratio counts: on a high-density screen the picture meets
// device pixels.
void paintPicture(QPainter& painter, const QImage& picture, const QRectF& target);

// Window n's picture as a Qt image of its own pixel size; null when the
// window has no view, n is above 7 or there is no picture.
QImage t_WindowPicture(uint8_t n);
