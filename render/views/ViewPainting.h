#pragma once
// Showing a window picture in a view.
#include "render/WindowImage.h"

#include <QImage>

class QPainter;
class QRectF;

// The picture as a QImage over the same pixels (no copy); the image keeps
// the picture alive.
QImage wrapPicture(const t_ImageRef& picture);

// Draws the whole picture into target: unsmoothed when enlarged, so that text
// stays crisp, smoothed when shown smaller than it is. The painter's device
// pixel ratio decides: on a high-density screen the picture meets device pixels.
void paintPicture(QPainter& painter, const QImage& picture, const QRectF& target);
