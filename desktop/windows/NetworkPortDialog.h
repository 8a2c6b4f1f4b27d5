// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Netzwerk-Anschluss…": asks for host, port and kind of a port on another
// machine and gives its name (rfc2217://host:port or tcp://host:port).
#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zel::qt {

class NetworkPortDialog : public QDialog {
public:
    explicit NetworkPortDialog(QWidget* parent);
    // The port's name when the entries make one.
    std::optional<std::string> portName() const;

    QLineEdit* hostField() const { return host_; }
    QSpinBox* portField() const { return port_; }
    QComboBox* kindChoice() const { return kind_; }

private:
    QLineEdit* host_;
    QSpinBox* port_;
    QComboBox* kind_;
};

}  // namespace zel::qt
