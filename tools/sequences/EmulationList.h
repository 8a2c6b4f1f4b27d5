// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulations in menu order, as the tool walks them. The ANSI/VT100 one
// decodes with a parser of its own and has no table (nullptr).
#include "emulation/EmulationRegistry.h"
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
    for (const EmulationEntry& e : EmulationRegistry())
        list.push_back({e.title, e.id == EmulationId::Ansi ? nullptr : &emulationAt(e.id)});
    return list;
}

}  // namespace seq
