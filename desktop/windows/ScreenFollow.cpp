// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/ScreenFollow.h"

#include "desktop/platform/DesktopWindow.h"
#include "desktop/platform/QtPlatform.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/ZelTerminalController.h"

#include <cmath>

using enum zel::windows::WindowPosCode;

namespace zel::qt {
namespace {

constexpr uint8_t kTerminalWindow = 0;

DesktopWindow* terminalWindow() {
    const zel::WindowRef w = t_PlatformWindowOf(kTerminalWindow);
    return w ? desktopWindow(w) : nullptr;
}

struct Cell {
    int64_t width = 0, height = 0;
};

// The font's cell, from the picture and the text screen it holds.
Cell terminalCell() {
    const int64_t columns = t_WindowPos(kTerminalWindow, kWindowPosTextWidth);
    const int64_t lines = t_WindowPos(kTerminalWindow, kWindowPosTextHeight);
    if (columns < 1 || lines < 1) return {};
    return {t_WindowPos(kTerminalWindow, kWindowPosPictureWidth) / columns,
            t_WindowPos(kTerminalWindow, kWindowPosPictureHeight) / lines};
}

// A window resized by hand steps by whole cells.
void stepByCells(DesktopWindow* window, bool on) {
    const Cell cell = terminalCell();
    if (!on || cell.width < 1) {
        window->setSizeIncrement(QSize());
        return;
    }
    window->setSizeIncrement(int(std::lround(double(cell.width) * window->scale())),
                             int(std::lround(double(cell.height) * window->scale())));
}

}  // namespace

void followScreenSize(bool on, ZelTerminalController* controller) {
    DesktopWindow* window = terminalWindow();
    if (!window) return;
    window->setFollowsSize(on);
    stepByCells(window, on);
    if (on && controller) fitScreenToWindow(window, *controller);
}

void fitScreenToWindow(DesktopWindow* window, ZelTerminalController& controller) {
    const Cell cell = terminalCell();
    const double scale = window->scale();
    if (cell.width < 1 || cell.height < 1 || !(scale > 0)) return;
    const double borderW = double(t_WindowPos(kTerminalWindow, kWindowPosBorderWidth));
    const double borderH = double(t_WindowPos(kTerminalWindow, kWindowPosBorderHeight));
    // The frame holds the runtime's title bar where the window has its menu bar.
    const double title = double(t_WindowPos(kTerminalWindow, kWindowPosTitleHeight) - window->chromeHeight());
    // A pixel of rounding at the scale must not cost a line: the frame set for
    // a screen must give that screen back.
    const double slack = 1.0 / scale;
    const double roomW = double(window->width()) / scale - 2 * borderW + slack;
    const double roomH = double(window->contentHeight()) / scale - 2 * borderH - title + slack;
    const auto columns = static_cast<int64_t>(std::floor(roomW / double(cell.width)));
    const auto lines = static_cast<int64_t>(std::floor(roomH / double(cell.height)));
    stepByCells(window, true);
    if (columns == t_WindowPos(kTerminalWindow, kWindowPosTextWidth) &&
        lines == t_WindowPos(kTerminalWindow, kWindowPosTextHeight))
        return;
    // Held to what a screen can take by the screen itself.
    controller.requestScreenSize(std::max<int64_t>(columns, 1), std::max<int64_t>(lines, 1));
}

}  // namespace zel::qt
