// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The section of an emulation that is a translation table (Emulations.h):
// its control characters, escape commands and lead-in commands.
#include "emulation/Emulations.h"

#include <string_view>

namespace seq {

void writeTableEmulation(std::string_view name, const Emulation& emulation);

}  // namespace seq
