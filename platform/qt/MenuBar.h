#pragma once
// The application's menu bar. Linux has no global menu bar, so every
// top-level window shows its own copy of the same menus.
class QMenuBar;

namespace zel::qt {

// A menu bar with the application menu ("Beenden", Ctrl+Q, ends the program).
QMenuBar* makeMenuBar();

} // namespace zel::qt
