// Reconnect after unplug: the controller's wait for a device that went away.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/settings/RememberedSettings.h"

#include <algorithm>
#include <utility>

bool IsSameDevice(const TamSerialDeviceInfo& gone, const TamSerialDeviceInfo& back) {
    if (!gone.usbSerial.empty()) return back.usbSerial == gone.usbSerial;
    return back.usbSerial.empty() && back.ttyDevice == gone.ttyDevice && back.calloutDevice == gone.calloutDevice;
}

void ZelTerminalController::setAutoReconnect(bool on) {
    autoReconnect_ = on;
    if (!on && awaited_) cancelWaitForDevice();
}

void ZelTerminalController::cancelWaitForDevice() {
    if (!awaited_) return;
    zel::logLine("Reconnect: No longer waiting for " + awaited_->name() + ".");
    awaited_ = nullptr;
    ++waitNumber_;
    setButtonTitle("Anschluss wählen");
}

void ZelTerminalController::awaitReturnOf(const TamSerialPortPtr& port) {
    // Only a device of the registry can come back; a port opened by its path
    // (a pseudo-terminal) is never announced again.
    if (!autoReconnect_ || port->device().systemPath.empty()) return;
    awaited_ = port;
    ++waitNumber_;
    setButtonTitle("Warte auf Gerät…");
    zel::logLine("Reconnect: Waiting for " + port->name() + ".");
}

void ZelTerminalController::devicesReturned(const std::vector<TamSerialPortPtr>& ports) {
    for (const TamSerialPortPtr& port : ports) {
        if (!port || !awaited_) continue;
        // The registry's word, not the port object's: an object kept alive
        // for its node may have known another device there.
        const auto now = manager_ ? manager_->registryDevice(port->path()) : std::nullopt;
        if (!IsSameDevice(awaited_->device(), now ? *now : port->device())) continue;
        // Later on the main thread: the announcement and the lists finish first.
        std::weak_ptr<ZelTerminalController> weak = weak_from_this();
        zel::runOnMain([weak, port, wait = waitNumber_] {
            if (auto self = weak.lock()) self->reconnect(port, wait);
        });
        return;
    }
}

void ZelTerminalController::reconnect(const TamSerialPortPtr& port, uint64_t wait) {
    // The user may have chosen another port, cancelled, or the device gone again.
    if (!awaited_ || wait != waitNumber_) return;
    const auto listed = manager_ ? manager_->availablePorts() : std::vector<TamSerialPortPtr>{};
    if (std::find(listed.begin(), listed.end(), port) == listed.end()) return;
    const TamSerialPortPtr gone = std::exchange(awaited_, nullptr);
    ++waitNumber_;
    // A new object for the device starts from its remembered settings; the
    // ones in use when it went away (command-line options too) win.
    if (gone != port) ApplyPortSettings(*port, CapturePortSettings(*gone));
    zel::logLine("Reconnect: " + port->name() + " is back.");
    setSerialPort(port);
    // Opened, not toggled: the old connection's close may still be finishing
    // on this very object, and the open then follows once it has.
    port->open();
    controls().clearReceivedDataView();
}
