// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search field over the terminal window's view (Ctrl+Shift+F): Enter
// goes to the match before the current one (up, into the history),
// Shift+Enter to the one after it; the matches in view are marked. Plain
// text is searched case-insensitively unless asked otherwise, or as a
// regular expression. Escape closes it.
#include "runtime/text/HistoryView.h"

#include <QFrame>

#include <optional>

class ProgramView;
class QCheckBox;
class QLineEdit;
class QLabel;

class HistorySearch : public QFrame {
    Q_OBJECT
public:
    explicit HistorySearch(ProgramView* view);
    void open();
    // Marks the matches in the view's lines again (the view moved or output came).
    void remark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool backwards);
    void close();
    std::optional<zel::text::ViewMatch> findRegex(bool backwards) const;
    std::vector<zel::text::ViewMatch> regexMatches(int64_t first, int64_t count) const;

    ProgramView* view_;
    QLineEdit* field_;
    QCheckBox* caseSensitive_;
    QCheckBox* regex_;
    QLabel* status_;
    std::optional<zel::text::ViewMatch> current_;
};
