// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/NetworkPortDialog.h"

#include "serial/network/NetworkAddress.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zel::qt {

namespace {

// Asks for the host, port and kind of a network port and turns them into one name. portName() does
// the work: it builds an address from the fields, writes it as a URL and has the shared parser
// read it back. The same call enables the add button, so the button and the result follow one
// rule.
struct KindChoice {
    const char* label;
    zel::net::NetworkKind kind;
};
// portName() looks up the kind by the box's index, so these rows and the box's items must stay in
// the same order.
constexpr KindChoice kKinds[] = {
    {QT_TRANSLATE_NOOP("NetworkPortDialog", "RFC 2217 (Telnet mit Leitungssteuerung)"), zel::net::NetworkKind::Rfc2217},
    {QT_TRANSLATE_NOOP("NetworkPortDialog", "TCP (nur die Bytes)"), zel::net::NetworkKind::RawTcp},
};
// ser2net's customary first port.
constexpr int kSuggestedPort = 2000;
constexpr int kHighestPort = 65535;

// An IPv6 address may be typed with or without its brackets.
std::string bareHost(std::string host) {
    // Both brackets must be there for either to go: "[::1]" becomes "::1", while "[::1" is left
    // for the parser to judge. The length test also keeps front() and back() off an empty string.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

NetworkPortDialog::NetworkPortDialog(QWidget* parent)
        : QDialog(parent), host_(new QLineEdit), port_(new QSpinBox), kind_(new QComboBox) {
    setWindowTitle(QCoreApplication::translate("NetworkPortDialog", "Netzwerk-Anschluss"));
    host_->setPlaceholderText(QCoreApplication::translate("NetworkPortDialog", "Rechnername, IPv4- oder IPv6-Adresse"));
    // Set before the value, because a new spin box ends at 99 and would cut the suggested port
    // down to that.
    port_->setRange(1, kHighestPort);
    port_->setValue(kSuggestedPort);
    for (const KindChoice& k : kKinds) kind_->addItem(QCoreApplication::translate("NetworkPortDialog", k.label));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("NetworkPortDialog", "Hinzufügen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("NetworkPortDialog", "Abbrechen"));
    auto* form = new QFormLayout(this);
    form->addRow(QCoreApplication::translate("NetworkPortDialog", "Rechner:"), host_);
    form->addRow(QStringLiteral("Port:"), port_);
    form->addRow(QCoreApplication::translate("NetworkPortDialog", "Art:"), kind_);
    form->addRow(buttons);
    auto check = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(portName().has_value()); };
    connect(host_, &QLineEdit::textChanged, this, check);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signal fires only when the text changes, so the button's state for the empty field has
    // to be set once by hand.
    check();
}

std::optional<std::string> NetworkPortDialog::portName() const {
    // No selection gives -1, which the clamp turns into the first kind. The port's cast cannot
    // lose anything, as the spin box stays within 1 to 65535.
    const int index = std::clamp(kind_->currentIndex(), 0, int(std::size(kKinds)) - 1);
    zel::net::NetworkAddress typed{kKinds[index].kind, bareHost(host_->text().trimmed().toStdString()),
                                   static_cast<uint16_t>(port_->value())};
    // Through the parser, so that the dialog accepts exactly what --port does.
    const auto address = zel::net::ParseNetworkAddress(typed.url());
    if (!address) return std::nullopt;
    // Returns the name written from the parsed address, not the text as it was typed.
    return address->url();
}

}  // namespace zel::qt
