#include "serial/settings/EmulationChoice.h"

#include "emulation/Emulations.h"

bool UsesTwentyFourLines(std::string_view emulation) { return emulation == TerminalNames[kAnsiEmulation]; }

TamTerminalSettings WithEmulation(TamTerminalSettings settings, std::string_view emulation) {
    if (settings.twentyFourLines == UsesTwentyFourLines(settings.terminalEmulation))
        settings.twentyFourLines = UsesTwentyFourLines(emulation);
    settings.terminalEmulation = std::string(emulation);
    return settings;
}
