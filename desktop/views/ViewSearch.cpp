// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/views/ViewSearch.h"

#include "desktop/views/ProgramView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

using zel::text::HistoryExtent;
using zel::text::ViewMatch;

namespace {

// Search text is compared by code point, while a QString holds UTF-16: a character stored as a
// surrogate pair is two units there but one entry here.
std::u32string codePointsOf(const QString& text) {
    std::u32string out;
    for (char32_t c : text.toUcs4()) out.push_back(c);
    return out;
}

// A line's text for Qt, with the code point index of each UTF-16 unit (and one past the end).
QString qtTextOf(const zel::text::ViewLine& line, std::vector<size_t>& pointOfUnit) {
    QString text;
    pointOfUnit.clear();
    for (size_t i = 0; i < line.text.size(); ++i) {
        const char32_t c = line.text[i];
        const QString unit = QString::fromUcs4(&c, 1);
        text += unit;
        // A character of two UTF-16 units enters its index twice: for "a", an emoji and "b" the
        // table becomes 0, 1, 1, 2, and the closing entry 3. That last one lets a match reaching
        // the end of the line look up its end.
        for (qsizetype k = 0; k < unit.size(); ++k) pointOfUnit.push_back(i);
    }
    pointOfUnit.push_back(line.text.size());
    return text;
}

// Turns the code points from first up to, but not including, end into a start column and a width
// in cells. With columns 1, 2, 4, 5, first 1 and end 2 give column 2 and width 4 - 2 = 2. Both
// lookups are clamped to the last entry, so line.columns must not be empty, and the width is at
// least 1.
ViewMatch matchOf(int64_t lineNumber, const zel::text::ViewLine& line, size_t first, size_t end) {
    const int64_t column = line.columns[std::min(first, line.columns.size() - 1)];
    const int64_t stop = line.columns[std::min(std::max(end, first + 1), line.columns.size() - 1)];
    return {lineNumber, column, std::max<int64_t>(1, stop - column)};
}

// Lines the regular expression looks at when marking: the view's own.
constexpr int64_t kMostMarkedLines = 1024;

}  // namespace

HistorySearch::HistorySearch(ProgramView* view) : QFrame(view), view_(view) {
    setObjectName("historySearch");
    setFrameShape(QFrame::StyledPanel);
    // The desktop's colours, not the terminal view's black: every role set
    // here, since a role left unset is taken from the black window.
    QPalette desktop = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            // Writing a colour back unchanged still marks the role as set, which is what stops it
            // being inherited.
            desktop.setColor(g, r, desktop.color(g, r));
        }
    setPalette(desktop);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    field_ = new QLineEdit(this);
    field_->setObjectName("historySearchField");
    field_->setPlaceholderText(tr("Suchen"));
    field_->setClearButtonEnabled(true);
    caseSensitive_ = new QCheckBox(tr("Groß-/Kleinschreibung beachten"), this);
    regex_ = new QCheckBox(tr("Regulärer Ausdruck"), this);
    status_ = new QLabel(this);
    row->addWidget(field_, 1);
    row->addWidget(caseSensitive_);
    row->addWidget(regex_);
    row->addWidget(status_);
    // The filter sees Enter and Escape before the line edit does.
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, [this] {
        // The current match belonged to the old text, so the next search starts afresh. Toggling a
        // check box keeps it and only marks again.
        current_.reset();
        remark();
    });
    connect(caseSensitive_, &QCheckBox::toggled, this, [this] { remark(); });
    connect(regex_, &QCheckBox::toggled, this, [this] { remark(); });
    hide();
}

// The text of the last search is kept but selected, so typing replaces it. remark() has to come
// after show(), because it does nothing while the field is hidden.
void HistorySearch::open() {
    const int h = sizeHint().height();
    // As wide as the view less 12, but at least 200: a view of 800 gives 788, one of 150 gives
    // 200.
    setGeometry(0, 0, std::max(view_->width() - 12, 200), h);
    show();
    raise();
    field_->setFocus();
    field_->selectAll();
    remark();
}

// Clears the marks and gives the keyboard back to the view. The text and current_ stay, so a
// search after reopening goes on from the same match.
void HistorySearch::close() {
    hide();
    view_->setSearchMarks({}, std::nullopt);
    view_->setFocus();
}

bool HistorySearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter alone searches backwards, with Shift forwards. Returning true consumes the
            // key; keys not handled here go on to the field.
            find(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void HistorySearch::find(bool backwards) {
    const QString needle = field_->text();
    if (needle.isEmpty()) return;
    std::optional<ViewMatch> found;
    if (regex_->isChecked()) {
        found = findRegex(backwards);
    } else {
        // Line -1 stands for having no current match to start from.
        const int64_t line = current_ ? current_->line : -1, column = current_ ? current_->column : 0;
        const ViewMatch m =
            zel::text::FindInView(codePointsOf(needle), !caseSensitive_->isChecked(), line, column, backwards);
        if (m.found()) found = m;
    }
    // A failed search leaves current_ and the marks alone, so the next one starts from the same
    // place.
    if (!found) {
        status_->setText(tr("Nicht gefunden"));
        return;
    }
    status_->clear();
    current_ = found;
    // The view is moved before marking, since remark() works out the visible lines from
    // historyBack().
    view_->showViewLine(found->line);
    remark();
}

void HistorySearch::remark() {
    // Painting the terminal view calls this too, so a hidden field must cost nothing.
    if (!isVisible()) return;
    const QString needle = field_->text();
    const HistoryExtent e = zel::text::TerminalHistoryExtent();
    const int64_t top = static_cast<int64_t>(e.added) - view_->historyBack();
    std::vector<ViewMatch> marks;
    if (!needle.isEmpty())
        marks = regex_->isChecked()
                    ? regexMatches(top, e.rows)
                    : zel::text::MatchesInView(codePointsOf(needle), !caseSensitive_->isChecked(), top, e.rows);
    // An empty field passes an empty list, which removes the earlier marks.
    view_->setSearchMarks(std::move(marks), current_);
}

// Each line is matched by itself, so no match runs across a line end. A pattern that is not valid,
// such as a lone "(" while typing, yields no marks.
std::vector<ViewMatch> HistorySearch::regexMatches(int64_t first, int64_t count) const {
    std::vector<ViewMatch> out;
    const QRegularExpression re(field_->text(), caseSensitive_->isChecked()
                                                    ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid()) return out;
    std::vector<size_t> points;
    for (int64_t l = first; l < first + std::min(count, kMostMarkedLines); ++l) {
        const zel::text::ViewLine line = zel::text::ViewLineCells(l);
        const QString text = qtTextOf(line, points);
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A pattern such as "a*" also matches between characters; an empty match has no cells
            // to mark.
            if (m.capturedLength() == 0) continue;
            out.push_back(matchOf(l, line, points[static_cast<size_t>(m.capturedStart())],
                                  points[static_cast<size_t>(m.capturedEnd())]));
        }
    }
    return out;
}

// Walks line by line from the current match to the end of the history or screen and does not wrap
// around. A pattern that is not valid counts as nothing found.
std::optional<ViewMatch> HistorySearch::findRegex(bool backwards) const {
    const QRegularExpression re(field_->text(), caseSensitive_->isChecked()
                                                    ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid()) return std::nullopt;
    const HistoryExtent e = zel::text::TerminalHistoryExtent();
    const int64_t firstLine = static_cast<int64_t>(e.added) - e.lines, end = static_cast<int64_t>(e.added) + e.rows;
    int64_t line = current_ ? current_->line : (backwards ? end - 1 : firstLine);
    // The current match's line may no longer be in this range; the search then starts as if there
    // were none, at the newest line backwards or the oldest forwards.
    if (line < firstLine || line >= end) line = backwards ? end - 1 : firstLine;
    std::vector<size_t> points;
    for (int64_t l = line; backwards ? l >= firstLine : l < end; l += backwards ? -1 : 1) {
        const zel::text::ViewLine cells = zel::text::ViewLineCells(l);
        const QString text = qtTextOf(cells, points);
        std::optional<ViewMatch> best;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength() == 0) continue;
            const ViewMatch v = matchOf(l, cells, points[static_cast<size_t>(m.capturedStart())],
                                        points[static_cast<size_t>(m.capturedEnd())]);
            const bool here = current_ && l == current_->line;
            if (backwards) {
                // Matches come from left to right. With matches at columns 3, 10 and 20 and the
                // current one at 10, going backwards keeps 3 and stops at 10, while going forwards
                // skips both and returns 20.
                if (here && v.column >= current_->column) break;
                best = v;  // the last one before the current
            } else if (!here || v.column > current_->column) {
                return v;
            }
        }
        // Set only when searching backwards, where it holds the line's rightmost match that
        // qualifies.
        if (best) return best;
    }
    return std::nullopt;
}
