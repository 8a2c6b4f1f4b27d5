// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/PasteAction.h"

#include "platform/Log.h"
#include "serial/controller/Paste.h"
#include "serial/controller/SerialConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace zel::qt {

// Reads the chosen clipboard once, logs its length but not its content, and passes the text to the
// line as UTF-8. An empty text ends after the log entry.
void pasteToLine(QClipboard::Mode mode, QWidget* parent) {
    const QString text = QApplication::clipboard()->text(mode);
    zel::logLine(std::string("pasteToLine: ") + std::to_string(text.size()) + " characters from the " +
                 (mode == QClipboard::Selection ? "selection." : "clipboard."));
    if (text.isEmpty()) return;
    const std::string utf8 = text.toStdString();
    // Not connected: the bell at once, without asking first.
    if (!SerialConnection.connected()) {
        serial::PasteText(utf8);
        return;
    }
    const size_t lines = PasteLineCount(utf8);
    // Exactly the limit still goes without a question; one line more asks. "No" is the default
    // button, so a stray Enter sends nothing. The text was read beforehand, so a clipboard changed
    // during the question does not matter.
    if (lines > kPasteLinesWithoutAsking) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            parent, QCoreApplication::translate("PasteAction", "Einfügen"),
            QString::fromStdString(PasteQuestion(lines)), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
    }
    serial::PasteText(utf8);
}

}  // namespace zel::qt
