// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/settings/EmulationChoice.h"

#include "emulation/EmulationRegistry.h"

// Keeps the 24-line setting in step with the chosen emulation; a name without a registry entry
// counts as false.
bool UsesTwentyFourLines(std::string_view emulation) {
    const EmulationEntry* entry = EntryNamed(emulation);
    return entry && entry->twentyFourLines;
}

TamTerminalSettings WithEmulation(TamTerminalSettings settings, std::string_view emulation) {
    // Must run while terminalEmulation still holds the old name.
    if (settings.twentyFourLines == UsesTwentyFourLines(settings.terminalEmulation))
        settings.twentyFourLines = UsesTwentyFourLines(emulation);
    settings.terminalEmulation = std::string(emulation);
    return settings;
}
