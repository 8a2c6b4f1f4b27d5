// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts a terminal sends back when asked.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// TAB dd.mm.yyyy TAB hh:mm:ss TAB, in local time.
std::string DateTimeAnswer(std::time_t now);
std::string IdentityAnswer(std::string_view emulationName);
std::string SizeAnswer(int64_t columns, int64_t rows);
