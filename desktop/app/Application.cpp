// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/Application.h"

#include "desktop/app/AppDelegate.h"
#include "desktop/app/InstanceServer.h"
#include "desktop/app/QtTranslation.h"
#include "desktop/app/TestHooks.h"
#include "desktop/windows/DesktopMemory.h"
#include "desktop/windows/SessionActions.h"
#include "platform/Threads.h"
#include "platform/Translate.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/settings/RememberedSettings.h"

#include "program/CommandLineFront.h"
#include "program/MainProgram.h"
#include "program/Replay.h"
#include "serial/controller/ZelTerminalController.h"

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QTimer>

#include <iostream>
#include <thread>

using zel::program::CommandLineOutcome;
using zel::serial::SettingsStore;

namespace {

// The replay runs beside the program thread and ends the event loop with its status.
void startReplay(QApplication& app, std::shared_ptr<ZelTerminalController> controller,
                 zel::program::CommandLine options) {
    // The thread is detached and nobody joins it, so it takes its own controller reference and
    // options by move. Only app is held by reference, and it is touched through a queued call
    // alone.
    std::thread([&app, controller = std::move(controller), options = std::move(options)] {
        // Starts true when no picture was asked for. With a screenshot file it stays false until a
        // save succeeds, so a replay that never yields a picture also counts as not written.
        bool pictureWritten = options.screenshotFile.empty();
        zel::program::ReplayResult result = RunReplay(*controller, options, [&](const zel::render::ImageRef& picture) {
            if (options.screenshotFile.empty() || !picture) return;
            // This QImage wraps the picture's own pixels without copying them, so picture has to
            // outlive image. The row length is passed explicitly because a row may take more than
            // Width * 4 bytes.
            const QImage image(picture->bytes(), static_cast<int>(picture->Width), static_cast<int>(picture->Height),
                               static_cast<qsizetype>(picture->bytesPerLine()), QImage::Format_ARGB32);
            pictureWritten = image.save(QString::fromStdString(options.screenshotFile), "PNG");
        });
        // A replay that failed by itself keeps its own status and message; only an otherwise
        // successful run is turned into status 1 by the unwritten picture.
        if (result.exitStatus == 0 && !pictureWritten) {
            result.exitStatus = 1;
            result.error =
                zel::fillIn(zel::translate("Application", "zelterminal: Bild „%1“ kann nicht geschrieben werden"),
                            {options.screenshotFile});
        }
        if (result.exitStatus != 0) std::cerr << result.error << std::endl;
        // Exit does nothing while no event loop runs. Queued to app's thread, the call waits for
        // exec(), so even a replay that finishes before the loop starts still ends it.
        QMetaObject::invokeMethod(
            &app, [status = result.exitStatus] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    }).detach();
}

// The port chosen last time, selected again (not opened) when it is there.
void selectLastPort(ZelTerminalController& controller, const SettingsStore& store) {
    // A port that is already selected is left alone, and without a manager there is no list to
    // search.
    if (controller.serialPort() || !controller.serialPortManager()) return;
    const auto key = store.lastPortKey();
    const auto path = store.lastPortPath();
    if (!key) return;
    // Only a fallback: the search goes on after a path match, because a port further down the list
    // may still match the key, which counts for more.
    TamSerialPortPtr byPath;
    for (const TamSerialPortPtr& port : controller.serialPortManager()->availablePorts()) {
        if (!port) continue;
        if (PortSettingsKey(port->device()) == *key) {
            controller.setSerialPort(port);
            return;
        }
        if (path && port->path() == *path && !byPath) byPath = port;
    }
    // A device without serial number may have a new name on the same node.
    if (byPath && key->starts_with("name/")) controller.setSerialPort(byPath);
}

}  // namespace

void applyStartPlanWhenProgramStarted(AppDelegate& delegate, const CommandLineOutcome& front,
                                      std::shared_ptr<SettingsStore> store) {
    // Runs on the program thread: the plan goes to the main thread, and is
    // dropped with the delegate.
    WhenProgramStarted([target = &delegate, &front, store] {
        // The delegate is the context object, so Qt discards the queued call if it is destroyed
        // first. front is still only a reference here, while store is shared and kept alive by the
        // lambda.
        QMetaObject::invokeMethod(
            target,
            [target, &front, store] {
                const auto& controller = target->serialController();
                if (controller) {
                    // The plan goes first, so a port it selects makes selectLastPort return at
                    // once. A plan that names a device skips the remembered port altogether, even
                    // if that device could not be opened.
                    ApplyStartPlan(*controller, front, std::cerr);
                    if (store && front.plan.device.empty()) selectLastPort(*controller, *store);
                }
                plugTestDevices();
            },
            Qt::QueuedConnection);
    });
}

int runApplication(QApplication& app, std::function<void()> program, const CommandLineOutcome* front) {
    zel::registerMainThread();
    QApplication::setApplicationName(QStringLiteral("ZelTerminal"));
    // Closing the last window leaves the loop running; it ends through an explicit exit or quit,
    // such as the one startReplay queues.
    QApplication::setQuitOnLastWindowClosed(false);
    installQtTranslation(app);
    // A replay starts from nothing remembered, so that it gives the same
    // picture on every machine.
    const bool replay = front && !front->options.replayFile.empty();
    // Stays null for a replay, and no settings store is installed then.
    std::shared_ptr<SettingsStore> store;
    if (!replay) {
        zel::qt::setDesktopMemoryEnabled(true);
        store = std::make_shared<SettingsStore>(std::make_shared<zel::qt::QtSettingsBackend>());
        zel::serial::InstallSettingsStore(store);
    }
    auto* delegate = new AppDelegate(std::move(program), &app);
    delegate->applicationWillFinishLaunching();
    delegate->loadInterface();
    zel::qt::installCaptureFailureNotice();
    installTestDevices();
    delegate->connectSerialController(TamSerialPortManager::sharedSerialPortManager());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate, &AppDelegate::applicationWillTerminate);
    // Any state other than active, so inactive, hidden and suspended alike, is reported as
    // resigning.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, delegate, [delegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            delegate->applicationDidBecomeActive();
        else
            delegate->applicationWillResignActive();
    });
    // A zero timer fires from the event loop, so the delegate finishes launching after the rest of
    // this setup, including the registration of the start plan below.
    QTimer::singleShot(0, delegate, &AppDelegate::applicationDidFinishLaunching);
    if (front && delegate->serialController()) {
        // A replay starts no instance server, so later starts cannot hand their files to it.
        if (!front->options.replayFile.empty()) {
            startReplay(app, delegate->serialController(), front->options);
        } else {
            // Files a later start hands over arrive here.
            startInstanceServer(delegate);
            applyStartPlanWhenProgramStarted(*delegate, *front, store);
        }
    }
    return app.exec();
}
