// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cell plane of a text window: one word per cell of its text memory
// (same geometry, TextWidth x TextHeight; layout in CellWord.h) and a side
// table of combining marks, up to kMarksPerCell per cell (a far end may send
// any number; the rest are dropped). A window has none until a cell
// needs what its byte cannot hold, so plain output costs nothing; every text
// operation that writes or moves cells keeps it in step with text memory.
//
// Every access is checked against the plane's size: a record edited into
// another shape may ask for cells the plane does not have (they read as 0).
#include "runtime/windows/CellWord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel::windows {

inline constexpr int kMarksPerCell = 2;

// The marks of one cell in the order they came, unused ones 0.
struct CellMarks {
    char32_t Mark[kMarksPerCell]{};
    bool operator==(const CellMarks&) const = default;
};

class CellPlane {
public:
    bool allocated() const { return !words_.empty(); }
    int64_t cells() const { return static_cast<int64_t>(words_.size()); }
    // Words of 0 for `cells` cells, unless the plane is there already.
    void allocate(int64_t cells);
    // Back to no plane: every cell's byte says it all again.
    void release();

    uint32_t word(int64_t cell) const { return inside(cell) ? words_[static_cast<size_t>(cell)] : 0; }
    void set(int64_t cell, uint32_t word) {
        if (inside(cell)) words_[static_cast<size_t>(cell)] = word;
    }
    // Cells first .. first + count - 1 (as far as the plane reaches) the same word.
    void fill(int64_t first, int64_t count, uint32_t word);
    // `count` cells from `from` to `to`, words and marks, as memmove copies them.
    void move(int64_t from, int64_t to, int64_t count);
    // The words of cells first.. for a loop that stores one each; `count` is
    // cut to what the plane holds. nullptr when nothing of it is there.
    uint32_t* span(int64_t first, int64_t& count);
    const uint32_t* span(int64_t first, int64_t& count) const;

    // The marks of a cell whose word has kWordMark.
    CellMarks marks(int64_t cell) const {
        return inside(cell) && !marks_.empty() ? marks_[static_cast<size_t>(cell)] : CellMarks{};
    }
    void setMarks(int64_t cell, const CellMarks& marks);
    // The first mark alone, for readers and writers of one.
    char32_t mark(int64_t cell) const { return marks(cell).Mark[0]; }
    void setMark(int64_t cell, char32_t mark) { setMarks(cell, CellMarks{{mark}}); }
    // Adds a mark after the cell's others; false when it holds all it keeps
    // (or is no cell of the plane).
    bool addMark(int64_t cell, char32_t mark);

    bool operator==(const CellPlane&) const = default;

private:
    bool inside(int64_t cell) const { return cell >= 0 && cell < cells(); }

    std::vector<uint32_t> words_;
    std::vector<CellMarks> marks_;  // only once a mark joined a cell
};

}  // namespace zel::windows
