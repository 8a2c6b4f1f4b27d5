// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row under the send line: a button per macro of the selected port,
// "Makros…" to edit them and "Abbrechen" while one runs. It also binds
// Ctrl+F1…F12 and Ctrl+Shift+F1…F12 to macros 1 to 24, in every window of
// the application (shown or not, this row), and Escape to stopping the
// running one.
#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QPushButton;
class ZelTerminalController;

namespace zel::qt {

class MacroBar : public QWidget {
    Q_OBJECT
public:
    explicit MacroBar(QWidget* parent = nullptr);
    ~MacroBar() override;

    void setController(std::shared_ptr<ZelTerminalController> controller);
    // Shows the selected port's macros (after a change of port or macros).
    void refresh();

    // The macro buttons, in slot order (only those with steps).
    const std::vector<QPushButton*>& macroButtons() const { return buttons_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* stopButton() const { return stop_; }
    // The shortcut of slot 0..23.
    static QString shortcutText(int slot);

private:
    void run(int slot);
    void showRunning();
    void editMacros();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::shared_ptr<ZelTerminalController> controller_;
    QHBoxLayout* row_;
    QPushButton* edit_;
    QPushButton* stop_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace zel::qt
