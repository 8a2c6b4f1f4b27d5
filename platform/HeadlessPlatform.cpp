// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeadlessPlatform.h"

#include "platform/Threads.h"

#include <atomic>
#include <cstdlib>

namespace zel {

// Stands in for a desktop with records in memory: window and view calls read or write plain
// fields, and text views are strings. Work for the main thread goes into queue_ or timers_, which
// other threads may fill under queueMutex_, and runs only when processEvents is called, directly
// or through pumpUntil. Answers to questions take the same queue, while fireReadable runs its
// callback in the calling thread. Window, text, pasteboard and menu state is used without the
// lock. platform() hands out the installed platform or one shared fallback.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
        : options_(std::move(options)), mainThread_(std::this_thread::get_id()) {
    // Views 0 to 7 belong to the windows of the same number; windows 8 to 12 have no view.
    for (int n = 0; n < 8; ++n) views_[n].window = &windows_[n];
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::setMainThread(std::thread::id id) {
    std::lock_guard lock(queueMutex_);
    mainThread_ = id;
}

bool HeadlessPlatform::isMainThread() const {
    std::lock_guard lock(queueMutex_);
    return std::this_thread::get_id() == mainThread_;
}

void HeadlessPlatform::postToMain(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

// Timers are sorted by due time; those due at the same moment keep the order in which they were
// posted.
void HeadlessPlatform::postToMainAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    timers_.emplace(std::chrono::steady_clock::now() + delay, std::move(fn));
}

// Each pass moves at most one due timer to the back of the queue and runs the closure at the
// front. With A queued and timer T due, A runs first, then T, and the result is 2. Work posted by
// a closure runs in the same call, so it returns only once the queue is empty and no timer is due.
int HeadlessPlatform::processEvents() {
    int ran = 0;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(queueMutex_);
            auto now = std::chrono::steady_clock::now();
            if (!timers_.empty() && timers_.begin()->first <= now) {
                queue_.push_back(std::move(timers_.begin()->second));
                timers_.erase(timers_.begin());
            }
            if (queue_.empty()) return ran;
            fn = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the lock released, since the closure may itself post work and queueMutex_ is
        // not recursive.
        fn();
        ++ran;
    }
}

// The time limit is checked only between pumps, so a slow closure can overrun it.
bool HeadlessPlatform::pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps only when nothing ran, which gives other threads time to post without spinning.
        if (processEvents() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A timer that is due still counts until processEvents moves it to the queue.
size_t HeadlessPlatform::pendingTimers() const {
    std::lock_guard lock(queueMutex_);
    return timers_.size();
}

ViewRef HeadlessPlatform::programView(int n) {
    if (n < 0 || n > 7 || !options_.programViews[n]) return nullptr;
    return &views_[n];
}

WindowRef HeadlessPlatform::windowOfView(ViewRef view) {
    return view ? static_cast<HeadlessView*>(view)->window : nullptr;
}

// Options are indexed from 0 but windows from 8: window 9 is switched by auxWindows[1] and stored
// in windows_[9].
WindowRef HeadlessPlatform::auxWindow(int n) {
    if (n < 8 || n > 12 || !options_.auxWindows[n - 8]) return nullptr;
    return &windows_[n];
}

// The cast is unchecked, so the handle must be non-null and come from this class.
static HeadlessWindow& win(WindowRef w) { return *static_cast<HeadlessWindow*>(w); }

Rect HeadlessPlatform::frame(WindowRef w) { return win(w).frame; }
void HeadlessPlatform::setFrame(WindowRef w, const Rect& frame) { win(w).frame = frame; }
void HeadlessPlatform::setViewFrame(ViewRef v, const Rect& frame) { static_cast<HeadlessView*>(v)->frame = frame; }
std::string HeadlessPlatform::title(WindowRef w) { return win(w).title; }
void HeadlessPlatform::setTitle(WindowRef w, const std::string& title) { win(w).title = title; }
void HeadlessPlatform::setTitled(WindowRef w, bool titled) { win(w).titled = titled; }
bool HeadlessPlatform::isTitled(WindowRef w) { return win(w).titled; }
void HeadlessPlatform::orderFront(WindowRef w) {
    win(w).visible = true;
    ++win(w).orderFrontCount;
}
void HeadlessPlatform::orderOut(WindowRef w) {
    win(w).visible = false;
    // No other window becomes key in its place, so mainWindow() gives null until makeKey is called
    // on a visible window.
    win(w).key = false;
}
void HeadlessPlatform::makeKey(WindowRef w) {
    // Clearing all flags first keeps at most one window key.
    for (auto& other : windows_) other.key = false;
    win(w).key = true;
}
bool HeadlessPlatform::isVisible(WindowRef w) { return win(w).visible; }
void HeadlessPlatform::center(WindowRef w) {
    Rect& f = win(w).frame;
    // With the default sizes X is (1920 - 640) / 2 = 640 and Y is (1080 - 480) / 2 = 300.
    f.X = (options_.screen.Width - f.Width) / 2;
    f.Y = (options_.screen.Height - f.Height) / 2;
}
Rect HeadlessPlatform::screenFrame(WindowRef) { return options_.screen; }
double HeadlessPlatform::backingScale(WindowRef) { return 1.0; }
void HeadlessPlatform::setBackgroundColor(WindowRef w, RGBA color) { win(w).background = color; }
void HeadlessPlatform::setNeedsDisplay(ViewRef v) { ++static_cast<HeadlessView*>(v)->needsDisplayCount; }

bool HeadlessPlatform::hasTextView(int n) {
    return n >= 8 && n <= 10 && options_.auxWindows[n - 8] && options_.textViews[n - 8];
}
// Drops the oldest lines beyond the view's limit, as a line-limited text view does.
static void trimLines(std::string& text, int64_t limit) {
    // Zero means no limit.
    if (limit <= 0) return;
    int64_t breaks = 0;
    for (char c : text) breaks += c == '\n';
    // A trailing line break ends the last line rather than starting an empty one.
    int64_t lines = breaks + 1 - (!text.empty() && text.back() == '\n' ? 1 : 0);
    size_t cut = 0;
    // With "a\nb\nc\n" and limit 2 there are 3 lines, so cut becomes 2 and "b\nc\n" stays. The
    // search finds a break each time, because n lines hold at least n - 1 breaks and at least one
    // line is kept.
    while (lines > limit) {
        cut = text.find('\n', cut) + 1;
        --lines;
    }
    text.erase(0, cut);
}

void HeadlessPlatform::setText(int n, const std::string& text) {
    if (!hasTextView(n)) return;
    texts_[n - 8] = text;
    trimLines(texts_[n - 8], lineLimits_[n - 8]);
}
void HeadlessPlatform::appendText(int n, const std::string& text) {
    if (!hasTextView(n)) return;
    texts_[n - 8] += text;
    // Trimmed after joining, because text without a leading break continues the last line.
    trimLines(texts_[n - 8], lineLimits_[n - 8]);
}
void HeadlessPlatform::redrawTextView(int) {}

void HeadlessPlatform::setTextLineLimit(int n, int64_t maxLines) {
    if (n < 8 || n > 10) return;
    // The limit is kept even when the view is switched off; a lower one trims the present text at
    // once.
    lineLimits_[n - 8] = maxLines < 0 ? 0 : maxLines;
    if (hasTextView(n)) trimLines(texts_[n - 8], lineLimits_[n - 8]);
}
std::string HeadlessPlatform::textOf(int n) { return hasTextView(n) ? texts_[n - 8] : std::string(); }

std::optional<std::string> HeadlessPlatform::pasteboardString() {
    // No value means there is no string at all, which differs from an empty string.
    if (!pasteboardHasString) return std::nullopt;
    return pasteboardText;
}
void HeadlessPlatform::setPasteboardString(const std::string& text) {
    pasteboardText = text;
    pasteboardHasString = true;
    pasteboardImageWidth = pasteboardImageHeight = 0;
}
// Only the size is recorded, and the string is dropped, so the pasteboard holds either text or an
// image.
void HeadlessPlatform::setPasteboardImage(int width, int height, const uint32_t*) {
    pasteboardHasString = false;
    pasteboardText.clear();
    pasteboardImageWidth = width;
    pasteboardImageHeight = height;
}

void HeadlessPlatform::beep() { ++beeps_; }

std::string HeadlessPlatform::openPanel(const std::string&, const std::string&, const std::string&, bool, bool) {
    // The result is not used up: later panels return it too until the test changes it.
    return nextPanelResult;
}
std::string HeadlessPlatform::savePanel(const std::string&, const std::string&, const std::string&,
                                        const std::string&) {
    return nextPanelResult;
}

// The callback does not run inside this call: it is either posted with the preset answer or kept
// in waitingAnswers_, oldest first.
void HeadlessPlatform::ask(const Question& question, std::function<void(const Answer&)> answered) {
    std::optional<Answer> answer;
    {
        std::lock_guard lock(queueMutex_);
        questions_.push_back(question);
        answer = questionAnswer;
        if (!answer) waitingAnswers_.push_back(std::move(answered));
    }
    // Posted after the block above because postToMain takes queueMutex_ itself. The callback was
    // moved away only when there was no answer, so it is still whole here.
    if (answer) postToMain([answered = std::move(answered), a = *answer] { answered(a); });
}

std::vector<Question> HeadlessPlatform::questions() const {
    std::lock_guard lock(queueMutex_);
    return questions_;
}

// True means the callback was queued; it runs at the next pump.
bool HeadlessPlatform::answerQuestion(const Answer& answer) {
    std::function<void(const Answer&)> answered;
    {
        std::lock_guard lock(queueMutex_);
        if (waitingAnswers_.empty()) return false;
        answered = std::move(waitingAnswers_.front());
        waitingAnswers_.pop_front();
    }
    postToMain([answered = std::move(answered), answer] { answered(answer); });
    return true;
}

uint32_t HeadlessPlatform::notify(const std::string& title, const std::string& text) {
    std::lock_guard lock(queueMutex_);
    notifications_.emplace_back(title, text);
    return nextNotification_++;
}
// The record in notifications_ stays, so tests can still see it.
void HeadlessPlatform::removeNotification(uint32_t) {}
std::vector<std::pair<std::string, std::string>> HeadlessPlatform::notifications() const {
    std::lock_guard lock(queueMutex_);
    return notifications_;
}

void HeadlessPlatform::watchReadable(int fd, std::function<void()> onReadable) {
    std::lock_guard lock(queueMutex_);
    // A second watch on the same descriptor replaces the first.
    watches_[fd] = std::move(onReadable);
}
void HeadlessPlatform::unwatch(int fd) {
    std::lock_guard lock(queueMutex_);
    watches_.erase(fd);
}
int HeadlessPlatform::watchedDescriptors() const {
    std::lock_guard lock(queueMutex_);
    return static_cast<int>(watches_.size());
}
void HeadlessPlatform::fireReadable(int fd) {
    std::function<void()> fn;
    {
        std::lock_guard lock(queueMutex_);
        auto it = watches_.find(fd);
        if (it == watches_.end()) return;
        // Copied, not moved, so the watch stays for the next call and the callback may unwatch
        // itself while running.
        fn = it->second;
    }
    fn();
}

int64_t HeadlessPlatform::titleBarHeight() { return options_.titleBarHeight; }
std::string HeadlessPlatform::bundlePath() { return options_.bundlePath; }
// The option comes first, then a non-empty environment variable, then the bundle's own folder.
std::string HeadlessPlatform::resourceFolder() {
    if (!options_.resourceFolder.empty()) return options_.resourceFolder;
    if (const char* env = std::getenv("ZELTERMINAL_RESOURCES"); env && *env) return env;
    return options_.bundlePath + "/resources";
}
std::string HeadlessPlatform::desktopFolder() {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/Desktop";
}

void HeadlessPlatform::setMenuBar(const MenuBar& bar) {
    menuBar_ = bar;
    ++setMenuBarCount_;
}
MenuBar HeadlessPlatform::menuBar() { return menuBar_; }
void HeadlessPlatform::removeMenuItem(size_t menu, size_t item) {
    if (menu >= menuBar_.Menus.size()) return;
    auto& items = menuBar_.Menus[menu].Items;
    // Later items move down by one, so several removals by index should go from the highest down.
    if (item < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(item));
}
WindowRef HeadlessPlatform::mainWindow() {
    // A window must be both key and visible; auxiliary windows count too.
    for (auto& w : windows_)
        if (w.key && w.visible) return &w;
    return nullptr;
}

// The default platform when nothing else was installed.
namespace {
std::atomic<Platform*> installed{nullptr};
}

Platform& platform() {
    // Acquire pairs with the release in installPlatform, so a thread that sees the pointer also
    // sees the finished object.
    if (Platform* p = installed.load(std::memory_order_acquire)) return *p;
    // Never destroyed: threads still finishing at process exit (a port's
    // reader closing it) may ask it which thread is the main one.
    static HeadlessPlatform* const fallback = new HeadlessPlatform;
    return *fallback;
}

// The pointer is not owned, so the object must outlive its use; null brings the fallback back.
void installPlatform(Platform* p) { installed.store(p, std::memory_order_release); }

}  // namespace zel
