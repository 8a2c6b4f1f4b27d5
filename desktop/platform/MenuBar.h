// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's menu bar on Qt. Linux has no global menu bar, so every
// top-level window shows its own copy built from the same model. Each item's
// action carries what the runtime needs to know about the choice.
#include "platform/MenuModel.h"

#include <functional>

class QAction;
class QString;
class QMenuBar;
class QWidget;

namespace zel::qt {

// Called when an ordinary item is chosen, with the item's action.
using MenuChosen = std::function<void(QAction*)>;

// Runs one of the program's own items (sending a file, the session capture);
// parent is the window it was chosen in. The program's windows set it.
using ProgramAction = void (*)(MenuRole role, QWidget* parent);
void setProgramActions(ProgramAction action);

// What the About box says (the program's name and version); main thread.
void setAboutText(const QString& text);

QMenuBar* makeMenuBar(const MenuBar& model, const MenuChosen& chosen);

// The choice an item's action stands for.
MenuSelection selectionOf(const QAction* action);

}  // namespace zel::qt
