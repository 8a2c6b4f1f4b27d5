// SPDX-License-Identifier: GPL-3.0-or-later
// A question asked through the platform on Qt: a message box that does not
// block, with the box to tick, "Nein" as its default, and the answer later.
#include "support/qt/QtFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace {

// The first visible message box, or null when there is none, so the same call serves to wait for a
// question to appear and to vanish. Hidden boxes are skipped, since an answered one may exist a
// little longer.
QMessageBox* shownQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Compares the whole label, so a mnemonic's ampersand in it would already make a difference; null
// when no button matches.
QPushButton* button(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

TEST_F(DesktopTest, AQuestionIsAnsweredLaterWithItsBox) {
    launch();
    // The tick is tried with "Nein" as well: it is reported as it stands, whichever button was
    // pressed.
    const struct { bool yes, tick; } cases[] = {{true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        // New in each round and captured by reference, so the question has to be answered before
        // the round ends.
        std::optional<zel::Answer> answer;
        delegate->desktop().ask({"Dateien empfangen", "Gegenstelle möchte Dateien senden (ZMODEM). Annehmen?",
                                 "Immer für diesen Anschluss"},
                                [&](const zel::Answer& a) { answer = a; });
        ASSERT_TRUE(pumpUntil([] { return shownQuestion() != nullptr; }));
        QMessageBox* box = shownQuestion();
        // ask() has returned and the box is up, yet there is no answer: it comes only after the
        // click.
        EXPECT_FALSE(answer);
        EXPECT_EQ(box->text(), QStringLiteral("Gegenstelle möchte Dateien senden (ZMODEM). Annehmen?"));
        ASSERT_TRUE(box->checkBox());
        EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Immer für diesen Anschluss"));
        EXPECT_EQ(box->defaultButton(), button(box, QStringLiteral("Nein")));
        box->checkBox()->setChecked(c.tick);
        button(box, c.yes ? QStringLiteral("Ja") : QStringLiteral("Nein"))->click();
        ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->Yes, c.yes);
        EXPECT_EQ(answer->Checked, c.tick);
        // The next round must not find this box when it looks for its own.
        EXPECT_TRUE(pumpUntil([] { return shownQuestion() == nullptr; }));
    }
}

}  // namespace
