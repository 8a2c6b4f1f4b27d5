/*
 * Runs a fixed sequence on its own thread: no window is opened before t_WaitForRuntime returns,
 * and the function itself never returns.
 */
#include "app/InterimProgram.h"

#include "platform/MainThread.h"
#include "platform/Time.h"
#include "render/FontLoader.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <string>

void interimProgram() {
    t_WaitForRuntime();
    t_InitWindow(0, 24, 80, 25, 16, kDefaultFontName);
    t_InitWindow(1, 4, true, 640, 400, 16, 16, EmptyFont, true);
    t_WindowFront(0);
    t_Print(0, std::string("ZelTerminal ") + ZEL_VERSION + ": bereit.\r");
    // The redraw request is handed to the main thread; the lambda captures only the view
    // reference.
    if (zel::ViewRef view = t_ViewOf(0)) zel::runOnMain([view] { zel::platform().setNeedsDisplay(view); });
    for (;;) zel::sleepNanoseconds(1'000'000'000);
}
