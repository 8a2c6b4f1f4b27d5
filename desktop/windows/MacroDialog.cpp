// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/MacroDialog.h"

#include "desktop/windows/MacroBar.h"
#include "serial/controller/Macros.h"
#include "serial/settings/RememberedSettings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::qt {

// Edits a working copy of the port's macros and writes it back only on acceptance. Selecting a row
// makes showSlot load that slot into the fields, typing makes keep copy the fields back into the
// slot, and both end in check, which parses the steps and updates the row and the error label.
// shown_ is the slot the fields belong to; it is -1 while the code itself fills them, and keep
// then does nothing.
MacroDialog::MacroDialog(TamSerialPortPtr port, QWidget* parent)
        : QDialog(parent), port_(std::move(port)), list_(new QListWidget), name_(new QLineEdit),
          steps_(new QPlainTextEdit), problem_(new QLabel) {
    setWindowTitle(
        QCoreApplication::translate("MacroDialog", "Makros – %1").arg(QString::fromStdString(port_->name())));
    macros_ = port_->macros();
    // Pads the copy to the full number of slots, so that a list row is a valid index into macros_
    // too.
    macros_.resize(serial::kMostMacros);
    for (int slot = 0; slot < static_cast<int>(serial::kMostMacros); ++slot) list_->addItem(QString());
    name_->setMaxLength(static_cast<int>(serial::kLongestMacroName));
    steps_->setPlaceholderText(QStringLiteral("send root\\r\nwait 5000 Password:\nsend geheim\\r\npause 100"));
    problem_->setStyleSheet(QStringLiteral("color: #c00000"));
    problem_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("MacroDialog", "Name:"), name_);
    form->addRow(QCoreApplication::translate("MacroDialog", "Schritte:"), steps_);
    form->addRow(problem_);
    auto* columns = new QHBoxLayout;
    columns->addWidget(list_);
    columns->addLayout(form, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("MacroDialog", "Abbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &MacroDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MacroDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &MacroDialog::showSlot);
    connect(name_, &QLineEdit::textEdited, this, &MacroDialog::keep);
    connect(steps_, &QPlainTextEdit::textChanged, this, &MacroDialog::keep);
    // check works on shown_, so the loop borrows it to label every row. Setting the current row
    // afterwards triggers showSlot(0), which fills the fields.
    for (int slot = 0; slot < static_cast<int>(serial::kMostMacros); ++slot) {
        shown_ = slot;
        check();
    }
    shown_ = -1;
    list_->setCurrentRow(0);
}

// The row can be -1 when the list has no current item.
void MacroDialog::showSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(macros_.size())) return;
    shown_ = -1;  // the fields' changes below are no edits
    name_->setText(QString::fromStdString(macros_[slot].name));
    // setText does not emit textEdited, but setPlainText does emit textChanged. With the previous
    // index still in shown_, keep would write this slot's text over the previous slot.
    steps_->setPlainText(QString::fromStdString(macros_[slot].steps));
    shown_ = slot;
    check();
}

// simplified() trims the ends and collapses inner white space, so "  root   login " is kept as
// "root login". The steps are kept exactly as typed.
void MacroDialog::keep() {
    if (shown_ < 0) return;
    // A name is one line: the separators of the stored form never reach it.
    macros_[shown_].name = name_->text().simplified().toStdString();
    macros_[shown_].steps = steps_->toPlainText().toStdString();
    check();
}

// Needs a valid shown_, as it indexes both macros_ and the list.
void MacroDialog::check() {
    const TamMacro& macro = macros_[shown_];
    const serial::MacroSteps parsed = serial::ParseMacroSteps(macro.steps);
    const QString name = macro.name.empty() ? QStringLiteral("–") : QString::fromStdString(macro.name);
    list_->item(shown_)->setText(
        QStringLiteral("%1  %2%3")
            .arg(MacroBar::shortcutText(shown_), name, parsed.ok() ? QString() : QStringLiteral("  (!)")));
    // While the constructor labels the rows none is current, so the label can pick up an error of
    // some other slot; the check that follows showSlot(0) replaces it.
    if (list_->currentRow() == shown_ || problem_->text().isEmpty())
        problem_->setText(parsed.ok() ? QString()
                                      : QCoreApplication::translate("MacroDialog", "Zeile %1: %2")
                                            .arg(parsed.errorLine)
                                            .arg(QString::fromStdString(parsed.error)));
}

std::vector<TamMacro> MacroDialog::macros() const {
    // Only the tail is trimmed. Empty slots in between stay, because the index decides the
    // shortcut: with slots 0 and 4 filled the result has five entries.
    std::vector<TamMacro> kept = macros_;
    while (!kept.empty() && kept.back().name.empty() && kept.back().steps.empty()) kept.pop_back();
    return kept;
}

// The port comes first, since the store is given the port and not the macros. Cancel does not pass
// through here, so the port then keeps its old macros.
void MacroDialog::accept() {
    port_->setMacros(macros());
    if (auto store = serial::InstalledSettingsStore()) store->rememberPort(*port_);
    QDialog::accept();
}

}  // namespace zel::qt
