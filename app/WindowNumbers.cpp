/*
 * Maps a window to its number by comparing it with the delegate's outlets on the main thread:
 * first the five auxiliary windows, then the windows that hold the eight program views. 255 stands
 * for no match.
 */
#include "app/AppDelegate.h"

#include "platform/MainThread.h"
#include "render/views/ProgramView.h"

namespace {

zel::WindowRef windowOfOutlet(QWidget* view) {
    return view ? static_cast<zel::WindowRef>(qobject_cast<zel::qt::DesktopWindow*>(view->window())) : nullptr;
}

uint8_t numberOnMain(zel::WindowRef window) {
    if (!window) return 255;
    const AppDelegate& d = sharedAppDelegate();
    const zel::WindowRef aux[] = {d.VirtualPrinterWindow, d.SystemConsoleWindow, d.PasteboardWindow,
                                  d.PreferencesWindow, d.MainWindow};
    // Parallel to aux: the entry at the same index is that window's number, so SystemConsoleWindow
    // at index 1 gives 10.
    const uint8_t auxNumbers[] = {9, 10, 8, 11, 12};
    for (size_t i = 0; i < std::size(aux); ++i) {
        if (aux[i] && aux[i] == window) return auxNumbers[i];
    }
    QWidget* views[] = {d.t_View00, d.t_View01, d.t_View02, d.t_View03,
                        d.t_View04, d.t_View05, d.t_View06, d.t_View07};
    for (uint8_t n = 0; n < 8; ++n) {
        if (views[n] && windowOfOutlet(views[n]) == window) return n;
    }
    return 255;
}

} // namespace

uint8_t t_WindowNumberOf(zel::WindowRef window) {
    return zel::onMain([window] { return numberOnMain(window); });
}
