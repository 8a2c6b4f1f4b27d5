#include "app/Application.h"

#include "app/AppDelegate.h"
#include "platform/Threads.h"
#include "serial/device/TamSerialPortManager.h"

#include <QApplication>
#include <QTimer>

int runApplication(QApplication& app, std::function<void()> program) {
    zel::registerMainThread();
    QApplication::setApplicationName(QStringLiteral("ZelTerminal"));
    QApplication::setQuitOnLastWindowClosed(false);
    auto* delegate = new AppDelegate(std::move(program), &app);
    delegate->applicationWillFinishLaunching();
    delegate->loadInterface();
    delegate->connectSerialController(TamSerialPortManager::sharedSerialPortManager());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate, &AppDelegate::applicationWillTerminate);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, delegate, [delegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) delegate->applicationDidBecomeActive();
        else delegate->applicationWillResignActive();
    });
    QTimer::singleShot(0, delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
