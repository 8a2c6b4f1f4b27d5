// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/Geometry.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "runtime/windows/Saturate.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowChanges.h"
#include "runtime/windows/WindowSnapshot.h"

#include <tuple>

using enum zel::windows::WindowPosCode;
using zel::windows::SnapshotWindow;
using zel::windows::WindowSnapshot;

namespace {

using zel::logLine;
using zel::platform;
using zel::satAdd;
using zel::satMul;
using zel::satSub;

// Only these numbers index WindowTable in this file; the functions below test this before they
// write to a record. The type is unsigned, so no lower bound is needed.
bool isProgramWindow(uint8_t n) { return n <= 7; }

// A program window's answer to codes 0..7 when its runtime is ready.
int64_t textAnswer(const WindowSnapshot& r, int64_t code) {
    switch (code) {
    case kWindowPosTextFirstColumn: return r.TextFirstColumn;
    case kWindowPosTextFirstLine: return r.TextFirstLine;
    case kWindowPosTextLastColumn: return r.TextLastColumn;
    case kWindowPosTextLastLine: return r.TextLastLine;
    // First and last are both inside the window, hence the added 1: columns 10 through 89 make 80.
    case kWindowPosTextColumns: return satAdd(satSub(r.TextLastColumn, r.TextFirstColumn), 1);
    case kWindowPosTextLines: return satAdd(satSub(r.TextLastLine, r.TextFirstLine), 1);
    case kWindowPosTextWidth: return r.TextWidth;
    case kWindowPosTextHeight: return r.TextHeight;
    default: return 0;
    }
}

// An auxiliary window's answer to codes 0..7: its outer size.
int64_t frameAnswer(int64_t W, int64_t H, int64_t code) {
    switch (code) {
    // Positions count from 0, so a frame 640 wide ends at 639.
    case kWindowPosTextLastColumn: return satSub(W, 1);
    case kWindowPosTextLastLine: return satSub(H, 1);
    case kWindowPosTextColumns:
    case kWindowPosTextWidth: return W;
    case kWindowPosTextLines:
    case kWindowPosTextHeight: return H;
    // First column and first line land here: an auxiliary window starts at 0, which matches the W
    // - 1 and H - 1 above.
    default: return 0;
    }
}

}  // namespace

int64_t TitleBarHeight() { return platform().titleBarHeight(); }

namespace zel::windows {
void SystemBeep() {
    zel::runOnMain([] { platform().beep(); });
}
}  // namespace zel::windows

// Combines the platform's live frame with a snapshot of the record. Position and screen size come
// from the platform, sizes from the record when it is ready. A missing window is logged and gives
// 0, which a caller cannot tell from a real 0.
int64_t t_WindowPos(uint8_t n, int64_t code) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowPos: Window does not exist.");
        return 0;
    }
    // One visit to the main thread fetches all three, so they describe the same moment.
    auto [frame, screen, titleBar] = zel::onMain([w] {
        zel::Platform& p = platform();
        return std::tuple{p.frame(w), p.screenFrame(w), p.titleBarHeight()};
    });

    const WindowSnapshot r = SnapshotWindow(n);
    const bool record = r.Ready;  // a program window of a ready runtime
    // Without a ready record the platform's own frame and title bar count, and the borders are 0.
    int64_t W = zel::toInt64(frame.Width), H = zel::toInt64(frame.Height);
    int64_t titleHeight = titleBar, borderW = 0, borderH = 0;
    if (record) {
        // A 640 x 400 picture with borders of 10 and a title bar of 28 gives W = 660 and H = 448.
        // The picture codes below take the same parts off again, so both places must change
        // together.
        W = satAdd(r.Width, satMul(2, r.BorderWidth));
        H = satAdd(satAdd(r.Height, satMul(2, r.BorderHeight)), r.TitleHeight);
        titleHeight = r.TitleHeight;
        borderW = r.BorderWidth;
        borderH = r.BorderHeight;
    }
    if (code >= kWindowPosTextFirstColumn && code <= kWindowPosTextHeight) {
        if (record) return textAnswer(r, code);
        // Without this line a program window that is not ready would report its frame size as if
        // it were a text size.
        if (isProgramWindow(n)) return 0;
        return frameAnswer(W, H, code);
    }
    switch (code) {
    case kWindowPosPictureWidth: return satSub(W, satMul(2, borderW));
    case kWindowPosPictureHeight: return satSub(satSub(H, titleHeight), satMul(2, borderH));
    case kWindowPosFrameWidth: return W;
    // The borders stay included here: 448 - 28 = 420, where the picture height is 400.
    case kWindowPosContentHeight: return satSub(H, titleHeight);
    case kWindowPosFrameHeight: return H;
    case kWindowPosOriginX: return zel::toInt64(frame.X);
    // The platform measures Y upward from the bottom, so the top edge is what remains above the
    // frame: on a screen 1080 high, Y = 200 and H = 448 give 432.
    case kWindowPosTop: return satSub(satSub(zel::toInt64(screen.Height), zel::toInt64(frame.Y)), H);
    case kWindowPosScreenWidth: return zel::toInt64(screen.Width);
    case kWindowPosScreenHeight: return zel::toInt64(screen.Height);
    case kWindowPosTitleHeight: return titleHeight;
    case kWindowPosBorderWidth: return borderW;
    case kWindowPosBorderHeight: return borderH;
    case kWindowPosOriginY: return zel::toInt64(frame.Y);
    default: return 0;
    }
}

// Width and height are those of the picture; borders and title bar are added here. An argument of
// -1 keeps the present value, so an origin of exactly -1 cannot be asked for.
void t_WindowSize(uint8_t n, int64_t x, int64_t y, int64_t width, int64_t height) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowSize: Window does not exist.");
        return;
    }
    // Each query returns what this function takes as input, so a value that is kept goes through
    // the additions below and comes out unchanged.
    if (x == -1) x = t_WindowPos(n, kWindowPosOriginX);
    if (y == -1) y = t_WindowPos(n, kWindowPosOriginY);
    if (width == -1) width = t_WindowPos(n, kWindowPosPictureWidth);
    if (height == -1) height = t_WindowPos(n, kWindowPosPictureHeight);
    // Frames are points in floating point: the sums below cannot overflow, and
    // for every size a screen can show they are exact.
    const double fx = double(x), fy = double(y), fw = double(width), fh = double(height);

    if (isProgramWindow(n)) {
        const WindowSnapshot r = SnapshotWindow(n);
        // Tested before the platform is touched, so a window that is not initialized keeps its
        // frame.
        if (!r.usable()) {
            logLine("t_WindowSize: Window #" + std::to_string(n) + " not initialized.");
            return;
        }
        const double borderW = double(r.BorderWidth), borderH = double(r.BorderHeight);
        const double titleHeight = double(r.TitleHeight);
        const zel::ViewRef view = r.View;
        zel::onMain([=] {
            zel::Platform& p = platform();
            p.setFrame(w, zel::Rect{fx, fy, fw + 2 * borderW, fh + 2 * borderH + titleHeight});
            // The view is placed relative to the window, inset by the borders, and the title bar
            // height is left to the frame alone.
            if (view) p.setViewFrame(view, zel::Rect{borderW, borderH, fw, fh});
        });
        return;
    }
    zel::onMain([=] {
        zel::Platform& p = platform();
        // Program windows have returned by now, so this means windows 8 to 10, and only when
        // already visible: resizing does not reveal a hidden one.
        if (n <= 10 && p.isVisible(w)) p.orderFront(w);
        p.setFrame(w, zel::Rect{fx, fy, fw, fh + double(p.titleBarHeight())});
    });
}

void t_WindowCenter(uint8_t n) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowCenter: Window does not exist.");
        return;
    }
    zel::onMain([w] { platform().center(w); });
}

void t_WindowTitle(uint8_t n, const std::string& title) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowTitle: Window does not exist.");
        return;
    }
    if (zel::isMainThread()) {
        platform().setTitle(w, title);
    } else {
        // The closure owns copies of the window reference and the title, so it does not depend on
        // the caller's string when it runs.
        zel::runOnMain([w, title] { platform().setTitle(w, title); });
    }
}

// The height stored in the record feeds t_WindowPos and t_WindowSize, so it has to follow the
// title bar's visibility.
void t_WindowTitleVisible(uint8_t n, bool visible) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowTitleVisible: Window does not exist.");
        return;
    }
    if (isProgramWindow(n)) {
        const int64_t height = visible ? TitleBarHeight() : 0;
        // The guard ends with this block, before the hop to the main thread; held across it, it
        // could deadlock with a main thread waiting for the same lock.
        RuntimeGuard guard;
        WindowTable[n].TitleHeight = height;
    }
    zel::onMain([w, visible] { platform().setTitled(w, visible); });
}

void t_WindowFront(uint8_t n) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowFront: Window does not exist.");
        return;
    }
    // Goes through t_WindowVisible so that the record's Visible flag, or a text window's contents,
    // are brought up to date before the window takes the keyboard.
    t_WindowVisible(n, true);
    zel::onMain([w] {
        platform().makeKey(w);
        platform().orderFront(w);
    });
}

void t_WindowVisible(uint8_t n, bool visible) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowVisible: Window does not exist.");
        return;
    }
    if (n == zel::kPasteboardWindow || n == zel::kVirtualPrinterWindow || n == zel::kSystemConsoleWindow) {
        // Indexed by n - 8 below, so the messages must stay in the order of the window numbers.
        static constexpr const char* kMissing[] = {
            "t_WindowVisible: Pasteboard window is nil, resource undefined.",
            "t_WindowVisible: Virtual printer window is nil, resource undefined.",
            "t_WindowVisible: System console window is nil, resource undefined.",
        };
        const bool hasView = zel::onMain([n] { return platform().hasTextView(n); });
        if (!hasView) {
            logLine(kMissing[n - 8]);
            zel::windows::SystemBeep();
            return;
        }
        zel::onMain([n, w, visible] {
            zel::Platform& p = platform();
            if (!visible) {
                p.orderOut(w);
                return;
            }
            // The text is refreshed before the window comes forward, so it appears with the
            // current pasteboard; a pasteboard without a string shows as empty.
            if (n == zel::kPasteboardWindow) p.setText(n, p.pasteboardString().value_or(""));
            p.orderFront(w);
            p.redrawTextView(n);
        });
        return;
    }
    zel::onMain([w, visible] {
        if (visible)
            platform().orderFront(w);
        else
            platform().orderOut(w);
    });
    if (isProgramWindow(n)) {
        // Flag, duration and change mark are set under one guard, so code holding the lock sees
        // them together.
        RuntimeGuard guard;
        WindowTable[n].Visible = visible;
        if (!visible) WindowTable[n].UpdateDuration = 0;
        zel::windows::MarkWindowChanged(n);
    }
}
