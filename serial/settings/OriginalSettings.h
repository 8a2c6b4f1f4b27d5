// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Wie das Original" and --original: the settings that make an emulation
// behave like the real terminal it stands for.
#include "serial/device/TamSerialPort.h"

// Turns on, for settings.terminalEmulation, every setting its real terminal
// had: CR only to column 1, 24 lines, the original keys, and for the VT52
// no wrap at the right margin. Emulations of no real terminal (the TTYs,
// ZelTerminal) keep their settings.
TamTerminalSettings WithOriginalSettings(TamTerminalSettings settings);
