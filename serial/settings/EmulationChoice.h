// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing an emulation, on the command line or in the preferences: the
// settings that depend on the emulation follow it, so both ways give the same.
#include "serial/device/TamSerialPort.h"

#include <string_view>

// Whether an emulation uses 24 lines unless the user chooses: a VT100 had
// 24, the vintage emulations use the whole window.
bool UsesTwentyFourLines(std::string_view emulation);

// settings with `emulation` chosen. The line count follows the emulation
// while it is the old emulation's own; one the user chose against it (a
// ticked or unticked "24 Zeilen wie das Original") stays.
TamTerminalSettings WithEmulation(TamTerminalSettings settings, std::string_view emulation);
