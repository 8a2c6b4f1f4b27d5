// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/FileDrop.h"

#include "desktop/platform/DesktopWindow.h"
#include "events/EventFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zel::qt {
namespace {

// Only drops over our own windows are ours.
bool overTerminalWindow(QObject* watched) {
    // Turns files dropped on a terminal window into opened event files. One filter on the
    // application sees events before their widgets do; it takes drag enter, move and drop events
    // over a DesktopWindow that carry local files, and leaves other events alone.
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && qobject_cast<DesktopWindow*>(widget->window());
}

}  // namespace

std::vector<std::string> droppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty()) paths.push_back(path.toStdString());
    }
    return paths;
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    if (!overTerminalWindow(watched)) return false;
    // Qt derives the enter and move events from QDropEvent, so one cast fits all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> paths = droppedFiles(drop->mimeData());
    if (paths.empty()) return false;  // text and the like: the widget decides
    drop->setDropAction(Qt::CopyAction);
    // Enter and move are accepted too, otherwise Qt would not deliver the drop.
    drop->accept();
    if (type == QEvent::Drop)
        for (const std::string& path : paths) events::OpenEventFile(path);
    // Ends the event here, so the widget below does not handle the files as well.
    return true;
}

void installFileDrop(QObject* owner) {
    auto* filter = new FileDropFilter(owner);
    qApp->installEventFilter(filter);
}

}  // namespace zel::qt
