// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the runtime's frames (points, origin at the bottom left
// of the screen, y upward, height including the title bar) meet Qt's
// geometry (origin top left, y downward).
#include "platform/Platform.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace zel::qt {

// Frames far outside any screen are clamped before they reach Qt's int geometry.
inline int toPixels(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

// An outer frame (decorations included) in Qt's global coordinates.
inline QRect outerFrameToQt(const Rect& frame, double screenHeight) {
    const double top = screenHeight - (frame.Y + frame.Height);
    return QRect(toPixels(frame.X), toPixels(top), std::max(0, toPixels(frame.Width)),
                 std::max(0, toPixels(frame.Height)));
}

inline Rect outerFrameFromQt(const QRect& outer, double screenHeight) {
    return Rect{double(outer.x()), screenHeight - double(outer.y() + outer.height()), double(outer.width()),
                double(outer.height())};
}

// A child rectangle given from the bottom left of its parent's area.
inline QRect childToQt(const Rect& r, int parentHeight) {
    const int height = std::max(0, toPixels(r.Height));
    return QRect(toPixels(r.X), parentHeight - toPixels(r.Y) - height, std::max(0, toPixels(r.Width)), height);
}

// A point in a parent's area, measured from its bottom left.
inline double yFromBottom(double qtY, int parentHeight) { return double(parentHeight) - qtY; }

}  // namespace zel::qt
