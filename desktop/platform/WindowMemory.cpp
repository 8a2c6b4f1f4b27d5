// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/WindowMemory.h"

#include <atomic>

namespace zel::qt {
namespace {

// Keeps window places and zoom factors in QSettings behind one process-wide switch, which starts
// off. While it is off, the reading functions return nullopt or 1.0 and the writing functions
// return before touching the settings. Each write goes through a short-lived QSettings object and
// is synced at once.
std::atomic<bool> enabled{false};

QString placeKey(const QString& window) { return QStringLiteral("windows/%1/place").arg(window); }
QString zoomKey(int window) { return QStringLiteral("windows/program%1/zoom").arg(window); }

}  // namespace

// QSettings cannot be copied; returning a temporary works because it is built directly in the
// caller.
QSettings desktopSettings() { return QSettings(QStringLiteral("zelterminal"), QStringLiteral("zelterminal")); }

void setDesktopMemoryEnabled(bool on) { enabled = on; }
bool desktopMemoryEnabled() { return enabled; }

std::optional<QPoint> rememberedPlace(const QString& window) {
    if (!enabled || window.isEmpty()) return std::nullopt;
    const QVariant v = desktopSettings().value(placeKey(window));
    // An absent key gives an invalid QVariant, and a value of another kind fails the conversion;
    // both count as nothing remembered.
    if (!v.canConvert<QPoint>() || !v.isValid()) return std::nullopt;
    return v.toPoint();
}

void rememberPlace(const QString& window, QPoint topLeft) {
    if (!enabled || window.isEmpty()) return;
    QSettings s = desktopSettings();
    s.setValue(placeKey(window), topLeft);
    s.sync();
}

double rememberedZoom(int window) {
    if (!enabled) return 1.0;
    bool ok = false;
    const double zoom = desktopSettings().value(zoomKey(window), 1.0).toDouble(&ok);
    return ok ? zoom : 1.0;
}

void rememberZoom(int window, double zoom) {
    if (!enabled) return;
    QSettings s = desktopSettings();
    s.setValue(zoomKey(window), zoom);
    s.sync();
}

}  // namespace zel::qt
