// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop keeps of its windows across launches in QSettings
// ($XDG_CONFIG_HOME/zelterminal/zelterminal.conf): window places and
// program-window zoom. They are written only once the application switches
// this on, so that tests of the widgets leave no traces and find none.
#include <QPoint>
#include <QSettings>
#include <QString>

#include <optional>

namespace zel::qt {

// The desktop's settings file, shared with the remembered device settings.
QSettings desktopSettings();

void setDesktopMemoryEnabled(bool on);
bool desktopMemoryEnabled();

// The top left of a window's content, by the window's memory name.
std::optional<QPoint> rememberedPlace(const QString& window);
void rememberPlace(const QString& window, QPoint topLeft);

// A program window's zoom (1.0 when none is remembered).
double rememberedZoom(int window);
void rememberZoom(int window, double zoom);

}  // namespace zel::qt
