// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/CellPlane.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zel::windows {

// Stores and moves a plane's words and marks, both indexed by cell. The marks stay unallocated
// until setMarks first sizes them to match the words, so move copies them only when they exist.
// Ranges are cut at the plane's end, and a negative start does nothing.
void CellPlane::allocate(int64_t cells) {
    if (allocated() || cells <= 0) return;
    words_.assign(static_cast<size_t>(cells), 0);
}

void CellPlane::release() {
    words_ = {};
    marks_ = {};
}

void CellPlane::fill(int64_t first, int64_t count, uint32_t word) {
    // span cuts count before fill_n reads it: first 78, count 5 in 80 cells fills 2.
    if (uint32_t* p = span(first, count)) std::fill_n(p, count, word);
}

void CellPlane::move(int64_t from, int64_t to, int64_t count) {
    if (!allocated() || count <= 0 || from < 0 || to < 0 || from >= cells() || to >= cells()) return;
    // In 80 cells, from 70 to 75 with count 20 moves min(20, 10, 5) = 5; the ranges may overlap,
    // hence memmove.
    count = std::min({count, cells() - from, cells() - to});
    std::memmove(words_.data() + to, words_.data() + from, static_cast<size_t>(count) * sizeof(uint32_t));
    if (!marks_.empty())
        std::memmove(marks_.data() + to, marks_.data() + from, static_cast<size_t>(count) * sizeof(CellMarks));
}

uint32_t* CellPlane::span(int64_t first, int64_t& count) {
    return const_cast<uint32_t*>(std::as_const(*this).span(first, count));
}

const uint32_t* CellPlane::span(int64_t first, int64_t& count) const {
    if (first < 0 || first >= cells() || count <= 0) return nullptr;
    count = std::min(count, cells() - first);
    return words_.data() + first;
}

void CellPlane::setMarks(int64_t cell, const CellMarks& marks) {
    if (!inside(cell)) return;
    if (marks_.empty()) marks_.assign(words_.size(), CellMarks{});
    marks_[static_cast<size_t>(cell)] = marks;
}

bool CellPlane::addMark(int64_t cell, char32_t mark) {
    if (!inside(cell) || mark == 0) return false;
    CellMarks m = marks(cell);
    for (char32_t& slot : m.Mark)
        if (slot == 0) {
            slot = mark;
            // Leaves the word alone: CellContentAt reads the mark only once kWordMark is set there
            // too.
            setMarks(cell, m);
            return true;
        }
    return false;
}

}  // namespace zel::windows
