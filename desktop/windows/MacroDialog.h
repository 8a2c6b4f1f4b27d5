// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing a port's 24 macros: a name and the steps of each (one a line:
// "send TEXT", "wait MS TEXT", "pause MS"). "OK" puts them on the port and
// remembers them; a macro whose steps do not read is marked, not kept from
// being saved (it says what is wrong when run).
#include "serial/device/TamSerialPort.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zel::qt {

class MacroDialog : public QDialog {
    Q_OBJECT
public:
    MacroDialog(TamSerialPortPtr port, QWidget* parent = nullptr);

    QListWidget* slotList() const { return list_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* stepsField() const { return steps_; }
    // The macros as edited so far, without the empty slots at the end.
    std::vector<TamMacro> macros() const;
    void accept() override;

private:
    void showSlot(int slot);
    void keep();
    void check();

    TamSerialPortPtr port_;
    std::vector<TamMacro> macros_;
    int shown_ = -1;
    QListWidget* list_;
    QLineEdit* name_;
    QPlainTextEdit* steps_;
    QLabel* problem_;
};

}  // namespace zel::qt
