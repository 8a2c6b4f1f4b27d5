// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Datei senden…": a file, pauses per character and per line, the line ends,
// a progress bar and cancel. The file is read and sent by the one sender; the
// pauses and line ends are the connected port's, and what is chosen here
// becomes the port's (a paste keeps them).
#include "serial/controller/FileSender.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace zel::qt {

class SendFileDialog : public QDialog {
    Q_OBJECT

public:
    explicit SendFileDialog(QWidget* parent = nullptr);
    ~SendFileDialog() override;

    // For tests: the fields, and starting without the file chooser.
    void setFile(const QString& path);
    void setDelays(int characterMs, int lineMs);
    void setLineEnds(serial::LineEnds ends);
    bool startSending();
    void cancelSending();
    bool sending() const { return static_cast<bool>(sender_); }
    int progressValue() const;
    QString statusText() const;

    // The connected port's pauses and line ends into the fields.
    void showPortPacing();

private:
    void chooseFile();
    void finished(serial::SendOutcome outcome, uint64_t sent);
    void letGoOfSender();

    QLineEdit* file_;
    QSpinBox* characterDelay_;
    QSpinBox* lineDelay_;
    QComboBox* lineEnds_;
    QProgressBar* progress_;
    QLabel* status_;
    QPushButton* send_;
    QPushButton* cancel_;
    std::unique_ptr<serial::FileSender> sender_;
};

}  // namespace zel::qt
