// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text cell as text: the one reading of a cell for copying, the selection
// and the screen text. A cell shows the code point of its plane word
// (CellWord.h), else the character its byte's shape stands for
// (CellCodePoint of CellCodes.h); a two-cell character reads once, from its
// first cell; a combining mark follows its base.
#include "runtime/windows/Window.h"

#include <cstdint>
#include <string>

namespace zel::windows {
struct CellContent {
    uint8_t Byte = ' ';
    uint32_t Word = 0;
    char32_t Mark = 0;  // with kWordMark only
    bool operator==(const CellContent&) const = default;

    char32_t codePoint() const;
    // The second cell of a two-cell character.
    bool wideRight() const { return (Word & kWordWideRight) != 0; }
};

// Cell `cell` (0-based, row by row) of window w's text screen; the caller
// holds the runtime lock and has checked that w has one.
[[nodiscard]] CellContent CellContentAt(const t_Window& w, int64_t cell);

// Appends the cell's text as UTF-8: nothing for the second cell of a
// two-cell character.
void AppendCellText(std::string& out, const CellContent& cell);
}  // namespace zel::windows
