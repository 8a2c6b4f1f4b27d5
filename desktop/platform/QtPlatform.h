// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop services on Qt Widgets. Created on the GUI thread after the
// QApplication; it reaches the interface objects through the outlets.
#include "platform/Platform.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

// Implements the abstract Platform interface on Qt, so that callers work with window and view
// handles, numbered text views and plain strings. Qt classes appear in this header as forward
// declarations and pointers. Some services return their result directly, while others, such as
// ask() and watchReadable(), report later through a function the caller hands in. The object owns
// its socket notifiers, its notifier and its bell player, but holds the outlets through a raw
// pointer.
class QAction;
class QPlainTextEdit;
class QSocketNotifier;

namespace zel::qt {

struct Outlets;
class DesktopWindow;
class Notifier;
class BellPlayer;

class QtPlatform : public Platform {
public:
    explicit QtPlatform(const Outlets* outlets);
    // Defined out of line because the unique_ptr members point to types that are incomplete here,
    // and deleting them needs the full definitions.
    ~QtPlatform() override;

    // The store is atomic, so it may run while another thread loads the value.
    void setTitleBarHeight(int64_t height) { titleBarHeight_.store(height); }
    // Where ordinary menu items go when chosen.
    void setMenuChosen(std::function<void(QAction*)> chosen) { menuChosen_ = std::move(chosen); }

    bool isMainThread() const override;
    void postToMain(std::function<void()> fn) override;
    void postToMainAfter(std::chrono::milliseconds delay, std::function<void()> fn) override;
    ViewRef programView(int n) override;
    WindowRef windowOfView(ViewRef view) override;
    WindowRef auxWindow(int n) override;
    Rect frame(WindowRef w) override;
    void setFrame(WindowRef w, const Rect& frame) override;
    void setViewFrame(ViewRef v, const Rect& frame) override;
    std::string title(WindowRef w) override;
    void setTitle(WindowRef w, const std::string& title) override;
    void setTitled(WindowRef w, bool titled) override;
    bool isTitled(WindowRef w) override;
    void orderFront(WindowRef w) override;
    void orderOut(WindowRef w) override;
    void makeKey(WindowRef w) override;
    bool isVisible(WindowRef w) override;
    void center(WindowRef w) override;
    Rect screenFrame(WindowRef w) override;
    double backingScale(WindowRef w) override;
    void setBackgroundColor(WindowRef w, RGBA color) override;
    void setNeedsDisplay(ViewRef v) override;
    bool hasTextView(int n) override;
    void setText(int n, const std::string& text) override;
    void appendText(int n, const std::string& text) override;
    void redrawTextView(int n) override;
    std::optional<std::string> pasteboardString() override;
    void setPasteboardString(const std::string& text) override;
    // The pointer carries no length, so the buffer must hold as many pixels as width and height
    // call for.
    void setPasteboardImage(int width, int height, const uint32_t* pixels) override;
    void beep() override;
    std::string openPanel(const std::string& title, const std::string& message, const std::string& fileTypes,
                          bool chooseFiles, bool chooseDirectories) override;
    std::string savePanel(const std::string& proposedName, const std::string& title, const std::string& message,
                          const std::string& fileTypes) override;
    // Unlike openPanel() and savePanel(), the answer comes through the callback, so whatever that
    // captures must live until it has run.
    void ask(const Question& question, std::function<void(const Answer&)> answered) override;
    // The returned id is what removeNotification() takes.
    uint32_t notify(const std::string& title, const std::string& text) override;
    void removeNotification(uint32_t id) override;
    void watchReadable(int fd, std::function<void()> onReadable) override;
    void unwatch(int fd) override;
    int64_t titleBarHeight() override;
    std::string bundlePath() override;
    std::string resourceFolder() override;
    std::string desktopFolder() override;
    void setMenuBar(const MenuBar& bar) override;
    MenuBar menuBar() override;
    void removeMenuItem(size_t menu, size_t item) override;
    WindowRef mainWindow() override;
    void setTextLineLimit(int n, int64_t maxLines) override;

    // Every top-level window of the interface.
    std::vector<DesktopWindow*> windows() const;

private:
    void showMenuBar();

    QPlainTextEdit* textView(int n) const;

    // Not owned: the outlets must stay alive for as long as they are reached through this pointer.
    const Outlets* outlets_;
    std::atomic<int64_t> titleBarHeight_{0};
    // Holds at most one notifier per key and owns it: erasing or replacing an entry deletes the
    // QSocketNotifier, which ends its signals.
    std::map<int, std::unique_ptr<QSocketNotifier>> watches_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<BellPlayer> bell_;
    MenuBar menuModel_;
    // Empty until setMenuChosen() installs a function, and calling an empty std::function throws.
    std::function<void(QAction*)> menuChosen_;
};

// The window a platform handle stands for (nullptr for none).
DesktopWindow* desktopWindow(WindowRef w);

}  // namespace zel::qt
