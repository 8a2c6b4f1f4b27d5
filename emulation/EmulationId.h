// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine emulations by name, in the order of the preferences' list (the
// registry keeps them in this order).
#include <cstddef>
#include <cstdint>

enum class EmulationId : uint8_t {
    TtyWithoutEscape,
    Tty,
    VT52,
    Soroc,
    Hazeltine,
    ADM3A,
    TeleVideo950,
    ZelTerminal,  // the native emulation
    Ansi,         // the terminal of today's machines: its own parser (AnsiEmulation), no table
};

inline constexpr size_t kEmulationCount = 9;
