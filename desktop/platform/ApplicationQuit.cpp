// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/ApplicationQuit.h"

#include <QCoreApplication>

namespace zel::qt {
namespace {
// Keeps one process-wide quit handler in a function-local static, built on first use; quitting
// runs it, or leaves the event loop when it is empty.
std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void setQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

void quitApplication() {
    if (quitHandler())
        quitHandler()();
    else
        QCoreApplication::exit(0);
}

}  // namespace zel::qt
