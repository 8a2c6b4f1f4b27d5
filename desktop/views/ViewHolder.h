// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a program view needs of the window that shows it: the zoom keys go to
// the window, and a mouse press is measured in the window's unscaled points.
// The window implements this, so the view never knows the window's class.
class QWidget;

class ViewHolder {
public:
    // +1 larger, -1 smaller, 0 back to 100 %.
    virtual void zoomView(int step) = 0;
    // Program windows larger than the screen are shown scaled by this.
    virtual double viewScale() const = 0;
    // Height of the area the view is placed in, from which presses are measured.
    virtual int viewAreaHeight() const = 0;

protected:
    ~ViewHolder() = default;
};

// The holder of the view's top-level window, or null when it has none.
ViewHolder* viewHolderOf(const QWidget* view);
