// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop services the runtime relies on. The runtime sees only this
// interface; the Qt desktop and the headless test double implement it.
//
// Every method except the main-thread hand-off and the plain path queries
// must be called on the main thread: use runOnMainAndWait / runOnMain
// (MainThread.h) from elsewhere.
#include "platform/MenuModel.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zel {

// Frames use the runtime's own convention: points, origin at the
// bottom left of the screen, y growing upward. The Qt side converts.
struct Rect {
    double X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Rect&) const = default;
};

struct RGBA {
    uint8_t Alpha = 255, Red = 0, Green = 0, Blue = 0;
    bool operator==(const RGBA&) const = default;
};

// Distinct handle types, so that a view can never be passed where a window
// is meant. Each platform derives its own window and view classes from these
// and casts back only inside its own code; nullptr means none.
struct PlatformWindow {
protected:
    PlatformWindow() = default;
    ~PlatformWindow() = default;
};
struct PlatformView {
protected:
    PlatformView() = default;
    ~PlatformView() = default;
};
using WindowRef = PlatformWindow*;
using ViewRef = PlatformView*;

// A question with a yes and a no, and a box to tick beneath them.
struct Question {
    std::string Title;
    std::string Text;
    std::string Check;  // the box's label; empty: none
};
struct Answer {
    bool Yes = false;
    bool Checked = false;
};

// Auxiliary window numbers.
enum AuxWindow : int {
    kPasteboardWindow = 8,
    kVirtualPrinterWindow = 9,
    kSystemConsoleWindow = 10,
    kPreferencesWindow = 11,
    kMainWindow = 12,
};

class Platform {
public:
    virtual ~Platform() = default;

    // Main-thread hand-off (callable from any thread).
    virtual bool isMainThread() const = 0;
    virtual void postToMain(std::function<void()> fn) = 0;
    virtual void postToMainAfter(std::chrono::milliseconds delay, std::function<void()> fn) = 0;

    // Outlets: the views of program windows 0..7 and the auxiliary windows 8..12.
    virtual ViewRef programView(int n) = 0;
    virtual WindowRef windowOfView(ViewRef view) = 0;
    virtual WindowRef auxWindow(int n) = 0;

    // Windows.
    virtual Rect frame(WindowRef w) = 0;
    virtual void setFrame(WindowRef w, const Rect& frame) = 0;
    virtual void setViewFrame(ViewRef v, const Rect& frame) = 0;
    virtual std::string title(WindowRef w) = 0;
    virtual void setTitle(WindowRef w, const std::string& title) = 0;
    virtual void setTitled(WindowRef w, bool titled) = 0;  // titled, closable, miniaturizable / borderless
    virtual bool isTitled(WindowRef w) = 0;
    virtual void orderFront(WindowRef w) = 0;
    virtual void orderOut(WindowRef w) = 0;
    virtual void makeKey(WindowRef w) = 0;
    virtual bool isVisible(WindowRef w) = 0;
    virtual void center(WindowRef w) = 0;
    virtual Rect screenFrame(WindowRef w) = 0;
    virtual double backingScale(WindowRef w) = 0;
    virtual void setBackgroundColor(WindowRef w, RGBA color) = 0;

    // Views.
    virtual void setNeedsDisplay(ViewRef v) = 0;

    // Text views of the pasteboard, printer and console windows (8, 9, 10).
    virtual bool hasTextView(int n) = 0;
    virtual void setText(int n, const std::string& text) = 0;
    virtual void appendText(int n, const std::string& text) = 0;
    virtual void redrawTextView(int n) = 0;

    // Pasteboard.
    virtual std::optional<std::string> pasteboardString() = 0;
    virtual void setPasteboardString(const std::string& text) = 0;
    // Pixels are 0xAARRGGBB, rows top to bottom.
    virtual void setPasteboardImage(int width, int height, const uint32_t* pixels) = 0;

    // Sounds.
    virtual void beep() = 0;

    // File panels; an empty result means cancelled. The result is the chosen
    // location as a percent-encoded file URL (QUrl::toEncoded of
    // QUrl::fromLocalFile); f_OpenPanel / f_SavePanel turn it into a path.
    virtual std::string openPanel(const std::string& title, const std::string& message, const std::string& fileTypes,
                                  bool chooseFiles, bool chooseDirectories) = 0;
    virtual std::string savePanel(const std::string& proposedName, const std::string& title, const std::string& message,
                                  const std::string& fileTypes) = 0;

    // Asks without blocking: `answered` runs later on the main thread, once;
    // meanwhile the program goes on.
    virtual void ask(const Question& question, std::function<void(const Answer&)> answered) = 0;

    // User notifications; returns an identifier for removal (0 when not delivered).
    virtual uint32_t notify(const std::string& title, const std::string& text) = 0;
    virtual void removeNotification(uint32_t id) = 0;

    // A descriptor watched by the main event loop (hot-plug monitor).
    virtual void watchReadable(int fd, std::function<void()> onReadable) = 0;
    virtual void unwatch(int fd) = 0;

    // Any thread: the title-bar height in points (measured once at launch) and paths.
    virtual int64_t titleBarHeight() = 0;
    virtual std::string bundlePath() = 0;
    virtual std::string resourceFolder() = 0;
    virtual std::string desktopFolder() = 0;

    // Menus, the front window and the console's line limit (main thread).
    // Shows `bar` in every top-level window, replacing what was shown.
    virtual void setMenuBar(const MenuBar& bar) = 0;
    // The menu bar as it is shown now, after any removals.
    virtual MenuBar menuBar() = 0;
    // Removes item `item` of menu `menu` (indices into menuBar()); indices out
    // of range change nothing.
    virtual void removeMenuItem(size_t menu, size_t item) = 0;
    // The application's main window (the active top-level window), nullptr when none.
    virtual WindowRef mainWindow() = 0;
    // Text view n (8..10) keeps at most maxLines lines, dropping the oldest
    // first; 0 removes the limit. A line break at the very end of the text
    // ends the last line and does not count as another one.
    virtual void setTextLineLimit(int n, int64_t maxLines) = 0;
};

// The installed platform. A headless one is installed on first use when
// nothing else was.
Platform& platform();
void installPlatform(Platform* p);  // not owned; nullptr restores the default

}  // namespace zel
