// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/CellText.h"

#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/VideoMemory.h"

namespace zel::windows {
// Joins a cell's byte, plane word and first mark into one reading and appends it as UTF-8; a
// nonzero word takes precedence over the byte.
char32_t CellContent::codePoint() const { return Word != 0 ? WordCodePoint(Word) : CellCodePoint(Byte); }

CellContent CellContentAt(const t_Window& w, int64_t cell) {
    CellContent c{Memory[w.TextMemoryStart + cell], w.Cells.word(cell), 0};
    // Setting a word leaves the marks table as it was, so the bit decides whether a mark counts.
    if (c.Word & kWordMark) c.Mark = w.Cells.mark(cell);
    return c;
}

void AppendCellText(std::string& out, const CellContent& cell) {
    if (cell.wideRight()) return;
    zel::utf8::appendCodePoint(out, cell.codePoint());
    if (cell.Mark != 0) zel::utf8::appendCodePoint(out, cell.Mark);
}
}  // namespace zel::windows
