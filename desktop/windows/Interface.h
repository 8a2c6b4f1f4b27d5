// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface the application loads at launch: the eight program windows
// with their views, the printer, console and pasteboard windows, the main
// and preferences windows. Built in code; the outlets receive the objects.
#include <memory>
#include <vector>

class QWidget;

namespace zel::qt {

struct Outlets;
class DesktopWindow;

struct Interface {
    // Every top-level window, program windows 0..7 first; owned here.
    std::vector<std::unique_ptr<DesktopWindow>> windows;
};

std::unique_ptr<Interface> buildInterface(Outlets& outlets);

// Lays out the text scroll view (and ruler) of window 8, 9 or 10 in a
// content area of the given size, with the margins the windows are made with.
void layoutTextWindow(DesktopWindow* window, int number, double frameWidth, double frameHeight, double titleBarHeight);

}  // namespace zel::qt
