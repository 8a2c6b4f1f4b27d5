// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/Interface.h"

#include "desktop/platform/Outlets.h"
#include "desktop/platform/TextWindow.h"
#include "desktop/views/ProgramView.h"
#include "desktop/windows/MainWindow.h"
#include "desktop/windows/PreferencesWindow.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zel::qt {
namespace {

// Builds the application's top-level windows at launch and hands them out twice: the Interface's
// list owns them, the outlets get plain pointers. Three helpers follow one pattern: make the
// window, size it, move it into the list and return the pointer the outlet needs. The outlets
// therefore point at live objects only as long as the returned Interface exists. The geometry of
// the text windows sits apart in layoutTextWindow, which the build uses for the first layout and
// other code can call with another size.
constexpr int kRulerHeight = 19;
constexpr int kRulerInset = 4;  // the ruler is 8 points narrower than the scroll view
constexpr int kRulerTopGap = 8;

struct InitialFrame {
    int width, height;
};
constexpr InitialFrame kProgramWindowFrame{640, 480};
constexpr InitialFrame kPasteboardFrame{560, 360};
constexpr InitialFrame kTextWindowFrame{900, 560};
constexpr InitialFrame kMainWindowFrame{640, 420};
constexpr InitialFrame kPreferencesFrame{560, 420};

// The number n goes into the title, the zoom memory and the place key, so window 3 is "Fenster 3"
// and remembers its place as "program3". The view is created as a child of the content widget, so
// Qt deletes it with the window, and it starts out filling the whole 640 x 480 frame.
template <class View>
View* addProgramWindow(Interface& ui, int n) {
    auto window = std::make_unique<DesktopWindow>(QCoreApplication::translate("Interface", "Fenster %1").arg(n));
    window->setFitsToScreen(true);
    window->setZoomMemory(n);
    window->setPlaceMemory(QStringLiteral("program%1").arg(n));
    window->resize(kProgramWindowFrame.width, kProgramWindowFrame.height);
    auto* view = new View(window->content());
    window->placeChild(view, Rect{0, 0, double(kProgramWindowFrame.width), double(kProgramWindowFrame.height)});
    ui.windows.push_back(std::move(window));
    return view;
}

// The frame's height is that of the content alone, while layoutTextWindow takes a height with the
// title bar in it. The chrome height is added here and subtracted there, so it cancels out.
TextWindow* addTextWindow(Interface& ui, const QString& title, bool withRuler, InitialFrame frame, int number) {
    auto window = std::make_unique<TextWindow>(title, withRuler);
    const int chrome = window->chromeHeight();
    window->resize(frame.width, frame.height);
    layoutTextWindow(window.get(), number, frame.width, frame.height + chrome, chrome);
    // Taken before the move, which leaves the unique_ptr empty.
    TextWindow* raw = window.get();
    ui.windows.push_back(std::move(window));
    return raw;
}

template <class Window>
Window* addConnectionWindow(Interface& ui, InitialFrame frame) {
    auto window = std::make_unique<Window>();
    window->resize(frame.width, frame.height);
    Window* raw = window.get();
    ui.windows.push_back(std::move(window));
    return raw;
}

}  // namespace

// H includes titleBar; W and the resulting rectangles are in content coordinates. A window that is
// no TextWindow, or a number other than the three text windows, is left as it is.
void layoutTextWindow(DesktopWindow* window, int number, double W, double H, double titleBar) {
    auto* text = qobject_cast<TextWindow*>(window);
    if (!text) return;
    if (number == kPasteboardWindow) {
        window->placeChild(text->scrollView(), Rect{10, 10, W - 20, H - 20 - titleBar});
        return;
    }
    if (number != kVirtualPrinterWindow && number != kSystemConsoleWindow) return;
    // With 560 points of content the scroll view gets 560 - 40 - 15 = 505 and ends at 525. The
    // ruler then starts at 533 and ends at 552, 8 points above the bottom edge.
    const double scrollHeight = H - 40 - titleBar - 15;
    window->placeChild(text->scrollView(), Rect{20, 20, W - 40, scrollHeight});
    if (QLineEdit* ruler = text->ruler()) {
        const double rulerY = 20 + scrollHeight + kRulerTopGap;
        // The 48 is the scroll view's margin of 40 plus kRulerInset on both sides; a new inset has
        // to be changed here too.
        window->placeChild(ruler, Rect{20 + kRulerInset, rulerY, W - 48, kRulerHeight});
    }
}

// Each helper appends to the list, so the order of the calls is the order of the windows. A window
// built before these eight would shift their positions away from their numbers.
std::unique_ptr<Interface> buildInterface(Outlets& o) {
    auto ui = std::make_unique<Interface>();
    o.t_View00 = addProgramWindow<View00>(*ui, 0);
    o.t_View01 = addProgramWindow<View01>(*ui, 1);
    o.t_View02 = addProgramWindow<View02>(*ui, 2);
    o.t_View03 = addProgramWindow<View03>(*ui, 3);
    o.t_View04 = addProgramWindow<View04>(*ui, 4);
    o.t_View05 = addProgramWindow<View05>(*ui, 5);
    o.t_View06 = addProgramWindow<View06>(*ui, 6);
    o.t_View07 = addProgramWindow<View07>(*ui, 7);

    TextWindow* printer = addTextWindow(*ui, QCoreApplication::translate("Interface", "Virtueller Drucker"), true,
                                        kTextWindowFrame, kVirtualPrinterWindow);
    o.VirtualPrinterWindow = printer;
    o.VirtualPrinterScrollView = printer->scrollView();
    o.VirtualPrinterTextView = printer->textView();
    o.VirtualPrinterRuler = printer->ruler();

    TextWindow* console = addTextWindow(*ui, QCoreApplication::translate("Interface", "Systemkonsole"), true,
                                        kTextWindowFrame, kSystemConsoleWindow);
    o.SystemConsoleWindow = console;
    o.SystemConsoleScrollView = console->scrollView();
    o.SystemConsoleTextView = console->textView();
    o.SystemConsoleRuler = console->ruler();

    TextWindow* pasteboard = addTextWindow(*ui, QCoreApplication::translate("Interface", "Zwischenablage"), false,
                                           kPasteboardFrame, kPasteboardWindow);
    o.PasteboardWindow = pasteboard;
    o.PasteboardScrollView = pasteboard->scrollView();
    o.PasteboardTextView = pasteboard->textView();

    o.MainWindow = addConnectionWindow<MainWindow>(*ui, kMainWindowFrame);
    o.MainWindow->setPlaceMemory(QStringLiteral("main"));
    // expandedTo takes the larger value of each dimension: a panel of 600 x 400 turns 560 x 420
    // into 600 x 420.
    auto* preferences = addConnectionWindow<PreferencesWindow>(*ui, kPreferencesFrame);
    // Large enough for every control, whatever the style and font.
    preferences->resize(preferences->size().expandedTo(preferences->panelSize()));
    preferences->placePanel();
    preferences->setPlaceMemory(QStringLiteral("preferences"));
    o.PreferencesWindow = preferences;
    return ui;
}

}  // namespace zel::qt
