// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/settings/OriginalSettings.h"

#include "emulation/EmulationRegistry.h"

TamTerminalSettings WithOriginalSettings(TamTerminalSettings settings) {
    const EmulationEntry* emulation = EntryNamed(settings.terminalEmulation);
    if (!emulation) return settings;
    // Only turned on: what the real terminal did not have stays as chosen.
    const OriginalSettings& original = emulation->original;
    if (original.crMovesToColumnOne) settings.crMovesToColumnOne = true;
    if (original.twentyFourLines) settings.twentyFourLines = true;
    if (original.originalKeys) settings.originalKeys = true;
    if (original.noWrapAtMargin) settings.noWrapAtMargin = true;
    return settings;
}
