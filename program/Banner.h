// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start banner of the terminal window: a frame of inverse asterisks
// around the program's name, version, kind and notice.
#include "program/ProgramInfo.h"

#include <cstdint>
#include <string>

// "Z e l T e r m i n a l   1.59" for ZelTerminal 1.59.
std::string BannerNameLine(const zel::program::ProgramIdentity& info);
// Kind, a blank, notice.
std::string BannerKindLine(const zel::program::ProgramIdentity& info);

void PrintProgramBanner(uint8_t window);
