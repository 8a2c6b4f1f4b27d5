// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The section of the ANSI/VT100 emulation: its parser's rules and the
// tables of AnsiSequences.h, each entry with its example decoded.
#include <string_view>

namespace seq {

void writeAnsiEmulation(std::string_view name);

}  // namespace seq
