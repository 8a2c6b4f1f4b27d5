#pragma once
// The text of a program window as a string, for the pasteboard.
#include <cstdint>
#include <string>

// The characters of window n's text screen, row by row, each row followed by
// lineEnd; bytes 0x80-0xFF are the Latin-1 characters (the result is UTF-8).
// With a non-empty lineEnd the text is tidied: lines (cut at carriage
// returns) lose their trailing blanks, empty lines at the end are dropped and
// the lines are joined by single carriage returns.
std::string t_GetScreen(uint8_t n, const std::string& lineEnd);
