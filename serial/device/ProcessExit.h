// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process exit: from then on nothing waits for the main thread, which no
// longer runs its event loop, and work for it from other threads is dropped.
namespace zel::serial {
void noteProcessExiting();
bool processExiting();
}  // namespace zel::serial
