/*
 * Answers questions about the desktop windows behind window numbers, and moves, titles, shows and
 * hides them. The window operations first look up the platform window and log and give up when
 * there is none. Windows 0..7 also have a record in WindowTable, which is read or written under
 * RuntimeGuard, while the rest are known by their platform frame alone. The guard is always
 * released before work is handed to the main thread, so a caller never waits there while holding
 * the lock. t_WindowSize relies on t_WindowPos to fill in values left open.
 */
#include "runtime/windows/Geometry.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowChanges.h"

namespace {

using zel::logLine;
using zel::platform;

// Must hold before WindowTable is indexed with n, since higher window numbers have no record
// there.
bool isProgramWindow(uint8_t n) { return n <= 7; }

// The text-window fields that the geometry codes answer with.
struct TextLimits {
    int64_t TextFirstColumn = 0, TextLastColumn = 0, TextFirstLine = 0, TextLastLine = 0;
    int64_t TextWidth = 0, TextHeight = 0;
};

} // namespace

int64_t TitleBarHeight() { return platform().titleBarHeight(); }

void t_SystemBeep() {
    zel::runOnMain([] { platform().beep(); });
}

int64_t t_WindowPos(uint8_t n, int64_t code) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowPos: Window does not exist.");
        return 0;
    }
    // One trip to the main thread fetches all three values, before the lock is taken further down.
    auto [frame, screen, titleBar] = zel::onMain([w] {
        zel::Platform& p = platform();
        return std::tuple{p.frame(w), p.screenFrame(w), p.titleBarHeight()};
    });

    const bool ready = MemoryReady.load();
    const bool record = isProgramWindow(n) && ready;
    // The platform frame serves windows without a record, and program windows while the memory is
    // not ready; their borders then count as 0.
    int64_t W = static_cast<int64_t>(frame.Width), H = static_cast<int64_t>(frame.Height);
    int64_t titleHeight = titleBar, borderW = 0, borderH = 0;
    TextLimits text;
    if (record) {
        RuntimeGuard guard;
        const t_Window& r = WindowTable[n];
        // A 640 x 400 picture with borders of 10 and a title bar of 28 gives W = 660 and H = 448;
        // codes 8 and 9 take the same parts off again and return 640 and 400.
        W = r.Width + 2 * r.BorderWidth;
        H = r.Height + 2 * r.BorderHeight + r.TitleHeight;
        titleHeight = r.TitleHeight;
        borderW = r.BorderWidth;
        borderH = r.BorderHeight;
        // Copied out so that the answer can be worked out after the lock is released.
        text.TextFirstColumn = r.TextFirstColumn;
        text.TextLastColumn = r.TextLastColumn;
        text.TextFirstLine = r.TextFirstLine;
        text.TextLastLine = r.TextLastLine;
        text.TextWidth = r.TextWidth;
        text.TextHeight = r.TextHeight;
    }
    const int64_t originX = static_cast<int64_t>(frame.X);
    const int64_t originY = static_cast<int64_t>(frame.Y);
    const int64_t screenW = static_cast<int64_t>(screen.Width);
    const int64_t screenH = static_cast<int64_t>(screen.Height);

    if (code >= 0 && code <= 7) {
        if (record) {
            switch (code) {
            case 0: return text.TextFirstColumn;
            case 1: return text.TextFirstLine;
            case 2: return text.TextLastColumn;
            case 3: return text.TextLastLine;
            case 4: return text.TextLastColumn - text.TextFirstColumn + 1;
            case 5: return text.TextLastLine - text.TextFirstLine + 1;
            case 6: return text.TextWidth;
            case 7: return text.TextHeight;
            }
        }
        // Reached by a program window only while the memory is not ready, as the switch above
        // answers all eight codes.
        if (isProgramWindow(n)) return 0;
        // Without a text screen, pixels stand in for columns and lines, counted from 0, hence W -
        // 1 and H - 1 as the last ones.
        switch (code) {
        case 2: return W - 1;
        case 3: return H - 1;
        case 4: case 6: return W;
        case 5: case 7: return H;
        default: return 0;
        }
    }
    switch (code) {
    case 8: return W - 2 * borderW;
    case 9: return H - titleHeight - 2 * borderH;
    case 10: return W;
    case 11: return H - titleHeight;
    case 12: return H;
    case 13: return originX;
    case 14: return screenH - originY - H;
    // The origin is the bottom edge counted upward: on a screen 1000 high, origin 100 and H 448
    // leave 452 above the window.
    case 15: return screenW;
    case 16: return screenH;
    case 17: return titleHeight;
    case 18: return borderW;
    case 19: return borderH;
    case 20: return originY;
    default: return 0;
    }
}

void t_WindowSize(uint8_t n, int64_t x, int64_t y, int64_t width, int64_t height) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowSize: Window does not exist.");
        return;
    }
    // -1 keeps the present value. Codes 13 and 20 give the origin as setFrame takes it, and 8 and
    // 9 the size without borders and title bar, which are added again below.
    if (x == -1) x = t_WindowPos(n, 13);
    if (y == -1) y = t_WindowPos(n, 20);
    if (width == -1) width = t_WindowPos(n, 8);
    if (height == -1) height = t_WindowPos(n, 9);

    if (isProgramWindow(n)) {
        int64_t borderW = 0, borderH = 0, titleHeight = 0;
        zel::ViewRef view = nullptr;
        bool initialised = false;
        if (MemoryReady.load()) {
            RuntimeGuard guard;
            const t_Window& r = WindowTable[n];
            initialised = r.Initialized;
            borderW = r.BorderWidth;
            borderH = r.BorderHeight;
            titleHeight = r.TitleHeight;
            view = r.View;
        }
        // Also refuses when the memory is not ready, because initialised then keeps its false.
        if (!initialised) {
            logLine("t_WindowSize: Window #" + std::to_string(n) + " not initialized.");
            return;
        }
        zel::onMain([=] {
            zel::Platform& p = platform();
            // The frame grows by a border on both sides and the title bar, while the view keeps
            // the bare picture size and is inset by one border.
            p.setFrame(w, zel::Rect{double(x), double(y), double(width + 2 * borderW),
                                    double(height + 2 * borderH + titleHeight)});
            if (view) p.setViewFrame(view, zel::Rect{double(borderW), double(borderH), double(width), double(height)});
        });
        return;
    }
    zel::onMain([=] {
        zel::Platform& p = platform();
        // Brings windows 8..10 forward only if they are already visible, so resizing does not
        // reveal a hidden one.
        if (n <= 10 && p.isVisible(w)) p.orderFront(w);
        p.setFrame(w, zel::Rect{double(x), double(y), double(width), double(height + p.titleBarHeight())});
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
        // The closure holds its own copy of the title and does not depend on the caller's string.
        zel::runOnMain([w, title] { platform().setTitle(w, title); });
    }
}

void t_WindowTitleVisible(uint8_t n, bool visible) {
    zel::WindowRef w = t_PlatformWindowOf(n);
    if (!w) {
        logLine("t_WindowTitleVisible: Window does not exist.");
        return;
    }
    if (isProgramWindow(n)) {
        // Asked for before the lock is taken. A height of 0 makes t_WindowPos and t_WindowSize
        // leave the title bar out of the frame.
        const int64_t height = visible ? TitleBarHeight() : 0;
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
    // Goes through t_WindowVisible so that a program window's record also says it is visible.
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
        static constexpr const char* kMissing[] = {
            "t_WindowVisible: Pasteboard window is nil, resource undefined.",
            "t_WindowVisible: Virtual printer window is nil, resource undefined.",
            "t_WindowVisible: System console window is nil, resource undefined.",
        };
        const bool hasView = zel::onMain([n] { return platform().hasTextView(n); });
        if (!hasView) {
            // The messages stand in window order, so this index needs the three constants to be 8,
            // 9 and 10.
            logLine(kMissing[n - 8]);
            t_SystemBeep();
            return;
        }
        zel::onMain([n, w, visible] {
            zel::Platform& p = platform();
            if (!visible) {
                p.orderOut(w);
                return;
            }
            // The pasteboard text is fetched anew at each showing, and is empty when the
            // pasteboard has no string.
            if (n == zel::kPasteboardWindow) p.setText(n, p.pasteboardString().value_or(""));
            p.orderFront(w);
            p.redrawTextView(n);
        });
        return;
    }
    zel::onMain([w, visible] {
        if (visible) platform().orderFront(w);
        else platform().orderOut(w);
    });
    if (isProgramWindow(n)) {
        RuntimeGuard guard;
        WindowTable[n].Visible = visible;
        if (!visible) WindowTable[n].UpdateDuration = 0;
        // Marked under the same lock as the fields above, so both change together for other lock
        // holders.
        t_MarkWindowChanged(n);
    }
}
