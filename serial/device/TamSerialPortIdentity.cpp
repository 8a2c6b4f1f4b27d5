// SPDX-License-Identifier: GPL-3.0-or-later
// One live port object per device path: the process-wide registry of ports,
// making a port, and its identity.
#include "serial/device/DeviceNames.h"
#include "serial/device/TamSerialPortState.h"
#include "serial/network/NetworkAddress.h"

#include <sys/stat.h>

#include <map>

namespace {

// The process-wide list of live ports by path (non-owning). Never destroyed,
// so that ports dying during exit can still leave it.
struct Identity {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<TamSerialPort>> ports;
    std::shared_ptr<const std::function<void(TamSerialPort&)>> madeHook;
};
Identity& identity() {
    static auto* registry = new Identity;
    return *registry;
}

std::string nameFromPath(const std::string& path) { return path.starts_with("/dev/") ? path.substr(5) : path; }

}  // namespace

TamSerialPortPtr TamSerialPort::serialPortWithDevice(const TamSerialDeviceInfo& device) {
    if (device.calloutDevice.empty()) return nullptr;
    Identity& ids = identity();
    std::lock_guard lock(ids.mutex);
    auto it = ids.ports.find(device.calloutDevice);
    if (it != ids.ports.end())
        if (auto live = it->second.lock()) return live;
    auto port = std::make_shared<TamSerialPort>(Token{}, device);
    // Under the lock, so that nobody finds the port before it is set up; the
    // hook reads storage and sets the closed port's values, nothing more.
    if (ids.madeHook && *ids.madeHook) (*ids.madeHook)(*port);
    ids.ports[device.calloutDevice] = port;
    return port;
}

void TamSerialPort::setMadeHook(std::function<void(TamSerialPort&)> hook) {
    Identity& ids = identity();
    std::lock_guard lock(ids.mutex);
    ids.madeHook = std::make_shared<const std::function<void(TamSerialPort&)>>(std::move(hook));
}

TamSerialPortPtr TamSerialPort::serialPortWithPath(const std::string& path) {
    if (path.empty()) return nullptr;
    // A port on another machine is named by its canonical address.
    if (zel::net::LooksLikeNetworkAddress(path)) {
        const auto address = zel::net::ParseNetworkAddress(path);
        if (!address) return nullptr;
        const std::string url = address->url();
        return serialPortWithDevice({url, url, url, "", ""});
    }
    if (auto device = TamInstalledSerialDeviceRegistry()->deviceWithPath(path)) return serialPortWithDevice(*device);
    for (const auto& port : livePorts())
        if (port->device().calloutDevice == path || port->device().dialinDevice == path) return port;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return nullptr;
    return serialPortWithDevice({path, path, nameFromPath(path), "", ""});
}

TamSerialPortPtr TamSerialPort::livePortWithPath(const std::string& path) {
    Identity& ids = identity();
    std::lock_guard lock(ids.mutex);
    auto it = ids.ports.find(path);
    return it == ids.ports.end() ? nullptr : it->second.lock();
}

std::vector<TamSerialPortPtr> TamSerialPort::livePorts() {
    Identity& ids = identity();
    std::lock_guard lock(ids.mutex);
    std::vector<TamSerialPortPtr> live;
    for (const auto& [path, weak] : ids.ports)
        if (auto port = weak.lock()) live.push_back(port);
    return live;
}

TamSerialPort::TamSerialPort(Token, const TamSerialDeviceInfo& device) : state_(std::make_unique<State>(this, device)) {
    TamDeviceNameDefaults defaults = TamDefaultsForDeviceName(device.ttyDevice);
    state_->baudRate.store(defaults.baudRate);
    if (defaults.usesRTSCTSFlowControl) state_->rtsCts.store(*defaults.usesRTSCTSFlowControl);
}

TamSerialPort::~TamSerialPort() {
    {
        Identity& ids = identity();
        std::lock_guard lock(ids.mutex);
        auto it = ids.ports.find(path());
        // A new object for the same path may already have taken the entry.
        if (it != ids.ports.end() && it->second.expired()) ids.ports.erase(it);
    }
    // An open port keeps itself alive through its reader, so the reader has
    // finished (or is this very thread, ending).
    if (state_->reader.joinable()) {
        if (state_->reader.get_id() == std::this_thread::get_id())
            state_->reader.detach();
        else
            state_->reader.join();
    }
}

const std::string& TamSerialPort::path() const { return state_->device.calloutDevice; }
const std::string& TamSerialPort::name() const { return state_->device.ttyDevice; }
const TamSerialDeviceInfo& TamSerialPort::device() const { return state_->device; }
int TamSerialPort::fileDescriptor() const { return state_->fd.load(); }

size_t TamSerialPortHash::operator()(const TamSerialPortPtr& port) const {
    return port ? std::hash<std::string>()(port->path()) : 0;
}
