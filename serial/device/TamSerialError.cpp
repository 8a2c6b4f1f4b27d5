// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/TamSerialPortDelegate.h"

#include <system_error>

// Turns an errno value into an error whose text comes from the system category, keeping the path
// for description().
TamSerialError TamSerialError::posix(int code, const std::string& path) {
    return {code, std::system_category().message(code), path};
}

std::string TamSerialError::description() const {
    return std::string(Domain) + " error " + std::to_string(code) + " (" + localizedDescription + ") at " + filePath;
}
