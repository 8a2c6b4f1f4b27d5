#pragma once
// The text of a program window as a string, for the pasteboard and the replay.
#include <cstdint>
#include <string>

// The characters of window n's text screen, row by row, each row followed by
// lineEnd; bytes 0x80-0xFF are the Latin-1 characters (the result is UTF-8).
// With a non-empty lineEnd the text is tidied: lines (cut at carriage
// returns) lose their trailing blanks, empty lines at the end are dropped and
// the lines are joined by single carriage returns.
std::string t_GetScreen(uint8_t n, const std::string& lineEnd);

namespace zel::render {
// The same with each cell written as the character its shape shows
// (CellCodePoint of runtime/windows/CellCodes.h), UTF-8: the lines, blocks,
// shades, diamond, euro and replacement shape of cells 127..159 as
// themselves. What the replay writes.
std::string GetScreenAsShown(uint8_t n, const std::string& lineEnd);
}  // namespace zel::render
