// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The native codes by their names in runtime/text/NativeCodes.h and what
// each does, and native byte strings spelled with those names.
#include <cstdint>
#include <string>
#include <string_view>

namespace seq {

// What the native control code, escape command or screen command does; ""
// when it has no name.
std::string_view controlMeaning(uint8_t code);
std::string_view escapeMeaning(uint8_t command);

// "kCtrlHome kCtrlDown×4 'ab' kEscUpBy 5 kEscTextColour+12"; "—" when empty.
std::string spellNative(std::string_view bytes);

// Every native code has a name here; false (and the code on stderr) when
// NativeCodes.h has grown one this tool does not know.
bool everyNativeCodeNamed();

}  // namespace seq
