// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A platform without a desktop, for tests and for runs without a display.
// Windows are plain objects with frames, titles and flags. The thread that
// constructs it is the main thread unless the test says otherwise; work
// posted to the main thread waits in a queue until the main thread pumps it.
#include "platform/Platform.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zel {

struct HeadlessWindow : PlatformWindow {
    Rect frame{100, 100, 640, 480};
    std::string title;
    bool titled = true;
    bool visible = false;
    bool key = false;
    RGBA background;
    int orderFrontCount = 0;
};

struct HeadlessView : PlatformView {
    Rect frame;
    HeadlessWindow* window = nullptr;
    int needsDisplayCount = 0;
};

struct HeadlessOptions {
    bool programViews[8] = {true, true, true, true, true, true, true, true};
    bool auxWindows[5] = {true, true, true, true, true};  // windows 8..12
    bool textViews[3] = {true, true, true};               // windows 8..10
    Rect screen{0, 0, 1920, 1080};
    int64_t titleBarHeight = 22;
    std::string bundlePath = "/opt/bin/ZelTerminal";  // the executable's folder, the application's name last
    std::string resourceFolder;                       // empty: ZELTERMINAL_RESOURCES or <bundle>/resources
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(HeadlessOptions options = {});
    ~HeadlessPlatform() override;

    // Test control.
    void setMainThread(std::thread::id id);
    // Runs queued main-thread work; returns the number of closures run.
    int processEvents();
    // Pumps the main queue until pred() holds (checked before each pump);
    // false when it still does not hold after `limit`.
    [[nodiscard]] bool pumpUntil(const std::function<bool()>& pred,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Work posted for later that has not run yet.
    size_t pendingTimers() const;
    HeadlessWindow& programWindow(int n) { return windows_[n]; }
    HeadlessView& view(int n) { return views_[n]; }
    HeadlessWindow& aux(int n) { return windows_[n]; }
    std::string textOf(int n);
    int beepCount() const { return beeps_; }
    std::vector<std::pair<std::string, std::string>> notifications() const;
    std::string pasteboardText;
    bool pasteboardHasString = false;
    int pasteboardImageWidth = 0, pasteboardImageHeight = 0;
    std::string nextPanelResult;
    // Questions asked, and the answer each gets at once (posted to the main
    // thread); without one they wait for answerQuestion.
    std::optional<Answer> questionAnswer;
    std::vector<Question> questions() const;
    // Answers the oldest question still waiting; false when none waits.
    bool answerQuestion(const Answer& answer);
    int watchedDescriptors() const;
    void fireReadable(int fd);
    int setMenuBarCount() const { return setMenuBarCount_; }
    int64_t textLineLimit(int n) const { return n >= 8 && n <= 10 ? lineLimits_[n - 8] : 0; }

    // Platform.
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
    void setPasteboardImage(int width, int height, const uint32_t* pixels) override;
    void beep() override;
    std::string openPanel(const std::string& title, const std::string& message, const std::string& fileTypes,
                          bool chooseFiles, bool chooseDirectories) override;
    std::string savePanel(const std::string& proposedName, const std::string& title, const std::string& message,
                          const std::string& fileTypes) override;
    void ask(const Question& question, std::function<void(const Answer&)> answered) override;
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

private:
    HeadlessOptions options_;
    std::array<HeadlessWindow, 13> windows_;
    std::array<HeadlessView, 8> views_;
    std::array<std::string, 3> texts_;
    std::thread::id mainThread_;
    mutable std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers_;
    std::map<int, std::function<void()>> watches_;
    std::vector<std::pair<std::string, std::string>> notifications_;
    std::vector<Question> questions_;
    std::deque<std::function<void(const Answer&)>> waitingAnswers_;
    uint32_t nextNotification_ = 1;
    int beeps_ = 0;
    MenuBar menuBar_;
    int setMenuBarCount_ = 0;
    std::array<int64_t, 3> lineLimits_{};
};

}  // namespace zel
