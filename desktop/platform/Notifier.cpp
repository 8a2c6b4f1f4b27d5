// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/Notifier.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace zel::qt {
namespace {
// Sends notifications as D-Bus calls on the session bus and withdraws them by the id the service
// gave. notify returns 0 when there is no bus or no valid reply, and remove ignores 0, so a caller
// can keep the result and pass it back untested.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 2000;  // a hung service must not freeze the interface for long

bool busAvailable() { return QDBusConnection::sessionBus().isConnected(); }
}  // namespace

uint32_t Notifier::notify(const std::string& title, const std::string& text) {
    if (busAvailable()) {
        QDBusInterface service(kService, kPath, kService, QDBusConnection::sessionBus());
        service.setTimeout(kCallTimeoutMs);
        // The 0u asks for a new notification instead of replacing an earlier one; the -1 leaves
        // the display time to the service.
        QDBusReply<uint> reply =
            service.call("Notify", QStringLiteral("ZelTerminal"), 0u, QString(), QString::fromStdString(title),
                         QString::fromStdString(text), QStringList(), QVariantMap(), -1);
        if (reply.isValid()) return reply.value();
    }
    logLine("Notification (no notification service): " + title + ": " + text);
    return 0;
}

void Notifier::remove(uint32_t id) {
    if (id == 0 || !busAvailable()) return;
    QDBusInterface service(kService, kPath, kService, QDBusConnection::sessionBus());
    service.setTimeout(kCallTimeoutMs);
    service.call("CloseNotification", id);
}

}  // namespace zel::qt
