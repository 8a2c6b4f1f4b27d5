// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/MacroBar.h"

#include "desktop/windows/MacroDialog.h"
#include "serial/controller/Macros.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPort.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace zel::qt {
namespace {

constexpr int kFunctionKeys = 12;

QKeySequence sequenceOf(int slot) {
    const Qt::KeyboardModifiers modifiers =
        slot < kFunctionKeys ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_F1 + slot % kFunctionKeys)));
}

}  // namespace

QString MacroBar::shortcutText(int slot) { return sequenceOf(slot).toString(QKeySequence::NativeText); }

MacroBar::MacroBar(QWidget* parent)
        : QWidget(parent), row_(new QHBoxLayout(this)), edit_(new QPushButton(QStringLiteral("Makros…"))),
          stop_(new QPushButton(QStringLiteral("Abbrechen"))) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->addStretch(1);
    row_->addWidget(stop_);
    row_->addWidget(edit_);
    stop_->setEnabled(false);
    stop_->setToolTip(QStringLiteral("Das laufende Makro abbrechen (Esc)"));
    connect(edit_, &QPushButton::clicked, this, &MacroBar::editMacros);
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->stopMacro();
    });
    for (int slot = 0; slot < static_cast<int>(serial::kMostMacros); ++slot) {
        auto* shortcut = new QShortcut(sequenceOf(slot), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, slot] { run(slot); });
    }
    // Escape is the far end's key, but not while a macro runs.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::ApplicationShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, [this] {
        if (controller_) controller_->stopMacro();
    });
}

MacroBar::~MacroBar() {
    if (controller_) controller_->setMacroListener({});
}

void MacroBar::setController(std::shared_ptr<ZelTerminalController> controller) {
    if (controller_) controller_->setMacroListener({});
    controller_ = std::move(controller);
    if (controller_) controller_->setMacroListener([this] { showRunning(); });
    refresh();
    showRunning();
}

void MacroBar::refresh() {
    for (QPushButton* button : buttons_) delete button;
    buttons_.clear();
    const TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    edit_->setEnabled(port != nullptr);
    if (!port) return;
    const std::vector<TamMacro> macros = port->terminalSettings().macros;
    int at = 0;
    for (size_t slot = 0; slot < macros.size() && slot < serial::kMostMacros; ++slot) {
        if (macros[slot].steps.empty()) continue;
        const QString name = macros[slot].name.empty() ? QStringLiteral("Makro %1").arg(slot + 1)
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
    escape_->setEnabled(running);
}

void MacroBar::editMacros() {
    const TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    if (!port) return;
    MacroDialog dialog(port, window());
    if (dialog.exec() == QDialog::Accepted) refresh();
}

}  // namespace zel::qt
