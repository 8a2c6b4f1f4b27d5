// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/ProcessExit.h"

#include <atomic>

namespace zel::serial {
namespace {
// One-way flag shared by all threads without a lock; nothing here clears it again.
std::atomic<bool> exiting{false};
}
void noteProcessExiting() { exiting.store(true); }
bool processExiting() { return exiting.load(); }
}  // namespace zel::serial
