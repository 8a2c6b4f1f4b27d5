/*
 * Reads and writes the desktop's remembered values through short-lived QSettings objects that name
 * the same store. Window places and zoom pass a shared switch first: while it is off, reads give
 * their defaults and writes do nothing. The settings backend ignores that switch. Place and zoom
 * writes are synced at once, while the backend leaves syncing to its caller.
 */
#include "app/windows/DesktopMemory.h"

#include <QSettings>

#include <atomic>

namespace zel::qt {
namespace {

std::atomic<bool> enabled{false};

QSettings settings() { return QSettings(QStringLiteral("zelterminal"), QStringLiteral("zelterminal")); }

QString placeKey(const QString& window) { return QStringLiteral("windows/%1/place").arg(window); }
QString zoomKey(int window) { return QStringLiteral("windows/program%1/zoom").arg(window); }

} // namespace

std::optional<std::string> QtSettingsBackend::value(const std::string& key) {
    const QVariant v = settings().value(QString::fromStdString(key));
    // A missing key gives nullopt, which callers can tell from a stored empty string.
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsBackend::setValue(const std::string& key, const std::string& value) {
    settings().setValue(QString::fromStdString(key), QString::fromStdString(value));
}

// The process ends with _Exit: what is not on disk now is lost.
void QtSettingsBackend::sync() { settings().sync(); }

void setDesktopMemoryEnabled(bool on) { enabled = on; }
bool desktopMemoryEnabled() { return enabled; }

std::optional<QPoint> rememberedPlace(const QString& window) {
    // An empty name means the window is not remembered; without this check such windows would
    // share one key.
    if (!enabled || window.isEmpty()) return std::nullopt;
    const QVariant v = settings().value(placeKey(window));
    if (!v.canConvert<QPoint>() || !v.isValid()) return std::nullopt;
    return v.toPoint();
}

void rememberPlace(const QString& window, QPoint topLeft) {
    if (!enabled || window.isEmpty()) return;
    QSettings s = settings();
    s.setValue(placeKey(window), topLeft);
    s.sync();
}

double rememberedZoom(int window) {
    if (!enabled) return 1.0;
    bool ok = false;
    // Both a missing key and a value that is no number end at 1.0.
    const double zoom = settings().value(zoomKey(window), 1.0).toDouble(&ok);
    return ok ? zoom : 1.0;
}

void rememberZoom(int window, double zoom) {
    if (!enabled) return;
    QSettings s = settings();
    s.setValue(zoomKey(window), zoom);
    s.sync();
}

} // namespace zel::qt
