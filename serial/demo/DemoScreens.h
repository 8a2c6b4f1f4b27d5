// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the demo machine draws: the test screen of each emulation in that
// emulation's own control sequences, the sixteen colours and a drawing in the
// graphics window through the native protocol. Pure functions of their input;
// the bytes are what a remote machine would send (Latin-1 text).
#include "emulation/EmulationRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

// Text from UTF-8 source to the Latin-1 bytes the terminal shows.
std::string DemoLatin1(std::string_view utf8);

// The test screen of an emulation, in its screen codes: cleared, then
// addressed text, inverse and clearing to the end of a line where the
// emulation has them.
std::string DemoTestScreen(const EmulationEntry& emulation);

// The sixteen colours through the native colour commands, back to the
// terminal's colours (palette indexes) at the end.
std::string DemoColours(int64_t fontColour, int64_t backgroundColour);

// A drawing in a newly created graphics window through the native protocol.
std::string DemoGraphics();

// The native protocol's four argument bytes of a coordinate pair.
std::string DemoCoordinates(int64_t first, int64_t second);
