#include "runtime/windows/CellText.h"

#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/VideoMemory.h"

char32_t t_CellContent::codePoint() const { return Word != 0 ? WordCodePoint(Word) : CellCodePoint(Byte); }

t_CellContent t_CellContentAt(const t_Window& w, int64_t cell) {
    t_CellContent c{Memory[w.TextMemoryStart + cell], w.Cells.word(cell), 0};
    if (c.Word & kWordMark) c.Mark = w.Cells.mark(cell);
    return c;
}

void t_AppendCellText(std::string& out, const t_CellContent& cell) {
    if (cell.wideRight()) return;
    zel::utf8::appendCodePoint(out, cell.codePoint());
    if (cell.Mark != 0) zel::utf8::appendCodePoint(out, cell.Mark);
}
