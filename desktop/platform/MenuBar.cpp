// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/MenuBar.h"

#include "desktop/platform/ApplicationQuit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>

#include <atomic>

namespace zel::qt {
namespace {

// Builds a Qt menu bar from the menu model and turns a chosen action back into the model's terms.
// makeMenuBar gives each titled item an action whose dynamic properties hold the untranslated
// titles, tag and key; selectionOf reads them later, so the translated text on screen doesn't
// matter to the receiver. An item's role decides where a choice goes: the About box, quitting, the
// handler held here or the callback passed in. The handler is looked up at the moment of the
// choice, so it may be set after the bars are built.
std::atomic<ProgramAction> programAction{nullptr};
// Main thread: what "Über ZelTerminal" says; empty: the plain description.
QString aboutText;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The runtime names menus and items by their German titles (and finds them
// so); they are shown translated. A title with a window number in it is
// translated as its pattern ("Fenster %1 zeigen") with the number put back.
QString translatedTitle(const std::string& title) {
    const QString german = qs(title);
    const QString shown = QCoreApplication::translate("Menu", title.c_str());
    // translate() returns its source text when it finds no translation, so an equal result means
    // there is none.
    if (shown != german) return shown;
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch found = number.match(german);
    if (!found.hasMatch()) return german;
    // Only the first run of digits is replaced: "Fenster 12 zeigen" is looked up as "Fenster %1
    // zeigen".
    const QString pattern =
        QString(german).replace(found.capturedStart(), found.capturedLength(), QStringLiteral("%1"));
    const QString translated = QCoreApplication::translate("Menu", pattern.toUtf8().constData());
    return translated == pattern ? german : translated.arg(found.captured());
}

// "&" marks a mnemonic in Qt; titles show it as it is.
QString shownTitle(const std::string& title) { return translatedTitle(title).replace('&', QStringLiteral("&&")); }

// Only the control and shift bits are carried over. The key is upper-cased first, so "c" and "C"
// with kControl both become Ctrl+C; a capital letter alone doesn't add Shift.
QKeySequence shortcutOf(const MenuItem& item) {
    if (item.KeyEquivalent.empty()) return {};
    int modifiers = 0;
    if (item.KeyModifiers & menukey::kControl) modifiers |= Qt::CTRL;
    if (item.KeyModifiers & menukey::kShift) modifiers |= Qt::SHIFT;
    const QString key = qs(item.KeyEquivalent).toUpper();
    if (key.isEmpty()) return {};
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), QKeySequence(key)[0].key()));
}

void addItem(QMenu* menu, const Menu& model, const MenuItem& item, const MenuChosen& chosen) {
    if (item.Title.empty()) {
        menu->addSeparator();
        return;
    }
    QAction* action = menu->addAction(shownTitle(item.Title));
    action->setShortcut(shortcutOf(item));
    // Each window has its own copy of the bar with the same shortcuts. The window context lets the
    // active window's copy answer; an application-wide one would make the copies ambiguous.
    action->setShortcutContext(Qt::WindowShortcut);
    // selectionOf reads these property names back, so both places must change together. The titles
    // stored here are the model's own, without translation or doubled "&".
    action->setProperty("zelMenuTitle", qs(model.Title));
    action->setProperty("zelItemTitle", qs(item.Title));
    action->setProperty("zelTag", QVariant::fromValue<qlonglong>(item.Tag));
    action->setProperty("zelKey", qs(item.KeyEquivalent));
    action->setProperty("zelKeyModifiers", QVariant::fromValue<qulonglong>(item.KeyModifiers));
    switch (item.Role) {
    case MenuRole::About:
        QObject::connect(action, &QAction::triggered, action, [] {
            QMessageBox::about(QApplication::activeWindow(), QCoreApplication::translate("MenuBar", "Über ZelTerminal"),
                               aboutText.isEmpty() ? QCoreApplication::translate(
                                                         "MenuBar", "ZelTerminal\nEin Terminal für serielle Leitungen.")
                                                   : aboutText);
        });
        break;
    case MenuRole::Quit:
        // Queued, so that quitApplication runs from the event loop after the menu has finished
        // handling the click.
        QObject::connect(action, &QAction::triggered, qApp, &quitApplication, Qt::QueuedConnection);
        break;
    case MenuRole::SendFile:
    case MenuRole::StartCapture:
    case MenuRole::StopCapture:
    case MenuRole::Paste:
    case MenuRole::TransferSend:
    case MenuRole::TransferReceive:
    case MenuRole::ShowPlotter:
    case MenuRole::StartLineLog:
    case MenuRole::StopLineLog:
        // The pointer is loaded once into a local, so the null test and the call see the same
        // value even if it is replaced in between. With no handler set the item does nothing.
        QObject::connect(action, &QAction::triggered, action, [role = item.Role] {
            if (ProgramAction run = programAction.load()) run(role, QApplication::activeWindow());
        });
        break;
    case MenuRole::Ordinary:
        QObject::connect(action, &QAction::triggered, action, [action, chosen] {
            if (chosen) chosen(action);
        });
        break;
    }
}

}  // namespace

void setProgramActions(ProgramAction action) { programAction = action; }

void setAboutText(const QString& text) { aboutText = text; }

// The bar is returned without a parent, so the caller has to give it an owner; its menus and their
// actions go with it.
QMenuBar* makeMenuBar(const MenuBar& model, const MenuChosen& chosen) {
    auto* bar = new QMenuBar;
    for (const Menu& menu : model.Menus) {
        QMenu* m = bar->addMenu(shownTitle(menu.Title));
        for (const MenuItem& item : menu.Items) addItem(m, menu, item, chosen);
    }
    return bar;
}

MenuSelection selectionOf(const QAction* action) {
    MenuSelection s;
    if (!action) {
        s.InMenu = false;
        return s;
    }
    // The property exists only on actions made by addItem, so it tells a menu item from any other
    // action, even when the menu's title is empty.
    s.InMenu = action->property("zelMenuTitle").isValid();
    s.MenuTitle = action->property("zelMenuTitle").toString().toStdString();
    s.Item.Title = action->property("zelItemTitle").toString().toStdString();
    if (!s.InMenu) s.Item.Title = action->text().toStdString();
    s.Item.Tag = action->property("zelTag").toLongLong();
    s.Item.KeyEquivalent = action->property("zelKey").toString().toStdString();
    s.Item.KeyModifiers = action->property("zelKeyModifiers").toULongLong();
    return s;
}

}  // namespace zel::qt
