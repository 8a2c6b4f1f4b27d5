// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/MacroBar.h"

#include "desktop/windows/MacroDialog.h"
#include "serial/controller/Macros.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPort.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

namespace zel::qt {
namespace {

// Offers the selected port's macros as buttons and function keys and passes both to the
// controller. setController moves the listener to the new controller and redraws, refresh rebuilds
// the buttons from the port, and clicks and keys meet in run. The controller's listener calls
// showRunning, which enables the stop button. The key filter sits on the application and the
// listener holds a bare this, so the destructor has to undo both.
constexpr int kFunctionKeys = 12;

// Slots 0 to 11 are Ctrl+F1 to F12, slots 12 to 23 the same keys with Shift: slot 13 gives 13 % 12
// = 1, so Ctrl+Shift+F2.
QKeySequence sequenceOf(int slot) {
    const Qt::KeyboardModifiers modifiers =
        slot < kFunctionKeys ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_F1 + slot % kFunctionKeys)));
}

}  // namespace

QString MacroBar::shortcutText(int slot) { return sequenceOf(slot).toString(QKeySequence::NativeText); }

MacroBar::MacroBar(QWidget* parent)
        : QWidget(parent), row_(new QHBoxLayout(this)),
          edit_(new QPushButton(QCoreApplication::translate("MacroBar", "Makros…"))),
          stop_(new QPushButton(QCoreApplication::translate("MacroBar", "Abbrechen"))) {
    row_->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first so that refresh can insert the macro buttons to its left while the
    // two fixed buttons stay at the right edge.
    row_->addStretch(1);
    row_->addWidget(stop_);
    row_->addWidget(edit_);
    stop_->setEnabled(false);
    stop_->setToolTip(QCoreApplication::translate("MacroBar", "Das laufende Makro abbrechen (Esc)"));
    connect(edit_, &QPushButton::clicked, this, &MacroBar::editMacros);
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->stopMacro();
    });
    // A shortcut would need this row shown; the keys come from every window.
    qApp->installEventFilter(this);
}

// The controller is shared and may outlive this row; a listener left on it would call into a
// destroyed object.
MacroBar::~MacroBar() {
    qApp->removeEventFilter(this);
    if (controller_) controller_->setMacroListener({});
}

// Returning true swallows the key before the focused widget sees it. While a modal dialog is open
// nothing is caught, so Escape can still close the dialog.
bool MacroBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !controller_ || QApplication::activeModalWidget())
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The comparisons below are exact, so the keypad flag is masked out first; Ctrl+Alt+F1, for
    // one, passes through untouched.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() >= Qt::Key_F1 && key->key() < Qt::Key_F1 + kFunctionKeys &&
        (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        // Ctrl+Shift+F3 gives 2 + 12 = slot 14. The key is consumed even if that slot has no
        // steps.
        run(key->key() - Qt::Key_F1 + (modifiers & Qt::ShiftModifier ? kFunctionKeys : 0));
        return true;
    }
    // Escape is the far end's key, but not while a macro runs.
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && controller_->macroRunning()) {
        controller_->stopMacro();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The old controller loses the listener before it is replaced. showRunning is called once by hand
// because the new controller may already be running a macro.
void MacroBar::setController(std::shared_ptr<ZelTerminalController> controller) {
    if (controller_) controller_->setMacroListener({});
    controller_ = std::move(controller);
    if (controller_) controller_->setMacroListener([this] { showRunning(); });
    refresh();
    showRunning();
}

// Deletes the old buttons, so pointers taken from macroButtons() are dead after this call.
void MacroBar::refresh() {
    for (QPushButton* button : buttons_) delete button;
    buttons_.clear();
    const TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    edit_->setEnabled(port != nullptr);
    if (!port) return;
    const std::vector<TamMacro> macros = port->macros();
    // Position and slot differ once a slot is empty: with only slots 0 and 2 filled, the second
    // button stands at position 1 but runs slot 2 and shows Ctrl+F3.
    int at = 0;
    for (size_t slot = 0; slot < macros.size() && slot < serial::kMostMacros; ++slot) {
        if (macros[slot].steps.empty()) continue;
        const QString name = macros[slot].name.empty()
                                 ? QCoreApplication::translate("MacroBar", "Makro %1").arg(slot + 1)
                                 : QString::fromStdString(macros[slot].name);
        auto* button = new QPushButton(name);
        button->setToolTip(shortcutText(static_cast<int>(slot)));
        button->setFocusPolicy(Qt::NoFocus);  // the send line keeps the keys
        connect(button, &QPushButton::clicked, this, [this, slot] { run(static_cast<int>(slot)); });
        row_->insertWidget(at++, button);
        buttons_.push_back(button);
    }
}

void MacroBar::run(int slot) {
    if (controller_) controller_->runMacro(static_cast<size_t>(slot));
}

void MacroBar::showRunning() {
    const bool running = controller_ && controller_->macroRunning();
    stop_->setEnabled(running);
}

// The dialog writes to the port itself when accepted, so refresh only has to read the port again.
void MacroBar::editMacros() {
    const TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    if (!port) return;
    MacroDialog dialog(port, window());
    if (dialog.exec() == QDialog::Accepted) refresh();
}

}  // namespace zel::qt
