// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is known of each real terminal beside its table: where its manual
// says plainly what it did, and where the table follows it or stays.
#include "emulation/EmulationId.h"

#include <string_view>

namespace seq {

// Markdown; empty for an emulation of no real terminal.
std::string_view RealTerminalNotes(EmulationId id);

}  // namespace seq
