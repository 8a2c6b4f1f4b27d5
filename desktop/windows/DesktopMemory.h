// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop keeps across launches in QSettings
// ($XDG_CONFIG_HOME/zelterminal/zelterminal.conf): the remembered-settings
// backend of the connection here, window places and zoom in WindowMemory.
#include "desktop/platform/WindowMemory.h"
#include "serial/settings/RememberedSettings.h"

namespace zel::qt {

class QtSettingsBackend : public serial::SettingsBackend {
public:
    std::optional<std::string> value(const std::string& key) override;
    void setValue(const std::string& key, const std::string& value) override;
    void sync() override;
};

}  // namespace zel::qt
