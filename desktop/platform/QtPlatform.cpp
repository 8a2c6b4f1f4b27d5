// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/QtPlatform.h"

#include "desktop/platform/BellPlayer.h"

#include "desktop/platform/DesktopWindow.h"
#include "desktop/platform/Frame.h"
#include "desktop/platform/MainThreadCheck.h"
#include "desktop/platform/MenuBar.h"
#include "desktop/platform/Notifier.h"
#include "desktop/platform/Outlets.h"
#include "desktop/platform/TextWindow.h"
#include "desktop/views/ProgramView.h"
#include "files/FilePanels.h"
#include "platform/Log.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace zel::qt {
namespace {

// Carries out requests for windows, text, pasteboard, dialogs, menus and notifications on Qt
// widgets. Windows and views are looked up by number in the outlets, handed out as refs and cast
// back when a call brings them in. Frames are converted through the primary screen's height in
// both directions. Work on widgets belongs to the main thread, which debug builds check; other
// threads get there through postToMain. The menu model is kept here, and the windows' bars are
// rebuilt from it after each change.
double primaryScreenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0.0;
}

QScreen* screenOf(const QWidget* w) {
    QScreen* screen = w ? w->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The cast is unchecked, so a ref has to be one that programView handed out.
ProgramView* programViewOf(ViewRef v) { return static_cast<ProgramView*>(v); }

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Puts all types into one filter entry: txt and log become "*.txt *.log", not two entries to
// choose between. Without types the list is empty, and the panels then set no filter.
QStringList nameFilters(const std::string& fileTypes) {
    QStringList patterns;
    for (const std::string& type : files::SplitFileTypes(fileTypes)) patterns << ("*." + qs(type));
    if (patterns.isEmpty()) return {};
    return {patterns.join(' ')};
}

std::string chosenUrl(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    return QUrl::fromLocalFile(files.first()).toEncoded().toStdString();
}

}  // namespace

DesktopWindow* desktopWindow(WindowRef w) { return static_cast<DesktopWindow*>(w); }

QtPlatform::QtPlatform(const Outlets* outlets) : outlets_(outlets), notifier_(std::make_unique<Notifier>()) {}
QtPlatform::~QtPlatform() = default;

bool QtPlatform::isMainThread() const {
    // Without an application object no thread counts as the main one, whereas
    // ZEL_ASSERT_MAIN_THREAD lets such calls pass.
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void QtPlatform::postToMain(std::function<void()> fn) {
    // Queued even when the caller is on the main thread: fn runs from the event loop, never inside
    // this call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void QtPlatform::postToMainAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    // The timer takes an int: a negative delay becomes 0, and one above INT32_MAX milliseconds
    // (just under 25 days) is cut to that.
    const int ms = static_cast<int>(std::clamp<int64_t>(delay.count(), 0, INT32_MAX));
    // Running start moves fn on to the timer, so it can be run only once.
    auto start = [ms, fn = std::move(fn)]() mutable {
        QTimer::singleShot(ms, QCoreApplication::instance(), std::move(fn));
    };
    // From another thread the timer starts when the main thread reaches the queued call, so the
    // delay counts from then and not from the request.
    if (isMainThread())
        start();
    else
        postToMain(std::move(start));
}

ViewRef QtPlatform::programView(int n) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!outlets_) return nullptr;
    // The array turns each view into a ProgramView*, the type programViewOf casts back to. A slot
    // that isn't filled in stays null.
    ProgramView* views[8] = {outlets_->t_View00, outlets_->t_View01, outlets_->t_View02, outlets_->t_View03,
                             outlets_->t_View04, outlets_->t_View05, outlets_->t_View06, outlets_->t_View07};
    return (n >= 0 && n < 8) ? views[n] : nullptr;
}

WindowRef QtPlatform::windowOfView(ViewRef view) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    // Null if the view isn't inside a DesktopWindow; for a view without a parent, window() returns
    // the view itself.
    return qobject_cast<DesktopWindow*>(programViewOf(view)->window());
}

WindowRef QtPlatform::auxWindow(int n) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!outlets_) return nullptr;
    switch (n) {
    case kPasteboardWindow: return outlets_->PasteboardWindow;
    case kVirtualPrinterWindow: return outlets_->VirtualPrinterWindow;
    case kSystemConsoleWindow: return outlets_->SystemConsoleWindow;
    case kPreferencesWindow: return outlets_->PreferencesWindow;
    case kMainWindow: return outlets_->MainWindow;
    default: return nullptr;
    }
}

// A frame is the window's own area: the menu bar (standing for the title bar)
// and the content. The window manager's decoration lies outside it: its size
// is known only once a window is shown and differs between window managers.
Rect QtPlatform::frame(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    DesktopWindow* window = desktopWindow(w);
    if (!window) return {};
    // On a screen 1080 high, a window at Qt's y 100 with height 500 gets Y = 1080 - (100 + 500) =
    // 480.
    return outerFrameFromQt(window->geometry(), primaryScreenHeight());
}

void QtPlatform::setFrame(WindowRef w, const Rect& requested) {
    ZEL_ASSERT_MAIN_THREAD();
    DesktopWindow* window = desktopWindow(w);
    if (!window) return;
    Rect frame = requested;
    const int chrome = window->chromeHeight();
    if (window->fitsToScreen()) {
        // A picture larger than the screen opens scaled down to fit, keeping its aspect ratio.
        const QRect available = screenOf(window)->availableGeometry();
        // At least 1 in both directions, because the sizes are divisors below. The requested
        // height includes the chrome, which isn't scaled and so comes off first.
        const double contentW = std::max(1.0, frame.Width);
        const double contentH = std::max(1.0, frame.Height - chrome);
        const double room = available.height() - chrome - window->decorationHeight();
        // A picture of 1600 by 1200 on a usable area of 1366 by 768, with 24 of chrome and 30 of
        // decoration, has a room of 714. The fit is the smaller of 0.854 and 0.595, so the height
        // decides.
        const double fit = std::min(available.width() / contentW, room / contentH);
        // Fitting only shrinks: a picture of 800 by 600 on the same screen has a fit of 1.19 and
        // keeps scale 1.
        const double scale = std::min(1.0, fit);
        window->setBaseContentSize(QSizeF(contentW, contentH));
        // A zoom the user chose wins over fitting the screen, up to the screen's size.
        if (window->zoom() != 1.0)
            window->setScale(fit > 0 ? std::min(window->zoom(), fit) : window->zoom());
        else
            window->setScale(scale > 0 ? scale : 1.0);
        // The scale is read back from the window, since the user's zoom may have been set instead
        // of the computed one.
        frame.Width = contentW * window->scale();
        // The top edge stays put while the height changes. With y upward, Y 100 and height 1224
        // put the top at 1324; scaled to 714 plus 24 of chrome, the frame gets Y = 1324 - 738 =
        // 586.
        const double top = frame.Y + frame.Height;
        frame.Height = contentH * window->scale() + chrome;
        frame.Y = top - frame.Height;
        // The lower end of the usable area, measured upward: on a primary screen 1080 high with a
        // panel of 40 at the bottom this is 40.
        const double bottom = primaryScreenHeight() - (available.y() + available.height());
        if (frame.Y < bottom) frame.Y = bottom;
        if (frame.X + frame.Width > available.x() + available.width())
            frame.X = available.x() + available.width() - frame.Width;
        // The left edge is checked after the right one, so a frame wider than the area sticks out
        // on the right.
        if (frame.X < available.x()) frame.X = available.x();
    }
    QRect area = outerFrameToQt(frame, primaryScreenHeight());
    // Like a desktop that keeps title bars reachable: a window whose top
    // would leave the screen moves down onto it.
    const QRect available = screenOf(window)->availableGeometry();
    // The area excludes the window manager's title bar, which sits above it, so room for that is
    // added to the screen's top.
    const int top = available.top() + window->decorationHeight();
    if (area.top() < top) area.moveTop(top);
    // Where the user left the window last time, until it is first shown.
    if (auto place = window->isVisible() ? window->takeRememberedPlace() : window->rememberedPlace())
        area.moveTopLeft(*place);
    // A remembered place replaces the position only; the size is still the one worked out above.
    window->setGeometry(area);
    window->update();
}

void QtPlatform::setViewFrame(ViewRef v, const Rect& frame) {
    ZEL_ASSERT_MAIN_THREAD();
    ProgramView* view = programViewOf(v);
    if (!view) return;
    auto* window = qobject_cast<DesktopWindow*>(view->window());
    if (!window) return;
    window->placeScaled(view, frame);
}

std::string QtPlatform::title(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    return w ? desktopWindow(w)->windowTitle().toStdString() : std::string();
}

void QtPlatform::setTitle(WindowRef w, const std::string& title) {
    ZEL_ASSERT_MAIN_THREAD();
    if (w) desktopWindow(w)->setWindowTitle(qs(title));
}

void QtPlatform::setTitled(WindowRef w, bool titled) {
    ZEL_ASSERT_MAIN_THREAD();
    if (w) desktopWindow(w)->setTitled(titled);
}

bool QtPlatform::isTitled(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    return w && desktopWindow(w)->titled();
}

void QtPlatform::orderFront(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!w) return;
    DesktopWindow* window = desktopWindow(w);
    // A window minimised by "Alle Fenster ausblenden" comes back too.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    // This changes the stacking order only; taking the keyboard is left to makeKey.
    window->raise();
}

void QtPlatform::orderOut(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    if (w) desktopWindow(w)->hide();
}

void QtPlatform::makeKey(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!w) return;
    DesktopWindow* window = desktopWindow(w);
    window->activateWindow();
    // The program view takes the keys of its window.
    if (auto* view = window->findChild<ProgramView*>()) view->setFocus(Qt::ActiveWindowFocusReason);
}

bool QtPlatform::isVisible(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    return w && desktopWindow(w)->isVisible();
}

void QtPlatform::center(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!w) return;
    DesktopWindow* window = desktopWindow(w);
    // The place the user chose wins over the middle of the screen.
    if (auto place = window->isVisible() ? window->takeRememberedPlace() : window->rememberedPlace()) {
        // setGeometry places the window's own area, while move() further down places the outer
        // frame with its decoration.
        window->setGeometry(QRect(*place, window->size()));
        return;
    }
    const QRect available = screenOf(window)->availableGeometry();
    QRect outer = window->frameGeometry();
    // Not framed yet: count the title bar the window manager will add.
    if (outer.height() == window->height()) outer.setHeight(outer.height() + window->decorationHeight());
    // On a usable area of 1920 by 1080 at the origin, center() is (959, 539); an outer size of 800
    // by 630 then puts the frame at (559, 224).
    window->move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

Rect QtPlatform::screenFrame(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    QScreen* screen = screenOf(w ? desktopWindow(w) : nullptr);
    if (!screen) return {};
    // The primary screen's height is used for a second screen too, so that all frames share one
    // origin. A screen 1440 high whose top lines up with a primary one of 1080 gets Y = -360.
    return outerFrameFromQt(screen->geometry(), primaryScreenHeight());
}

double QtPlatform::backingScale(WindowRef w) {
    ZEL_ASSERT_MAIN_THREAD();
    return w ? desktopWindow(w)->devicePixelRatioF() : 1.0;
}

void QtPlatform::setBackgroundColor(WindowRef w, RGBA color) {
    ZEL_ASSERT_MAIN_THREAD();
    if (!w) return;
    QWidget* content = desktopWindow(w)->content();
    // A copy is changed and set back, which keeps the palette's other colours.
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(color.Red, color.Green, color.Blue, color.Alpha));
    content->setPalette(palette);
}

void QtPlatform::setNeedsDisplay(ViewRef v) {
    ZEL_ASSERT_MAIN_THREAD();
    // update() only schedules the repaint, so several calls before the event loop comes round
    // again are merged.
    if (v) programViewOf(v)->update();
}

// The preferences window and the main window have no text view here. They give null like an
// unknown number, and the text methods then do nothing.
QPlainTextEdit* QtPlatform::textView(int n) const {
    if (!outlets_) return nullptr;
    switch (n) {
    case kPasteboardWindow: return outlets_->PasteboardTextView;
    case kVirtualPrinterWindow: return outlets_->VirtualPrinterTextView;
    case kSystemConsoleWindow: return outlets_->SystemConsoleTextView;
    default: return nullptr;
    }
}

bool QtPlatform::hasTextView(int n) {
    ZEL_ASSERT_MAIN_THREAD();
    return textView(n) != nullptr;
}

void QtPlatform::setText(int n, const std::string& text) {
    ZEL_ASSERT_MAIN_THREAD();
    if (QPlainTextEdit* view = textView(n)) replaceText(view, text);
}

void QtPlatform::appendText(int n, const std::string& text) {
    ZEL_ASSERT_MAIN_THREAD();
    if (QPlainTextEdit* view = textView(n)) appendAtEnd(view, text);
}

void QtPlatform::redrawTextView(int n) {
    ZEL_ASSERT_MAIN_THREAD();
    // The text is painted on the viewport, a child widget of its own, so update() on the view
    // itself would not redraw it.
    if (QPlainTextEdit* view = textView(n)) view->viewport()->update();
}

std::optional<std::string> QtPlatform::pasteboardString() {
    ZEL_ASSERT_MAIN_THREAD();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // No text at all gives nullopt, which a caller can tell apart from an empty text.
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void QtPlatform::setPasteboardString(const std::string& text) {
    ZEL_ASSERT_MAIN_THREAD();
    QApplication::clipboard()->setText(qs(text));
}

void QtPlatform::setPasteboardImage(int width, int height, const uint32_t* pixels) {
    ZEL_ASSERT_MAIN_THREAD();
    if (width <= 0 || height <= 0 || !pixels) return;
    // Each pixel is one 32-bit value, 0xAARRGGBB, with colours not premultiplied by alpha.
    QImage image(width, height, QImage::Format_ARGB32);
    // A null image means that its memory could not be allocated; the clipboard then keeps what it
    // had.
    if (image.isNull()) return;
    for (int y = 0; y < height; ++y) {
        // The source rows follow each other without gaps, width pixels apart. The offset is
        // computed in size_t because the product can exceed an int for a large picture.
        std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    }
    QApplication::clipboard()->setImage(image);
}

void QtPlatform::beep() {
    ZEL_ASSERT_MAIN_THREAD();
    // The player is made at the first beep and kept, so the sound is loaded once.
    if (!bell_) {
        // The worker may find no audio device: the Qt beep then sounds on the main thread.
        auto fallback = [] {
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
        };
        bell_ = std::make_unique<BellPlayer>(loadBellSound(resourceFolder() + "/sysbeep.aif"), makeAlsaBellOutput(),
                                             std::move(fallback));
    }
    bell_->ring();
}

std::string QtPlatform::openPanel(const std::string& title, const std::string& message, const std::string& fileTypes,
                                  bool chooseFiles, bool chooseDirectories) {
    ZEL_ASSERT_MAIN_THREAD();
    QFileDialog dialog(nullptr, qs(title.empty() ? message : title));
    // A native dialog may ignore the button labels set below; Qt's own shows them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Directory mode needs directories alone; with both flags set the dialog picks an existing
    // file.
    dialog.setFileMode(chooseDirectories && !chooseFiles ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, qs(files::OpenPanelPrompt(chooseDirectories)));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("QtPlatform", "Abbrechen"));
    if (!message.empty()) dialog.setToolTip(qs(message));
    if (QStringList filters = nameFilters(fileTypes); !filters.isEmpty()) dialog.setNameFilters(filters);
    // exec() runs its own event loop: timers, queued calls and descriptor watches go on firing
    // while the panel is open, so the caller's state may have changed when it returns. Cancelling
    // gives an empty string.
    if (dialog.exec() != QDialog::Accepted) return {};
    return chosenUrl(dialog);
}

std::string QtPlatform::savePanel(const std::string& proposedName, const std::string& title, const std::string& message,
                                  const std::string& fileTypes) {
    ZEL_ASSERT_MAIN_THREAD();
    QFileDialog dialog(nullptr, qs(title.empty() ? message : title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Allows a name that doesn't exist yet, which the open panel's modes refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(kSavePanelPrompt));
    dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8(kSavePanelNameLabel));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("QtPlatform", "Abbrechen"));
    if (!message.empty()) dialog.setToolTip(qs(message));
    // Other types stay allowed: the listed ones come first, then every file.
    QStringList filters = nameFilters(fileTypes);
    if (!filters.isEmpty()) filters << QCoreApplication::translate("QtPlatform", "Alle Dateien (*)");
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.selectFile(qs(proposedName));
    if (dialog.exec() != QDialog::Accepted) return {};
    return chosenUrl(dialog);
}

void QtPlatform::ask(const Question& question, std::function<void(const Answer&)> answered) {
    ZEL_ASSERT_MAIN_THREAD();
    // On the heap, because this method returns before the user answers; the result reaches the
    // caller later through answered.
    auto* box = new QMessageBox(QMessageBox::Question, qs(question.Title), qs(question.Text), QMessageBox::NoButton,
                                QApplication::activeWindow());
    QPushButton* yes = box->addButton(QCoreApplication::translate("QtPlatform", "Ja"), QMessageBox::YesRole);
    // "Nein" by default: a key meant for the terminal must not say yes.
    box->setDefaultButton(box->addButton(QCoreApplication::translate("QtPlatform", "Nein"), QMessageBox::NoRole));
    if (!question.Check.empty()) box->setCheckBox(new QCheckBox(qs(question.Check), box));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), as a change has no effect on a visible window. Non-modal, so the other
    // windows stay usable while the question is open.
    box->setWindowModality(Qt::NonModal);
    // Anything but a click on "Ja" counts as no, closing the box included. Without a check box the
    // second value is false.
    QObject::connect(box, &QMessageBox::finished, box, [box, yes, answered = std::move(answered)](int) {
        answered({box->clickedButton() == yes, box->checkBox() && box->checkBox()->isChecked()});
    });
    box->show();
}

uint32_t QtPlatform::notify(const std::string& title, const std::string& text) {
    ZEL_ASSERT_MAIN_THREAD();
    return notifier_->notify(title, text);
}

void QtPlatform::removeNotification(uint32_t id) {
    ZEL_ASSERT_MAIN_THREAD();
    notifier_->remove(id);
}

void QtPlatform::watchReadable(int fd, std::function<void()> onReadable) {
    ZEL_ASSERT_MAIN_THREAD();
    if (fd < 0) return;
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The signal repeats as long as unread data is waiting, so onReadable has to read from the
    // descriptor or it is called again at once.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [fn = std::move(onReadable)] {
        if (fn) fn();
    });
    watches_[fd] = std::move(notifier);
}

void QtPlatform::unwatch(int fd) {
    ZEL_ASSERT_MAIN_THREAD();
    auto it = watches_.find(fd);
    if (it == watches_.end()) return;
    // The notifier may be the one whose signal runs right now, so it goes
    // later; it stops watching now, as the descriptor may be closed next.
    it->second->setEnabled(false);
    // release() takes the notifier away from the map; otherwise erase() would delete it
    // immediately, possibly inside its own signal.
    it->second.release()->deleteLater();
    watches_.erase(it);
}

// Only loads a stored value and touches no widget, hence no thread check.
int64_t QtPlatform::titleBarHeight() { return titleBarHeight_.load(); }

// The application has no bundle folder on Linux: its folder stands in, with
// the application's name last, so that titles read "ZelTerminal".
std::string QtPlatform::bundlePath() {
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/ZelTerminal")).toStdString();
}

std::string QtPlatform::resourceFolder() {
    // A non-empty variable wins and is returned as it stands, without a test that the folder
    // exists.
    if (const char* env = std::getenv("ZELTERMINAL_RESOURCES"); env && *env) return env;
    const QString dir = QCoreApplication::applicationDirPath();
    // A folder beside the program comes before the installed one, so a copy run from its own
    // folder finds its own resources.
    for (const QString& candidate : {dir + "/resources", dir + "/../share/zelterminal"}) {
        if (QDir(candidate).exists()) return QDir(candidate).canonicalPath().toStdString();
    }
    // Neither folder exists. The path is returned with its "..", because canonicalPath() gives an
    // empty string for a missing folder.
    return (dir + "/../share/zelterminal").toStdString();
}

std::string QtPlatform::desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

std::vector<DesktopWindow*> QtPlatform::windows() const {
    std::vector<DesktopWindow*> all;
    // The lookups are not const members, though they change nothing here.
    auto* self = const_cast<QtPlatform*>(this);
    for (int n = 0; n < 8; ++n) {
        if (WindowRef w = self->windowOfView(self->programView(n))) all.push_back(desktopWindow(w));
    }
    // The loop needs the window numbers to be consecutive, with kPasteboardWindow the lowest and
    // kMainWindow the highest; a number added outside that range would get no menu bar.
    for (int n = kPasteboardWindow; n <= kMainWindow; ++n) {
        if (WindowRef w = self->auxWindow(n)) all.push_back(desktopWindow(w));
    }
    return all;
}

void QtPlatform::showMenuBar() {
    // Each window needs a bar of its own, since a widget can have only one parent.
    for (DesktopWindow* window : windows()) window->setMenuBar(makeMenuBar(menuModel_, menuChosen_));
}

void QtPlatform::setMenuBar(const MenuBar& bar) {
    ZEL_ASSERT_MAIN_THREAD();
    menuModel_ = bar;
    showMenuBar();
}

MenuBar QtPlatform::menuBar() {
    ZEL_ASSERT_MAIN_THREAD();
    // The caller gets a copy; changing it has no effect on the menus until it goes through
    // setMenuBar.
    return menuModel_;
}

void QtPlatform::removeMenuItem(size_t menu, size_t item) {
    ZEL_ASSERT_MAIN_THREAD();
    if (menu >= menuModel_.Menus.size()) return;
    auto& items = menuModel_.Menus[menu].Items;
    if (item >= items.size()) return;
    // Separators count as items in the index. Later items move up by one, so a caller removing
    // several should start with the highest index.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(item));
    showMenuBar();
}

WindowRef QtPlatform::mainWindow() {
    ZEL_ASSERT_MAIN_THREAD();
    // Null when no window of the application is active, and also when the active one is a dialog,
    // which is no DesktopWindow.
    auto* active = qobject_cast<DesktopWindow*>(QApplication::activeWindow());
    return active;
}

void QtPlatform::setTextLineLimit(int n, int64_t maxLines) {
    ZEL_ASSERT_MAIN_THREAD();
    QPlainTextEdit* view = textView(n);
    if (!view) return;
    // Every line ends in a line break, which opens one more (empty) block.
    const int64_t blocks = maxLines <= 0 ? 0 : std::min<int64_t>(maxLines + 1, INT32_MAX);
    // A limit of 1000 lines gives 1001 blocks, the last one empty. Zero or less gives 0, which
    // QPlainTextEdit takes as no limit.
    view->setMaximumBlockCount(static_cast<int>(blocks));
}

}  // namespace zel::qt
