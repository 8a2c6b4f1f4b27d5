#pragma once
// The application's menu bar on Qt. Linux has no global menu bar, so every
// top-level window shows its own copy built from the same model. Each item's
// action carries what the runtime needs to know about the choice.
#include "platform/MenuModel.h"

#include <functional>

class QAction;
class QMenuBar;

namespace zel::qt {

// Called when an ordinary item is chosen, with the item's action.
using MenuChosen = std::function<void(QAction*)>;

QMenuBar* makeMenuBar(const MenuBar& model, const MenuChosen& chosen);

// The choice an item's action stands for.
MenuSelection selectionOf(const QAction* action);

} // namespace zel::qt
