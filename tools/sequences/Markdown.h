// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Markdown for the sequence tables: code spans, table rows, and received
// bytes spelled as the manuals write them ("ESC Y", "CSI 3;9 H").
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace seq {

// A code span that survives backticks and table pipes in its text.
std::string code(std::string_view text);

// A table's titles and the rule under them, then its rows: "| a | b |".
void tableHeader(std::initializer_list<std::string_view> titles);
void tableRow(std::initializer_list<std::string_view> cells);

// One received byte: "SOH", "SP", "DEL", the character, or "0x9B".
std::string byteName(uint8_t byte);
// Bytes one by one, separated by spaces: "ESC Y $ )".
std::string spellBytes(std::string_view bytes);
// An ANSI sequence: "CSI 3;9 H", "ESC ( 0", "OSC 0;Hallo BEL"; several in a row.
std::string spellAnsi(std::string_view bytes);

}  // namespace seq
