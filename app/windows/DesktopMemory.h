#pragma once
// What the desktop keeps across launches in QSettings
// ($XDG_CONFIG_HOME/zelterminal/zelterminal.conf): the remembered-settings
// backend of the connection, window places and program-window zoom. Window
// places and zoom are written only once the application switches this on, so
// that tests of the widgets leave no traces and find none.
#include "serial/settings/RememberedSettings.h"

#include <QPoint>
#include <QString>

#include <optional>

namespace zel::qt {

class QtSettingsBackend : public t_SettingsBackend {
public:
    std::optional<std::string> value(const std::string& key) override;
    void setValue(const std::string& key, const std::string& value) override;
    void sync() override;
};

void setDesktopMemoryEnabled(bool on);
bool desktopMemoryEnabled();

// The top left of a window's content, by the window's memory name.
std::optional<QPoint> rememberedPlace(const QString& window);
void rememberPlace(const QString& window, QPoint topLeft);

// A program window's zoom (1.0 when none is remembered).
double rememberedZoom(int window);
void rememberZoom(int window, double zoom);

} // namespace zel::qt
