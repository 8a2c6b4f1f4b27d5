// SPDX-License-Identifier: GPL-3.0-or-later
// Reconnect after unplug: the controller's wait for a device that went away.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"
#include "serial/network/NetworkAddress.h"
#include "serial/settings/RememberedSettings.h"

#include "serial/device/PortHolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// A port opened by its path (a pseudo-terminal, a link to one): nothing
// announces its return, so its path is looked at again and again.
bool isPathPort(const TamSerialPort& port) { return port.device().systemPath.empty() && port.path().starts_with('/'); }

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Another program that has the device open, if any: a pseudo-terminal's
// number soon serves someone else (a shell in a new terminal tab).
std::optional<TamPortHolder> otherHolder(const std::string& path) {
    for (const TamPortHolder& holder : TamPortHolders(path, 2))
        if (holder.pid != ::getpid()) return holder;
    return std::nullopt;
}

}  // namespace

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
    setButtonTitle(zel::translate("ZelTerminalController", "Anschluss wählen"));
}

void ZelTerminalController::awaitReturnOf(const TamSerialPortPtr& port) {
    // A device of the registry is announced when it comes back; a network
    // port and a port opened by its path are tried again.
    const bool network = zel::net::LooksLikeNetworkAddress(port->path());
    const bool byPath = !network && isPathPort(*port);
    if (!autoReconnect_ || (port->device().systemPath.empty() && !network && !byPath)) return;
    awaited_ = port;
    ++waitNumber_;
    heldNoted_ = false;
    setButtonTitle(zel::translate("ZelTerminalController", "Warte auf Gerät…"));
    zel::logLine("Reconnect: Waiting for " + port->name() + ".");
    if (network || byPath) tryPortLater(port, 0);
}

// Hears the outcome of one try to open a port again, in place of the
// controller, which takes the port over once it is open.
class RetryListener : public TamSerialPortDelegate {
public:
    RetryListener(std::weak_ptr<ZelTerminalController> controller, uint64_t wait, size_t attempt)
            : controller_(std::move(controller)), wait_(wait), attempt_(attempt) {}
    void serialPortWasOpened(const TamSerialPortPtr& port) override { answer(port, true); }
    void serialPortDidEncounterError(const TamSerialPortPtr& port, const TamSerialError&) override {
        // Only a failed open ends this try; an open port's trouble is the controller's.
        if (!port->isOpen()) answer(port, false);
    }

private:
    void answer(const TamSerialPortPtr& port, bool opened) {
        if (answered_) return;
        answered_ = true;
        if (auto controller = controller_.lock()) {
            controller->portAnswered(port, wait_, attempt_, opened);
        } else if (opened) {
            port->close();
        }
    }
    std::weak_ptr<ZelTerminalController> controller_;
    uint64_t wait_;
    size_t attempt_;
    bool answered_ = false;
};

namespace {
// The pauses before each try to reach a network port again; the last repeats.
constexpr std::chrono::seconds kNetworkRetryPauses[] = {std::chrono::seconds(1),  std::chrono::seconds(2),
                                                        std::chrono::seconds(4),  std::chrono::seconds(8),
                                                        std::chrono::seconds(16), std::chrono::seconds(30)};
// A path on this machine costs one look: it is looked at every second.
constexpr std::chrono::seconds kPathRetryPause{1};
}  // namespace

void ZelTerminalController::tryPortLater(const TamSerialPortPtr& port, size_t attempt) {
    const size_t last = std::size(kNetworkRetryPauses) - 1;
    const auto pause = isPathPort(*port) ? kPathRetryPause : kNetworkRetryPauses[std::min(attempt, last)];
    std::weak_ptr<ZelTerminalController> weak = weak_from_this();
    zel::runOnMainAfter(pause, [weak, port, wait = waitNumber_, attempt] {
        if (auto self = weak.lock()) self->tryPort(port, wait, attempt);
    });
}

void ZelTerminalController::tryPort(const TamSerialPortPtr& port, uint64_t wait, size_t attempt) {
    if (!awaited_ || wait != waitNumber_) return;
    if (isPathPort(*port)) {
        // Until the path is a device again there is nothing to open; one
        // that another program holds is not taken from it.
        const std::optional<TamPortHolder> holder =
            isCharacterDevice(port->path()) ? otherHolder(port->path()) : std::nullopt;
        if (holder && !std::exchange(heldNoted_, true))
            zel::logLine("Reconnect: " + port->path() + " is held by " + holder->command + " (PID " +
                         std::to_string(holder->pid) + "), not taken over.");
        if (holder || !isCharacterDevice(port->path())) {
            tryPortLater(port, attempt + 1);
            return;
        }
    }
    port->setDelegate(std::make_shared<RetryListener>(weak_from_this(), wait, attempt));
    port->open();
}

void ZelTerminalController::portAnswered(const TamSerialPortPtr& port, uint64_t wait, size_t attempt, bool opened) {
    if (!awaited_ || wait != waitNumber_) {
        // The wait ended meanwhile (cancelled, another port chosen).
        port->setDelegate(nullptr);
        if (opened) port->close();
        return;
    }
    if (!opened) {
        port->setDelegate(nullptr);
        zel::logLine("Reconnect: " + port->name() + " is not reachable yet.");
        tryPortLater(port, attempt + 1);
        return;
    }
    awaited_ = nullptr;
    ++waitNumber_;
    zel::logLine("Reconnect: " + port->name() + " is back.");
    // The same object, so the same settings; the open already happened.
    setSerialPort(port);
    serialPortWasOpened(port);
    controls().clearReceivedDataView();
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
