/*
 * Builds a menu bar without a parent for the caller to own; its quit action is queued, so quitting
 * runs later from the event loop.
 */
#include "platform/qt/MenuBar.h"

#include <QApplication>
#include <QMenuBar>

namespace zel::qt {

QMenuBar* makeMenuBar() {
    auto* bar = new QMenuBar;
    QMenu* app = bar->addMenu(QStringLiteral("ZelTerminal"));
    QAction* quit = app->addAction(QStringLiteral("Beenden"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return bar;
}

} // namespace zel::qt
