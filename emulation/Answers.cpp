// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/Answers.h"

#include <cstdio>

// Formats each reply as plain text framed by tabs, built afresh from the arguments with no state
// kept between calls.
std::string DateTimeAnswer(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 print as 03.2024.
    std::snprintf(text, sizeof text, "\t%02d.%02d.%04d\t%02d:%02d:%02d\t", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string IdentityAnswer(std::string_view emulationName) {
    std::string text = "\t";
    text += emulationName;
    text += '\t';
    return text;
}

std::string SizeAnswer(int64_t columns, int64_t rows) {
    return "\t" + std::to_string(columns) + "x" + std::to_string(rows) + "\t";
}
