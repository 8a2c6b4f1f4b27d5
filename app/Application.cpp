/*
 * Builds the application delegate, prepares its interface and serial controller in a fixed order,
 * then blocks in the Qt event loop. With a command line and a controller, one of two paths is
 * added: a replay on a detached thread, whose status ends the loop, or a local server for
 * handed-over files plus the start plan. Work queued with zero timers runs only once the loop
 * turns.
 */
#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/InstanceServer.h"
#include "app/TestHooks.h"
#include "platform/Threads.h"
#include "serial/device/TamSerialPortManager.h"

#include "program/CommandLineFront.h"
#include "program/Replay.h"
#include "serial/controller/ZelTerminalController.h"

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QTimer>

#include <iostream>
#include <thread>

namespace {

// The replay runs beside the program thread and ends the event loop with its status.
void startReplay(QApplication& app, std::shared_ptr<ZelTerminalController> controller, t_CommandLine options) {
    std::thread([&app, controller = std::move(controller), options = std::move(options)] {
        const t_ReplayResult result = RunReplay(*controller, options, [&options](const t_ImageRef& picture) {
            if (options.screenshotFile.empty() || !picture) return;
            // QImage wraps these bytes without copying them, so the picture must stay alive until
            // save returns.
            const QImage image(picture->bytes(), static_cast<int>(picture->Width), static_cast<int>(picture->Height),
                               static_cast<qsizetype>(picture->bytesPerLine()), QImage::Format_ARGB32);
            if (!image.save(QString::fromStdString(options.screenshotFile), "PNG"))
                std::cerr << "Bild konnte nicht geschrieben werden: " << options.screenshotFile << std::endl;
        });
        if (result.exitStatus != 0) std::cerr << result.error << std::endl;
        // Status is copied because result is gone when the call runs. Queued, it waits for the
        // event loop, so even a replay that finishes before app.exec() still ends it.
        QMetaObject::invokeMethod(&app, [status = result.exitStatus] { QCoreApplication::exit(status); },
                                  Qt::QueuedConnection);
    }).detach();
}

} // namespace

int runApplication(QApplication& app, std::function<void()> program, const t_CommandLineFront* front) {
    zel::registerMainThread();
    QApplication::setApplicationName(QStringLiteral("ZelTerminal"));
    QApplication::setQuitOnLastWindowClosed(false);
    auto* delegate = new AppDelegate(std::move(program), &app);
    delegate->applicationWillFinishLaunching();
    delegate->loadInterface();
    installTestDevices();
    delegate->connectSerialController(TamSerialPortManager::sharedSerialPortManager());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate, &AppDelegate::applicationWillTerminate);
    // Every state but active counts as resigning, so going from inactive to hidden calls
    // applicationWillResignActive again.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, delegate, [delegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) delegate->applicationDidBecomeActive();
        else delegate->applicationWillResignActive();
    });
    QTimer::singleShot(0, delegate, &AppDelegate::applicationDidFinishLaunching);
    if (front && delegate->serialController()) {
        if (!front->options.replayFile.empty()) {
            startReplay(app, delegate->serialController(), front->options);
        } else {
            // Files a later start hands over arrive here.
            startInstanceServer(delegate);
            // Queued after applicationDidFinishLaunching, so the plan meets a launched
            // application. The lambda keeps only the pointer: front must outlive the event loop.
            QTimer::singleShot(0, delegate, [delegate, front] {
                if (const auto& controller = delegate->serialController()) ApplyStartPlan(*controller, *front);
                plugTestDevices();
            });
        }
    }
    return app.exec();
}
