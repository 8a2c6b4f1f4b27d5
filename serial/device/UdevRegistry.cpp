// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/UdevRegistry.h"

#include "serial/device/DeviceNames.h"

#include <fcntl.h>
#include <libudev.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Finds serial ports through libudev and reports those that come and go. Enumeration, lookup by
// path and "add" events send a live device through qualifies() and then infoOf(); a removal is
// reported from what the event itself carries. takeEvents() yields nothing until startMonitor()
// has succeeded. One mutex guards the udev context and the monitor, so the public calls run one at
// a time.
std::string text(const char* s) { return s ? s : ""; }

bool isVirtual(const std::string& systemPath) { return systemPath.find("/devices/virtual/") != std::string::npos; }

// Legacy ttyS ports exist whether a UART is there or not; only a known UART
// counts. The serial core shows the UART type in sysfs, which spares opening
// the port (an open raises DTR); without it, TIOCGSERIAL tells.
bool hasKnownUart(udev_device* dev, const char* node) {
    // The attribute is decimal text: "4" counts as a UART, "0" equals PORT_UNKNOWN and does not.
    if (const char* type = udev_device_get_sysattr_value(dev, "type")) return std::atoi(type) != PORT_UNKNOWN;
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the port from becoming
    // the controlling terminal.
    int fd = ::open(node, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A node that cannot be opened, for lack of permission for instance, counts as having no known
    // UART.
    if (fd < 0) return false;
    serial_struct info{};
    bool known = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

std::string nameOf(udev_device* dev) {
    TamDeviceNameFacts facts;
    facts.kernelName = text(udev_device_get_sysname(dev));
    // Parents belong to the child device in libudev, so they are not unreferenced here or in
    // usbSerialOf().
    if (udev_device* parent = udev_device_get_parent(dev)) {
        facts.parentSubsystem = text(udev_device_get_subsystem(parent));
        facts.driver = text(udev_device_get_driver(parent));
    }
    // The serial number sits on the USB device, further up than the direct parent, hence the
    // search by subsystem and type.
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device"))
        facts.usbSerial = text(udev_device_get_sysattr_value(usb, "serial"));
    return TamDeriveDeviceName(facts);
}

// udev's ID_SERIAL_SHORT; without udevd the USB device's own attribute.
std::string usbSerialOf(udev_device* dev) {
    // An empty property falls through to the attribute as a missing one does.
    if (const char* serial = udev_device_get_property_value(dev, "ID_SERIAL_SHORT"); serial && *serial) return serial;
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device"))
        return text(udev_device_get_sysattr_value(usb, "serial"));
    return "";
}

TamSerialDeviceInfo infoOf(udev_device* dev) {
    std::string node = text(udev_device_get_devnode(dev));
    // The order must match the struct's fields; takeEvents() fills the same five by hand for a
    // removal.
    return {node, node, nameOf(dev), text(udev_device_get_syspath(dev)), usbSerialOf(dev)};
}

// A serial stream device: a tty node with a real parent device.
bool qualifies(udev_device* dev) {
    const char* node = udev_device_get_devnode(dev);
    // The node is checked first because hasKnownUart() may have to open it.
    if (!node || isVirtual(text(udev_device_get_syspath(dev)))) return false;
    if (!udev_device_get_parent(dev)) return false;
    // Comes last, as the one test that may open the port. ttyS0 is probed, ttyUSB0 is not.
    if (text(udev_device_get_sysname(dev)).starts_with("ttyS") && !hasKnownUart(dev, node)) return false;
    return true;
}

class UdevSerialDeviceRegistry : public TamSerialDeviceRegistry {
public:
    // udev_new() can fail and leave null, so the methods test udev_ before they use it.
    UdevSerialDeviceRegistry() : udev_(udev_new()) {}
    ~UdevSerialDeviceRegistry() override {
        if (monitor_) udev_monitor_unref(monitor_);
        if (udev_) udev_unref(udev_);
    }

    // Returns the descriptor to poll, or -1. The monitor keeps owning it, so callers must not
    // close it. A repeated call returns the same one.
    int startMonitor() override {
        std::lock_guard lock(mutex_);
        if (!udev_) return -1;
        if (monitor_) return udev_monitor_get_fd(monitor_);
        // Without udevd nobody rebroadcasts, so listen to the kernel directly.
        bool udevd = ::access("/run/udev/control", F_OK) == 0;
        // "udev" events come after udevd has run its rules and carry properties such as
        // ID_SERIAL_SHORT; "kernel" events come without them.
        monitor_ = udev_monitor_new_from_netlink(udev_, udevd ? "udev" : "kernel");
        if (!monitor_ && udevd) monitor_ = udev_monitor_new_from_netlink(udev_, "kernel");
        if (!monitor_) return -1;
        // Set before receiving is enabled, so that events of other subsystems do not wake the
        // listener.
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr);
        if (udev_monitor_enable_receiving(monitor_) < 0) {
            // Dropping the monitor lets a later call try afresh; otherwise the early return above
            // would hand out a descriptor that receives nothing.
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
            return -1;
        }
        return udev_monitor_get_fd(monitor_);
    }

    std::vector<TamSerialDeviceInfo> serialDevices() override {
        std::lock_guard lock(mutex_);
        std::vector<TamSerialDeviceInfo> found;
        if (!udev_) return found;
        udev_enumerate* e = udev_enumerate_new(udev_);
        if (!e) return found;
        udev_enumerate_add_match_subsystem(e, "tty");
        udev_enumerate_scan_devices(e);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
            udev_device* dev = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
            // A device can vanish between the scan and this lookup.
            if (!dev) continue;
            if (qualifies(dev)) found.push_back(infoOf(dev));
            // infoOf() has copied the strings, so the entry in found outlives the device.
            udev_device_unref(dev);
        }
        udev_enumerate_unref(e);
        return found;
    }

    std::optional<TamSerialDeviceInfo> deviceWithPath(const std::string& path) override {
        std::lock_guard lock(mutex_);
        struct stat st;
        // stat() follows links, so a by-id link yields the device number of the node it points to.
        if (!udev_ || path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return std::nullopt;
        udev_device* dev = udev_device_new_from_devnum(udev_, 'c', st.st_rdev);
        if (!dev) return std::nullopt;
        std::optional<TamSerialDeviceInfo> result;
        // The number may belong to any character device; /dev/null, for one, fails the subsystem
        // test.
        if (text(udev_device_get_subsystem(dev)) == "tty" && qualifies(dev)) {
            result = infoOf(dev);
            // The path the user named (a /dev/serial/by-id link) opens the same node.
            if (result->calloutDevice != path) result->dialinDevice = path;
        }
        udev_device_unref(dev);
        return result;
    }

    std::vector<TamSerialDeviceEvent> takeEvents() override {
        std::lock_guard lock(mutex_);
        std::vector<TamSerialDeviceEvent> events;
        if (!monitor_) return events;
        // Drains what is queued, since one wake-up of the descriptor can stand for several events.
        // Actions other than add and remove are dropped.
        while (udev_device* dev = udev_monitor_receive_device(monitor_)) {
            std::string action = text(udev_device_get_action(dev));
            bool tty = text(udev_device_get_subsystem(dev)) == "tty";
            if (tty && action == "add" && qualifies(dev)) {
                events.push_back({TamSerialDeviceEventKind::Published, infoOf(dev)});
            } else if (tty && action == "remove" && udev_device_get_devnode(dev) &&
                       !isVirtual(text(udev_device_get_syspath(dev)))) {
                // The device is gone from sysfs: its name cannot be derived
                // again; the port is found by its node.
                std::string node = text(udev_device_get_devnode(dev));
                // The serial number is taken from the event's property alone, as the USB device's
                // attribute may be gone with it.
                events.push_back({TamSerialDeviceEventKind::Terminated,
                                  {node, node, text(udev_device_get_sysname(dev)), text(udev_device_get_syspath(dev)),
                                   text(udev_device_get_property_value(dev, "ID_SERIAL_SHORT"))}});
            }
            udev_device_unref(dev);
        }
        return events;
    }

private:
    std::mutex mutex_;
    udev* udev_ = nullptr;
    // Null until startMonitor() succeeds, and null again after it fails.
    udev_monitor* monitor_ = nullptr;
};

}  // namespace

std::shared_ptr<TamSerialDeviceRegistry> TamMakeUdevSerialDeviceRegistry() {
    return std::make_shared<UdevSerialDeviceRegistry>();
}
