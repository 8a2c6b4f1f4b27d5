// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a program window as a string, for the pasteboard and the replay.
#include <cstdint>
#include <string>

// The characters of window n's text screen as UTF-8, row by row, each row
// followed by lineEnd. Each cell reads as runtime/windows/CellText.h has it:
// the character of its cell plane word, else the one its byte's shape shows
// (the Latin-1 characters, and the lines, blocks, shades, diamond, euro and
// replacement shape of cells 127..159 as themselves); a two-cell character
// once, a combining mark after its base. With a non-empty lineEnd the text
// is tidied: lines (cut at carriage returns) lose their trailing blanks,
// empty lines at the end are dropped and the lines are joined by single
// carriage returns.
std::string t_GetScreen(uint8_t n, const std::string& lineEnd);

namespace zel::render {
// The same text under the name of what the replay writes (`--screen-text`).
std::string GetScreenAsShown(uint8_t n, const std::string& lineEnd);
}  // namespace zel::render
