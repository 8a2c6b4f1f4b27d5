// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Beenden": the program ends at once. Qt's quit() first asks every window to
// close and gives up when one refuses, and ours refuse (their close box hides
// them), so the program ends through exit(), which no window can veto.
#include <functional>

namespace zel::qt {

// What ending the program takes (closing the port first); without a handler
// the event loop ends at once with status 0.
void setQuitHandler(std::function<void()> handler);
// Ends the program; call it on the main thread, from the running event loop.
void quitApplication();

}  // namespace zel::qt
