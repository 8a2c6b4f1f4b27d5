// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer, console and pasteboard windows: a read-only fixed-pitch text
// view in a scroll view, with an optional one-line ruler above it.
#include "desktop/platform/DesktopWindow.h"

#include <string>

class QFrame;
class QLineEdit;
class QPlainTextEdit;

namespace zel::qt {

class TextWindow : public DesktopWindow {
    Q_OBJECT
public:
    TextWindow(const QString& title, bool withRuler);

    QFrame* scrollView() const { return scrollView_; }
    QPlainTextEdit* textView() const { return textView_; }
    QLineEdit* ruler() const { return ruler_; }

private:
    QFrame* scrollView_;
    QPlainTextEdit* textView_;
    QLineEdit* ruler_ = nullptr;
};

// Text operations shared by the three windows (main thread).
void replaceText(QPlainTextEdit* view, const std::string& text);
// Inserts at the end: appending a paragraph instead would break the line
// that the text ends in.
void appendAtEnd(QPlainTextEdit* view, const std::string& text);
void scrollToEnd(QPlainTextEdit* view);

}  // namespace zel::qt
