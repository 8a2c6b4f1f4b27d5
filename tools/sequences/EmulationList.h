#pragma once
// The emulations in menu order, as the tool walks them. The ANSI/VT100 one
// decodes with a parser of its own and has no table (nullptr).
#include "emulation/Emulations.h"

#include <string_view>
#include <vector>

namespace seq {

struct ListedEmulation {
    std::string_view name;
    const Emulation* table;
};

inline std::vector<ListedEmulation> listedEmulations() {
    std::vector<ListedEmulation> list;
    for (int i = 0; i < kTerminalCount; ++i)
        list.push_back({TerminalNames[i], i == kAnsiEmulation ? nullptr : &emulationAt(i)});
    return list;
}

}  // namespace seq
