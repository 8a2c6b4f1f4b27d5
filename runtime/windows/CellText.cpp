// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/CellText.h"

#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/VideoMemory.h"

static_assert(zel::windows::kMarksPerCell == 2, "a cell as text reads two marks");

namespace zel::windows {
char32_t CellContent::codePoint() const { return Word != 0 ? WordCodePoint(Word) : CellCodePoint(Byte); }

CellContent CellContentAt(const t_Window& w, int64_t cell) {
    CellContent c{Memory[w.TextMemoryStart + cell], w.Cells.word(cell)};
    if (c.Word & kWordMark) {
        const CellMarks m = w.Cells.marks(cell);
        c.Mark = m.Mark[0];
        c.SecondMark = m.Mark[1];
    }
    return c;
}

void AppendCellText(std::string& out, const CellContent& cell) {
    if (cell.wideRight()) return;
    zel::utf8::appendCodePoint(out, cell.codePoint());
    for (const char32_t mark : {cell.Mark, cell.SecondMark})
        if (mark != 0) zel::utf8::appendCodePoint(out, mark);
}
}  // namespace zel::windows
