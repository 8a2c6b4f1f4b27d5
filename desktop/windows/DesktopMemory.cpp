// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/DesktopMemory.h"

namespace zel::qt {

std::optional<std::string> QtSettingsBackend::value(const std::string& key) {
    const QVariant v = desktopSettings().value(QString::fromStdString(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsBackend::setValue(const std::string& key, const std::string& value) {
    desktopSettings().setValue(QString::fromStdString(key), QString::fromStdString(value));
}

// The process ends with _Exit: what is not on disk now is lost.
void QtSettingsBackend::sync() { desktopSettings().sync(); }

}  // namespace zel::qt
