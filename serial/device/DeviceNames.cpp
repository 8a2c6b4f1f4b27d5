// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/DeviceNames.h"

#include <array>
#include <cctype>

namespace {

// The trailing decimal digits of a kernel name: "ttyUSB12" -> "12".
std::string numberOf(const std::string& kernelName) {
    // Stops at the last non-digit; a name that ends in no digit gives an empty string.
    size_t i = kernelName.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(kernelName[i - 1]))) --i;
    return kernelName.substr(i);
}

// Serial numbers go into a name: keep letters, digits, '-' and '_'.
std::string cleaned(const std::string& serial) {
    std::string out;
    for (char c : serial)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += c;
    return out;
}

// What follows the prefix. SerialElseNumber falls back to the kernel number when no usable serial
// number is there.
enum class Suffix { Number, SerialElseNumber };

struct DriverName {
    std::string_view driver;  // empty: any driver of the usb-serial subsystem
    std::string_view prefix;
    Suffix suffix;
};

// Checked in order; the first match names the device.
constexpr std::array<DriverName, 6> kDriverNames = {{
    {"cdc_acm", "usbmodem", Suffix::SerialElseNumber},
    {"ch341-uart", "wchusbserial", Suffix::Number},
    {"ch341", "wchusbserial", Suffix::Number},
    {"ch343", "wchusbserial", Suffix::Number},
    {"cp210x", "SLAB_USBtoUART", Suffix::Number},
    {"", "usbserial-", Suffix::SerialElseNumber},
}};

struct NameDefaults {
    std::string_view prefix;
    uint32_t baudRate;
    std::optional<bool> usesRTSCTSFlowControl;
};

// Matched as prefixes of the device name. "wchusbserial" does not start with "usbserial", so these
// entries do not shadow one another.
constexpr std::array<NameDefaults, 4> kNameDefaults = {{
    {"usbmodem", 921600, true},
    {"usbserial", 115200, std::nullopt},
    {"wchusbserial", 921600, std::nullopt},
    {"SLAB_USBtoUART", 115200, false},
}};

}  // namespace

// A cdc_acm device ttyACM1 with the serial "AB 12" becomes "usbmodemAB12", and without a serial
// "usbmodem1".
std::string TamDeriveDeviceName(const TamDeviceNameFacts& facts) {
    for (const DriverName& entry : kDriverNames) {
        // The entry with the empty driver takes whatever the usb-serial subsystem has left, so it
        // must stay last: placed earlier it would also claim a cp210x of that subsystem.
        bool matches = entry.driver.empty() ? facts.parentSubsystem == "usb-serial" : facts.driver == entry.driver;
        if (!matches) continue;
        std::string suffix = numberOf(facts.kernelName);
        // Tests the cleaned serial, because one made up entirely of dropped characters would leave
        // the bare prefix as the name.
        if (entry.suffix == Suffix::SerialElseNumber && !cleaned(facts.usbSerial).empty())
            suffix = cleaned(facts.usbSerial);
        return std::string(entry.prefix) + suffix;
    }
    // No entry matched, as for a built-in port: "ttyS0" keeps its name.
    return facts.kernelName;
}

TamDeviceNameDefaults TamDefaultsForDeviceName(std::string_view name) {
    for (const NameDefaults& entry : kNameDefaults)
        if (name.starts_with(entry.prefix)) return {entry.baudRate, entry.usesRTSCTSFlowControl};
    // An unknown name gets the struct's defaults, 19200 baud and flow control left unchanged.
    return {};
}
