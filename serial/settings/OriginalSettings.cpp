#include "serial/settings/OriginalSettings.h"

#include "emulation/Emulations.h"

#include <string_view>

namespace {

struct Original {
    std::string_view emulation;
    bool noWrapAtMargin;
};

constexpr Original kOriginals[] = {
    {"DEC VT52", true}, {"Soroc IQ 120/140", false}, {"Hazeltine 1500/1510", false},
    {"ADM-3A", false},  {"TeleVideo 950", false},
};

}  // namespace

TamTerminalSettings WithOriginalSettings(TamTerminalSettings settings) {
    for (const Original& original : kOriginals) {
        if (original.emulation != settings.terminalEmulation) continue;
        settings.crMovesToColumnOne = true;
        settings.twentyFourLines = true;
        settings.originalKeys = true;
        if (original.noWrapAtMargin) settings.noWrapAtMargin = true;
    }
    return settings;
}
