// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dropped on any window of the terminal become event files, in the
// order of the drop. One application-wide filter catches the drop before a
// text field under the pointer could take the file's name as text.
#include <QObject>

#include <string>
#include <vector>

class QMimeData;

namespace zel::qt {

// The local files among the drop's URLs, in order (other URLs are ignored).
std::vector<std::string> droppedFiles(const QMimeData* data);

class FileDropFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application; it ends with `owner`.
void installFileDrop(QObject* owner);

}  // namespace zel::qt
