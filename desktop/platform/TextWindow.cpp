// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/TextWindow.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zel::qt {
namespace {
// Builds a window around a read-only plain-text view and supplies the functions that fill it. The
// constructor nests the text view in a frame that is a child of the window's content, and the free
// functions then work on the view alone. Appending does not move the scroll bar itself, so
// scrollToEnd() has to follow where the newest text should show.
QFont fixedFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    return font;
}
}  // namespace

TextWindow::TextWindow(const QString& title, bool withRuler)
        : DesktopWindow(title), scrollView_(new QFrame(content())), textView_(new QPlainTextEdit(scrollView_)) {
    auto* layout = new QVBoxLayout(scrollView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textView_);
    textView_->setReadOnly(true);
    textView_->setFont(fixedFont());
    textView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Otherwise the document would also keep undo steps for the text inserted into it.
    textView_->setUndoRedoEnabled(false);
    if (withRuler) {
        ruler_ = new QLineEdit(content());
        ruler_->setReadOnly(true);
        ruler_->setFrame(false);
        ruler_->setFont(fixedFont());
        ruler_->setFocusPolicy(Qt::NoFocus);
    }
}

void replaceText(QPlainTextEdit* view, const std::string& text) {
    // Passing the length keeps a zero byte inside the text from cutting it short.
    view->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void appendAtEnd(QPlainTextEdit* view, const std::string& text) {
    // A separate cursor, so that moving to the end does not clear what the user has selected in
    // the view.
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void scrollToEnd(QPlainTextEdit* view) { view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum()); }

}  // namespace zel::qt
