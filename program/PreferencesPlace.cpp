// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/PreferencesPlace.h"

#include "platform/Log.h"
#include "runtime/windows/Geometry.h"

#include <array>
#include <cmath>
#include <cstdint>

using enum zel::windows::WindowPosCode;
using zel::program::ScreenFrame;

namespace {

// Finds a spot for the preferences window that leaves the terminal window uncovered, and moves it
// there. ShowPreferencesBesideTerminal reads both frames and the screen size, PreferencesPlace
// picks a spot by pure arithmetic, and the window is moved only if that spot differs from its
// present one. The comparisons here are strict, so frames that merely share an edge do not
// overlap, which lets a candidate sit flush against the terminal.
bool overlaps(const ScreenFrame& a, const ScreenFrame& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

bool onScreen(const ScreenFrame& f, const ScreenFrame& screen) {
    return f.X >= screen.X && f.Y >= screen.Y && f.X + f.Width <= screen.X + screen.Width &&
           f.Y + f.Height <= screen.Y + screen.Height;
}

// NaN makes every comparison false, so overlaps would report a broken frame as clear of the
// terminal. Such frames are refused before any geometry; a size of zero passes.
bool finite(const ScreenFrame& f) {
    return std::isfinite(f.X) && std::isfinite(f.Y) && std::isfinite(f.Width) && std::isfinite(f.Height) &&
           f.Width >= 0 && f.Height >= 0;
}

ScreenFrame frameOf(uint8_t n) {
    return {double(t_WindowPos(n, kWindowPosOriginX)), double(t_WindowPos(n, kWindowPosOriginY)),
            double(t_WindowPos(n, kWindowPosFrameWidth)), double(t_WindowPos(n, kWindowPosFrameHeight))};
}

}  // namespace

std::optional<ScreenFrame> PreferencesPlace(const ScreenFrame& terminal, const ScreenFrame& preferences,
                                            const ScreenFrame& screen) {
    if (!finite(terminal) || !finite(preferences) || !finite(screen)) return std::nullopt;
    if (!overlaps(preferences, terminal) && onScreen(preferences, screen)) return preferences;
    const double w = preferences.Width, h = preferences.Height;
    // Y grows upward, so the origin is the bottom edge. A terminal at Y 300 with height 400 and
    // preferences of height 355 give 345, and both top edges lie at 700.
    const double top = terminal.Y + terminal.Height - h;  // top edges aligned
    const std::array<ScreenFrame, 4> candidates = {{
        {terminal.X + terminal.Width, top, w, h},          // right
        {terminal.X, terminal.Y - h, w, h},                // below
        {terminal.X - w, top, w, h},                       // left
        {terminal.X, terminal.Y + terminal.Height, w, h},  // above
    }};
    for (const ScreenFrame& c : candidates)
        if (onScreen(c, screen) && !overlaps(c, terminal)) return c;
    return std::nullopt;
}

void ShowPreferencesBesideTerminal(uint8_t terminalWindow, uint8_t preferencesWindow) {
    const ScreenFrame screen{0, 0, double(t_WindowPos(terminalWindow, kWindowPosScreenWidth)),
                             double(t_WindowPos(terminalWindow, kWindowPosScreenHeight))};
    const ScreenFrame preferences = frameOf(preferencesWindow);
    const auto place = PreferencesPlace(frameOf(terminalWindow), preferences, screen);
    if (!place) {
        zel::logLine(
            "ProgramStartup: No room for the preferences beside the terminal window; they open from the menu.");
        return;
    }
    // The last argument is the content height read back from the window, not place->Height, which
    // is the height of the whole frame.
    if (place->X != preferences.X || place->Y != preferences.Y)
        t_WindowSize(preferencesWindow, int64_t(place->X), int64_t(place->Y), int64_t(place->Width),
                     t_WindowPos(preferencesWindow, kWindowPosContentHeight));
    t_WindowFront(preferencesWindow);
}
